#include "engine/app/AppOptions.h"

#include <charconv>
#include <map>

namespace eng {
namespace {

bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

}  // namespace

const char* AppOptions::Usage() {
  return "usage: blushbox [options]\n"
         "  --headless               no window: offscreen video, dummy audio, 1/60 s frames\n"
         "  --frames N               stop after N frames\n"
         "  --seed N                 random seed (default 12345)\n"
         "  --size WxH               game view size in pixels (default 540x960)\n"
         "  --data-dir DIR           persistent data folder (default: SDL pref path)\n"
         "  --config-url URL         remote configuration base\n"
         "  --local-config           use the shipped configuration only\n"
         "  --lang NAME              system-language override\n"
         "  --channel NAME           distribution channel name\n"
         "  --app-version X          application version\n"
         "  --ads available|none|fail\n"
         "  --verbose                debug log lines\n"
         "  --screenshot FILE        write a PNG of the last frame at exit\n"
         "  --dump-scene FILE        write the live scene (JSON lines) at exit\n"
         "  --scene NAME             scene resource to open (default Scenes/Demo)\n"
         "  --input-script FILE      play an input script\n";
}

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
  std::map<std::string, std::string*> strings = {{"--data-dir", &o.dataDir},
                                                 {"--config-url", &o.configUrl},
                                                 {"--lang", &o.lang},
                                                 {"--channel", &o.channel},
                                                 {"--app-version", &o.appVersion},
                                                 {"--screenshot", &o.screenshot},
                                                 {"--dump-scene", &o.dumpScene},
                                                 {"--scene", &o.scene},
                                                 {"--input-script", &o.inputScript},
                                                 {"--ads", &o.ads}};
  std::map<std::string, bool*> flags = {{"--headless", &o.headless},
                                        {"--local-config", &o.localConfig},
                                        {"--verbose", &o.verbose},
                                        {"--help", &o.help},
                                        {"-h", &o.help}};
  for (size_t i = 0; i < args.size(); ++i) {
    std::string key = args[i], value;
    bool inlineValue = false;
    if (auto eq = key.find('='); key.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = key.substr(eq + 1);
      key = key.substr(0, eq);
      inlineValue = true;
    }
    if (auto f = flags.find(key); f != flags.end()) {
      if (inlineValue) {
        error = "option " + key + " takes no value";
        return false;
      }
      *f->second = true;
      continue;
    }
    bool takesValue = strings.count(key) || key == "--frames" || key == "--seed" || key == "--size";
    if (!takesValue) {
      error = "unknown option: " + args[i];
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option " + key + " needs a value";
        return false;
      }
      value = args[++i];
    }
    long long n = 0;
    if (key == "--frames") {
      if (!ToInt(value, 0, 1LL << 40, n))
        return error = "--frames needs a count, got " + value, false;
      o.frames = static_cast<int>(std::min<long long>(n, INT32_MAX));
    } else if (key == "--seed") {
      if (!ToInt(value, 0, UINT32_MAX, n))
        return error = "--seed needs a number, got " + value, false;
      o.seed = static_cast<uint32_t>(n);
    } else if (key == "--size") {
      auto x = value.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ToInt(value.substr(0, x), 16, 8192, w) ||
          !ToInt(value.substr(x + 1), 16, 8192, h))
        return error = "--size needs WxH, got " + value, false;
      o.width = static_cast<int>(w), o.height = static_cast<int>(h);
    } else {
      *strings[key] = value;
    }
  }
  if (o.ads != "available" && o.ads != "none" && o.ads != "fail") {
    error = "--ads must be available, none or fail, got " + o.ads;
    return false;
  }
  return true;
}

}  // namespace eng
