/*
 * Plays the phone's part for the game's facades on a desktop. Each call is first answered from the
 * options, the environment or the file system, then appended to the log, and only then passed to
 * the ad or attribution callback if one is set. Links and folders open through replaceable
 * functions that the constructor fills in. Saving a picture checks the source, makes a file name
 * fit for use and tries numbered names until one is free.
 */
#include "game/platform/DesktopBridge.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "game/platform/CommonUtils.h"

namespace bb {

using eng::Json;

namespace {

// Takes its own copy of the key to lower its case, so "AppSecret" and "PASSWORD_2" both match.
bool NamesSecret(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key.find("secret") != std::string::npos || key.find("password") != std::string::npos;
}

// Rebuilds the value recursively, so keys deep inside nested maps and lists are checked too. Under
// a matching key the whole value, even a map, becomes "***".
Json Masked(const Json& j) {
  if (j.is_object()) {
    Json out = Json::object();
    for (auto& [k, v] : j.items())
      out[k] = NamesSecret(k) ? Json("***") : Masked(v);
    return out;
  }
  if (j.is_array()) {
    Json out = Json::array();
    for (auto& v : j)
      out.push_back(Masked(v));
    return out;
  }
  return j;
}

// Arguments as recorded: JSON texts of maps become objects, so the log reads as plain JSON.
Json ForRecord(const Json& args) {
  Json out = Json::array();
  for (auto& a : args) {
    if (a.is_string()) {
      const std::string& s = a.get_ref<const std::string&>();
      if (!s.empty() && s.front() == '{') {
        // With exceptions turned off, text that does not parse gives a discarded value. That is no
        // object, so the argument falls through and is recorded as the string it was.
        Json parsed = Json::parse(s, nullptr, false);
        if (parsed.is_object()) {
          out.push_back(Masked(parsed));
          continue;
        }
      }
    }
    out.push_back(Masked(a));
  }
  return out;
}

std::string StringArg(const Json& args, size_t i) {
  return args.is_array() && i < args.size() && args[i].is_string() ? args[i].get<std::string>()
                                                                   : std::string();
}

}  // namespace

// The parameter has been moved from, so the body must read options_ and not options.
DesktopBridge::DesktopBridge(DesktopBridgeOptions options) : options_(std::move(options)) {
  // A headless run has nobody at the screen: a browser opened from it would surprise whoever
  // runs the checks. The call is still recorded in bridge.jsonl.
  if (options_.openLinks)
    openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
  else
    openUrl = [](const std::string&) { return true; };
  if (options_.openLinks)
    openFolder = [](const std::string& folder) {
      return SDL_OpenURL(("file://" + folder).c_str()) == 0;
    };
  else
    openFolder = [](const std::string&) { return true; };
  if (!options_.dataDir.empty()) eng::files::EnsureDir(options_.dataDir);
}

std::string DesktopBridge::logPath() const {
  return options_.dataDir.empty() ? std::string()
                                  : eng::files::Join(options_.dataDir, "bridge.jsonl");
}

// The callbacks run inside this call, before the caller has its result. A callback that reports
// back at once would therefore reach the game while it is still waiting here.
Json DesktopBridge::Call(std::string_view object, std::string_view method, const Json& args) {
  Json result = Answer(method, args);
  Record(object, method, args, result);
  // After recording, so the log reads request first, then what the overlay reports.
  bool adRequest = method == "showBanner" || method == "hideBanner" ||
                   method == "showInterstitial" || method == "showRewardVideo";
  if (object == "ads" && adRequest && onAdRequest) onAdRequest(method, args);
  if (object == "attribution" && method == "start" && onAttributionStart)
    onAttributionStart(DesktopAttribution());
  return result;
}

Json DesktopBridge::DesktopAttribution() {
  return Json{{"adid", "0000000000000000000000000000de5c"},
              {"network", "Organic"},
              {"adgroup", ""},
              {"campaign", ""},
              {"creative", ""},
              {"clickLabel", ""},
              {"trackerName", "Organic"},
              {"trackerToken", "000000"}};
}

// Only the method name selects the answer, not the object, so a name used by two objects would get
// the same answer for both.
Json DesktopBridge::Answer(std::string_view method, const Json& args) {
  if (method == "getChannelName")
    return StringArg(args, 0) == "CHANNEL_NAME" ? options_.channel : std::string();
  if (method == "getVerName") return options_.appVersion;
  // The service has not attributed the install yet when the game asks at start.
  if (method == "getAdid") return std::string();
  if (method == "checkPermission") return true;
  // Both "none" and "fail" answer false here.
  if (method == "hasInterstitial" || method == "hasRewardVideo") return options_.ads == "available";
  if (method == "openURL") {
    // Checked again here: this bridge hands the address to another program.
    std::string url = StringArg(args, 0);
    if (!CommonUtils::IsWebAddress(url)) return false;
    return openUrl && openUrl(url);
  }
  if (method == "savePicture") return SavePicture(StringArg(args, 0), StringArg(args, 1));
  if (method == "sharePicture") return SharePicture(StringArg(args, 0));
  return nullptr;  // calls that only act: recorded, nothing to answer
}

// HOME and XDG_CONFIG_HOME count only as absolute paths. The first usable line of the user-dirs
// file wins; a relative value or one with ".." is passed over, and ~/Pictures is the fallback.
std::string DesktopBridge::UserPicturesDir() {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return {};
  const std::string homeDir = home;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string configDir = config && config[0] == '/' ? config : homeDir + "/.config";
  if (auto text = eng::files::ReadText(configDir + "/user-dirs.dirs", 64 * 1024)) {
    // Lines of the form XDG_PICTURES_DIR="$HOME/Pictures" (or an absolute path).
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
      const std::string key = "XDG_PICTURES_DIR=\"";
      // The key is 18 characters long and ends with the opening quote. Requiring at least 19 keeps
      // that quote from being taken for the closing one, which would make the length below wrap
      // around.
      if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
      std::string value = line.substr(key.size(), line.size() - key.size() - 1);
      // With HOME as /home/u, "$HOME/Bilder" becomes "/home/u/Bilder": the five characters of
      // "$HOME" are cut off.
      if (value.rfind("$HOME", 0) == 0) value = homeDir + value.substr(5);
      if (!value.empty() && value[0] == '/' && value.find("..") == std::string::npos) return value;
    }
  }
  return homeDir + "/Pictures";
}

std::string DesktopBridge::picturesDir() const {
  return options_.picturesDir.empty() ? UserPicturesDir() : options_.picturesDir;
}

// Each byte yields exactly one byte, so only an empty name falls back to the default. "../a b"
// becomes "_._a_b": the first dot would lead the name and is replaced, the second may stay.
std::string DesktopBridge::SafeFileName(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (out.size() >= 64) break;
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
                       (c == '.' && !out.empty());
    out += plain ? c : '_';
  }
  return out.empty() ? "Blushbox" : out;
}

Json DesktopBridge::SavePicture(const std::string& source, const std::string& name) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  auto bytes = eng::files::ReadBytes(source, kMaxPictureBytes);
  // The size test must come before std::equal, which would otherwise read past the end of a file
  // shorter than the signature.
  if (!bytes || bytes->size() < 8 || !std::equal(kSignature, kSignature + 8, bytes->begin())) {
    eng::LogWarning("platform bridge: '", source, "' is no picture to keep");
    return false;
  }
  const std::string dir = picturesDir();
  if (dir.empty() || !eng::files::EnsureDir(dir)) {
    eng::LogWarning("platform bridge: no pictures folder at '", dir, "'");
    return false;
  }
  // The limit of 64 characters covers the base name only; "-99" and ".png" can bring the file name
  // to 71.
  const std::string base = eng::files::Join(dir, SafeFileName(name));
  const std::string_view data(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  // The first free name of "name.png", "name-2.png", ... "name-99.png".
  for (int n = 1; n < 100; ++n) {
    std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
    // The write itself tells whether a name is free, with no separate check before it. Only Taken
    // moves on to the next number; a failed write ends the search, since another name is no cure
    // for it.
    switch (eng::files::WriteAtomicNew(path, data)) {
      case eng::files::NewFile::Written:
        return path;
      case eng::files::NewFile::Taken:
        continue;
      case eng::files::NewFile::Failed:
        return false;
    }
  }
  eng::LogWarning("platform bridge: every name for '", name, "' is taken in ", dir);
  return false;
}

Json DesktopBridge::SharePicture(const std::string& source) {
  if (!eng::files::ReadHead(source, 8)) return false;  // nothing there to hand over
  std::string folder = std::filesystem::path(source).parent_path().string();
  return openFolder && openFolder(folder);
}

// An empty log path turns recording off. A null result leaves the "result" key out, which sets an
// act-only call apart from one answered with false or "".
void DesktopBridge::Record(std::string_view object, std::string_view method, const Json& args,
                           const Json& result) {
  std::string path = logPath();
  if (path.empty()) return;
  Json line = {{"object", object}, {"method", method}, {"args", ForRecord(args)}};
  if (!result.is_null()) line["result"] = result;
  // Compact output escapes line breaks inside strings, so one call stays one line of the log.
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
  // The log is in the data folder, which is not trusted: a link planted under its name is not
  // followed.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // The whole line goes out in a single write on an append descriptor. A short write counts as a
  // failure, which is only warned about: the call's answer has already been made and stands.
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0) ::close(fd);
  if (!ok) eng::LogWarning("platform bridge: cannot append to ", path);
}

}  // namespace bb
