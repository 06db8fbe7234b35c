#include "engine/base/Prefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace eng {

using nlohmann::json;

namespace {
// The length of the well-formed UTF-8 sequence at text[i] (1 to 4), or 0 when none starts there
// (stray continuation bytes, overlong forms, surrogates, code points above U+10FFFF).
size_t Utf8Length(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t n = c >= 0xC2 && c <= 0xDF   ? 2
             : c >= 0xE0 && c <= 0xEF ? 3
             : c >= 0xF0 && c <= 0xF4 ? 4
                                      : 0;
  if (n == 0 || i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  unsigned char c1 = byte(i + 1);
  if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) ||
      (c == 0xF4 && c1 > 0x8F))
    return 0;
  return n;
}

// The text with every byte that is not part of well-formed UTF-8 replaced by U+FFFD; false when
// there was none. The JSON structure itself is ASCII, so only the insides of strings change.
bool ReplaceBadUtf8(std::string_view text, std::string& out) {
  out.clear();
  bool replaced = false;
  for (size_t i = 0; i < text.size();) {
    size_t n = Utf8Length(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      replaced = true;
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return replaced;
}
}  // namespace

bool Prefs::Parse(std::string_view text, Values& out) {
  out.clear();
  json doc = json::parse(text, nullptr, false);
  // One value with bytes that are not UTF-8 must not cost every other key: the bad bytes read as
  // replacement characters.
  std::string repaired;
  if (doc.is_discarded() && ReplaceBadUtf8(text, repaired)) {
    doc = json::parse(repaired, nullptr, false);
    if (!doc.is_discarded())
      LogWarning("the preference file holds bytes that are not UTF-8; read as U+FFFD");
  }
  if (doc.is_discarded() || !doc.is_object()) return false;
  for (auto& [key, v] : doc.items()) {
    if (v.is_number_unsigned()) {
      out[key] = static_cast<int>(std::min<uint64_t>(v.get<uint64_t>(), INT_MAX));
    } else if (v.is_number_integer()) {
      out[key] = static_cast<int>(std::clamp<int64_t>(v.get<int64_t>(), INT_MIN, INT_MAX));
    } else if (v.is_number_float()) {
      double d = v.get<double>();
      if (std::isfinite(d) && std::fabs(d) <= FLT_MAX)
        out[key] = static_cast<float>(d);
      else
        LogWarning("preference '", key, "' is out of range; ignored");
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else {
      LogWarning("preference '", key, "' has an unsupported value; ignored");
    }
  }
  return true;
}

std::string Prefs::Serialize(const Values& values) {
  json doc = json::object();
  for (auto& entry : values)
    std::visit([&](auto& x) { doc[entry.first] = x; }, entry.second);
  // Strings the game stores may come from outside (names, versions): bytes that are not UTF-8
  // are written as replacement characters rather than failing the save.
  return doc.dump(1, ' ', false, json::error_handler_t::replace);
}

std::string Prefs::MoveAside(const std::string& file) {
  std::string bad = file + ".bad";
  for (int n = 1; files::EntryExists(bad); ++n)
    bad = file + ".bad." + std::to_string(n);
  return files::Rename(file, bad) ? bad : std::string();
}

void Prefs::Open(const std::string& dataDir) {
  values_.clear();
  dirty_ = false;
  files::EnsureDir(dataDir);
  path_ = files::Join(dataDir, "prefs.json");
  // A save cut short leaves its temporary file; a start that saves nothing would keep it.
  files::RemoveLeftoverTemporary(path_);
  files::RemoveLeftoverTemporary(goodPath());
  // A fresh data folder (or one the player cleared) has nothing there; a dangling link, a folder,
  // a file too large to be a store or one that does not parse is set aside unchanged before the
  // good copy is restored over its name.
  if (!files::EntryExists(path_)) return;
  auto text = files::ReadText(path_);
  if (text && Parse(*text, values_)) return;
  std::string bad = MoveAside(path_);
  LogWarning("preference file '", path_, "' ", text ? "is damaged" : "cannot be read", "; ",
             bad.empty() ? std::string("it could not be moved aside") : "kept as '" + bad + "'");
  // The last good copy is what the latest successful save wrote.
  auto good = files::ReadText(goodPath());
  if (good && Parse(*good, values_)) {
    LogWarning("preferences restored from the last good copy '", goodPath(), "'");
    dirty_ = true;
    Save();
    return;
  }
  values_.clear();
  LogWarning("no good copy of the preferences; starting with an empty store");
}

int Prefs::GetInt(std::string_view key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return def;
}

float Prefs::GetFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<float>(&it->second)) return *v;
  return def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return std::string(def);
}

// A value set to what it already holds (same type) leaves the store clean: the game writes some
// keys on every start, and a save with nothing new would only cost its syncs.
void Prefs::Put(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_.insert_or_assign(std::string(key), std::move(value));
  dirty_ = true;
}

void Prefs::SetInt(std::string_view key, int value) {
  Put(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
  Put(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Put(key, std::string(value));
}

bool Prefs::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Prefs::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool Prefs::Save() {
  if (path_.empty() || !dirty_) return true;
  std::string text = Serialize(values_);
  if (!files::WriteAtomic(path_, text)) return false;
  // The copy follows the store: a crash between the two writes leaves the store newer than the
  // copy, never the other way round.
  if (!files::WriteAtomic(goodPath(), text))
    LogWarning("the last good copy of the preferences could not be written");
  dirty_ = false;
  return true;
}

}  // namespace eng
