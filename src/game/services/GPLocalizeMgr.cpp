/*
 * Turns tab-separated tables into one key-to-text map for a single language and serves lookups
 * from it. The first manager to wake registers itself as the instance, then loads each listed file
 * through AddLocalFile and ParseTable into the shared map. The language name is a file-level
 * global, read once during that load, so it has to be set before the manager wakes; changing it
 * later does not reload anything.
 */
#include "game/services/GPLocalizeMgr.h"

#include <cctype>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace bb {

namespace {

std::string gSystemLanguage = "English";

// Empty pieces are kept, so columns stay aligned: "a\t\tb" gives "a", "" and "b". An empty input
// gives one empty piece, not none.
std::vector<std::string_view> SplitView(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string_view::npos ? s.npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

// Language codes and the names the platform gives those languages.
constexpr std::pair<const char*, const char*> kLanguageCodes[] = {
    {"zh", "Chinese"}, {"en", "English"}, {"ja", "Japanese"}, {"ko", "Korean"},
    {"fr", "French"},  {"de", "German"},  {"es", "Spanish"},  {"pt", "Portuguese"},
    {"ru", "Russian"}, {"it", "Italian"}};

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else if (s[i] != '\r') {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

ENG_REGISTER(GPLocalizeMgr) {
  t.Field("languageString", &GPLocalizeMgr::languageString)
      .Field("langFileNames", &GPLocalizeMgr::langFileNames)
      .Field("missingTextString", &GPLocalizeMgr::missingTextString);
}

void GPLocalizeMgr::SetSystemLanguage(std::string name) {
  gSystemLanguage = std::move(name);
}
const std::string& GPLocalizeMgr::SystemLanguage() {
  return gSystemLanguage;
}

std::string GPLocalizeMgr::LanguageNameFromLocale(std::string_view locale) {
  // Without a separator find_first_of gives npos and substr takes the whole string; "zh_CN"
  // becomes "zh".
  std::string code = AsciiLower(locale.substr(0, locale.find_first_of("-_")));
  for (auto& [c, n] : kLanguageCodes)
    if (code == c) return n;
  return "English";
}

std::string GPLocalizeMgr::LanguageName(std::string_view nameOrCode) {
  std::string lower = AsciiLower(nameOrCode);
  for (auto& [c, n] : kLanguageCodes)
    if (lower == AsciiLower(n)) return n;
  // A code is two or three letters, perhaps followed by a region or script ("zh-Hans-CN").
  size_t end = nameOrCode.find_first_of("-_");
  // "zh-CN" matches no name above, but its first part has length 2, so it goes through the code
  // table and gives "Chinese". An unlisted code such as "xx" comes back as "English".
  size_t len = end == std::string_view::npos ? nameOrCode.size() : end;
  if (len == 2 || len == 3) return LanguageNameFromLocale(nameOrCode);
  return std::string(nameOrCode);
}

void GPLocalizeMgr::Awake() {
  // Added after the names from the scene, so this table is read last and its texts win where a key
  // appears twice.
  langFileNames.push_back("MultiLanguage");
  if (instance_) {
    // The first manager stays for the whole run; later copies (a reloaded scene) go away.
    world().Destroy(node());
    return;
  }
  instance_ = eng::Ref<GPLocalizeMgr>(this);
  isReady_ = false;
  // The mark is for top-level nodes, the ones a scene reload picks from.
  if (!node()->parent()) node()->dontDestroyOnLoad = true;
  InitMultilanguage();
}

void GPLocalizeMgr::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the first manager, hence the
  // comparison.
  if (instance_.get() == this) instance_.reset();
}

void GPLocalizeMgr::InitMultilanguage() {
  LoadLocalizedText(SystemLanguage());
}

void GPLocalizeMgr::LoadLocalizedText(const std::string& language) {
  localizedText_.clear();
  for (auto& name : langFileNames)
    AddLocalFile(name, language);
  isReady_ = true;
}

void GPLocalizeMgr::AddLocalFile(const std::string& resourceName, const std::string& language) {
  auto text = world().resources().LoadText(resourceName);
  if (!text) {
    eng::LogWarning("text table '", resourceName, "' not found; skipped");
    return;
  }
  ParseTable(*text, language, localizedText_);
}

void GPLocalizeMgr::ParseTable(std::string_view text, const std::string& language,
                               std::map<std::string, std::string>& out) {
  auto lines = SplitView(text, '\n');
  if (lines.empty()) return;
  auto header = SplitView(lines[0], '\t');
  // Column 0 holds the keys, so 1 is the first language and the default when no header matches.
  // The prefix comparison also accepts a last header ending in \r: with "Key\tEnglish\tChinese\r",
  // "Chinese" picks column 2 and "French" stays at 1.
  size_t column = 1;
  for (size_t c = 1; c < header.size(); ++c)
    if (!language.empty() && header[c].substr(0, language.size()) == language) {
      column = c;
      break;
    }
  for (size_t i = 1; i < lines.size(); ++i) {
    // Skips the empty piece after a final newline and the lone \r of a blank CRLF line.
    if (lines[i].size() <= 1) continue;
    auto cells = SplitView(lines[i], '\t');
    // A short line has no text for this language; it reads as empty rather than failing.
    std::string value = column < cells.size() ? Unescape(cells[column]) : std::string();
    out[std::string(cells[0])] = std::move(value);
  }
}

std::string GPLocalizeMgr::GetLocalizedValue(const std::string& key) const {
  auto it = localizedText_.find(key);
  return it == localizedText_.end() ? missingTextString : it->second;
}

std::string GPLocalizeMgr::Format(const std::string& key, std::string_view fallback,
                                  std::string_view value) {
  GPLocalizeMgr* texts = Instance();
  std::string pattern = texts && texts->GetIsReady() ? texts->GetLocalizedValue(key) : "";
  // Covers no manager, tables not loaded and an empty text. An unknown key reaches the fallback
  // only while missingTextString is empty.
  if (pattern.empty()) pattern = fallback;
  if (size_t at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
  return pattern;
}

}  // namespace bb
