#include "game/platform/DesktopBridge.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "game/platform/CommonUtils.h"

namespace bb {

using eng::Json;

namespace {

bool NamesSecret(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key.find("secret") != std::string::npos || key.find("password") != std::string::npos;
}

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

DesktopBridge::DesktopBridge(DesktopBridgeOptions options) : options_(std::move(options)) {
  // A headless run has nobody at the screen: a browser opened from it would surprise whoever
  // runs the checks. The call is still recorded in bridge.jsonl.
  if (options_.openLinks)
    openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
  else
    openUrl = [](const std::string&) { return true; };
  if (!options_.dataDir.empty()) eng::files::EnsureDir(options_.dataDir);
}

std::string DesktopBridge::logPath() const {
  return options_.dataDir.empty() ? std::string()
                                  : eng::files::Join(options_.dataDir, "bridge.jsonl");
}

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

Json DesktopBridge::Answer(std::string_view method, const Json& args) {
  if (method == "getChannelName")
    return StringArg(args, 0) == "CHANNEL_NAME" ? options_.channel : std::string();
  if (method == "getVerName") return options_.appVersion;
  // The service has not attributed the install yet when the game asks at start.
  if (method == "getAdid") return std::string();
  if (method == "checkPermission") return true;
  if (method == "hasInterstitial" || method == "hasRewardVideo") return options_.ads == "available";
  if (method == "openURL") {
    // Checked again here: this bridge hands the address to another program.
    std::string url = StringArg(args, 0);
    if (!CommonUtils::IsWebAddress(url)) return false;
    return openUrl && openUrl(url);
  }
  return nullptr;  // calls that only act: recorded, nothing to answer
}

void DesktopBridge::Record(std::string_view object, std::string_view method, const Json& args,
                           const Json& result) {
  std::string path = logPath();
  if (path.empty()) return;
  Json line = {{"object", object}, {"method", method}, {"args", ForRecord(args)}};
  if (!result.is_null()) line["result"] = result;
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
  // The log is in the data folder, which is not trusted: a link planted under its name is not
  // followed.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0) ::close(fd);
  if (!ok) eng::LogWarning("platform bridge: cannot append to ", path);
}

}  // namespace bb
