/*
 * Sends each request to the bridge's "utils" object and converts the JSON answer to a plain C++
 * type. An answer of another type, or the null that stands for no bridge, becomes "" or false, so
 * callers need no bridge check of their own. Web addresses are tested before they reach the
 * bridge.
 */
#include "game/platform/CommonUtils.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "game/platform/PlatformBridge.h"

namespace bb {

using eng::Json;

namespace {

Json Call(std::string_view method, Json args) {
  PlatformBridge* bridge = PlatformBridge::Instance();
  return bridge ? bridge->Call("utils", method, args) : Json();
}

// Checking the type first matters because get throws on a mismatch; savePicture, for one, may
// answer false instead of a path.
std::string AsString(const Json& j) {
  return j.is_string() ? j.get<std::string>() : std::string();
}

}  // namespace

std::string CommonUtils::GetChannelName(const std::string& key) {
  return AsString(Call("getChannelName", Json::array({key})));
}

std::string CommonUtils::GetVerName() {
  return AsString(Call("getVerName", Json::array()));
}

bool CommonUtils::CheckAndroidPermission(const std::string& permission) {
  Json r = Call("checkPermission", Json::array({permission}));
  return r.is_boolean() && r.get<bool>();
}

void CommonUtils::RequestAndroidPermission(const std::string& permission) {
  Call("requestPermission", Json::array({permission}));
}

void CommonUtils::Vibrator(int milliseconds) {
  Call("vibrator", Json::array({milliseconds}));
}

std::string CommonUtils::SavePicture(const std::string& file, const std::string& name) {
  return AsString(Call("savePicture", Json::array({file, name})));
}

bool CommonUtils::SharePicture(const std::string& file, const std::string& title) {
  Json r = Call("sharePicture", Json::array({file, title}));
  return r.is_boolean() && r.get<bool>();
}

bool CommonUtils::IsWebAddress(std::string_view url) {
  auto lower = [](std::string_view s, size_t n) {
    std::string out(s.substr(0, n));
    for (char& c : out)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  size_t rest;
  if (lower(url, 7) == "http://")
    rest = 7;
  else if (lower(url, 8) == "https://")
    rest = 8;
  else
    return false;
  if (url.size() == rest) return false;  // no host
  // Spaces and control characters have no place in an address handed to another program.
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

bool CommonUtils::OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    eng::LogWarning("refused to open a non-web address in the browser: '", url, "'");
    return false;
  }
  Json r = Call("openURL", Json::array({url}));
  return r.is_boolean() && r.get<bool>();
}

}  // namespace bb
