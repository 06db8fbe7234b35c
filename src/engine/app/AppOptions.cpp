/*
 * Turns command-line arguments into AppOptions fields. Parse binds each option to a field or to a
 * small handler; the Take functions check their text first and, when it is bad, leave the field
 * alone and quote the text in the message. The seed is settled after the list is read, because it
 * depends on both --seed and --headless.
 */
#include "engine/app/AppOptions.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/base/OptionTable.h"

namespace eng {
namespace {

// The whole text must be one number within lo..hi: "12x" stops the parser before the end and
// fails, as do an empty text and a leading plus. out may already be changed when this returns
// false.
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

// A negative count is refused, so the -1 that means "no limit" comes only from the default.
bool TakeFrames(const std::string& value, AppOptions& o, std::string& error) {
  long long n = 0;
  if (!ToInt(value, 0, 1LL << 40, n)) return error = "--frames needs a count, got " + value, false;
  // The field is an int while the check admits counts up to 2^40, so larger ones are capped:
  // 3000000000 becomes 2147483647.
  o.frames = static_cast<int>(std::min<long long>(n, INT32_MAX));
  return true;
}

bool TakeSeed(const std::string& value, AppOptions& o, std::string& error) {
  long long n = 0;
  if (!ToInt(value, 0, UINT32_MAX, n)) return error = "--seed needs a number, got " + value, false;
  o.seed = static_cast<uint32_t>(n);
  return true;
}

// The wall clock in nanoseconds, folded into 32 bits.
uint32_t ClockSeed() {
  auto ns = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch() /
                                  std::chrono::nanoseconds(1));
  // The low half alone repeats about every 4.3 seconds; mixing in the high half changes the result
  // from one such round to the next.
  return static_cast<uint32_t>(ns ^ (ns >> 32));
}

// Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" fails on "960x2". Both
// sides must pass, 16 to 8192, before either is stored.
bool TakeSize(const std::string& value, AppOptions& o, std::string& error) {
  auto x = value.find('x');
  long long w = 0, h = 0;
  if (x == std::string::npos || !ToInt(value.substr(0, x), 16, 8192, w) ||
      !ToInt(value.substr(x + 1), 16, 8192, h))
    return error = "--size needs WxH, got " + value, false;
  o.width = static_cast<int>(w), o.height = static_cast<int>(h);
  return true;
}

}  // namespace

// Written by hand, not built from the table in Parse: an option added there needs its line here
// too.
std::string AppOptions::Usage(const std::string& defaultScene) {
  return "engine options:\n"
         "  --headless               no window: offscreen video, dummy audio, 1/60 s frames\n"
         "  --frames N               stop after N frames\n"
         "  --seed N                 random seed (default: the clock; 12345 with --headless)\n"
         "  --size WxH               game view size in pixels (default 540x960)\n"
         "  --data-dir DIR           persistent data folder (default: SDL pref path)\n"
         "  --lang NAME              system language: a name (Chinese) or a code (zh, zh-CN)\n"
         "  --verbose                debug log lines\n"
         "  --frame-stats            print the frames, the frames drawn and the busy time per\n"
         "                           frame at exit\n"
         "  --redraw-every-frame     draw every frame, even one that shows what is on screen\n"
         "  --draw-frames            headless: draw the screen each frame as a window does\n"
         "  --screenshot FILE        write a PNG of the last frame at exit\n"
         "  --dump-scene FILE        write the live scene (JSON lines) at exit\n"
         "  --scene NAME             scene resource to open (default " +
         defaultScene +
         ")\n"
         "  --input-script FILE      play an input script\n"
         "  --help                   show this text\n";
}

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& o,
                       std::vector<std::string>& rest, std::string& error) {
  OptionTable t;
  t.Flag("--headless", &o.headless);
  t.Flag("--verbose", &o.verbose);
  t.Flag("--frame-stats", &o.frameStats);
  t.Flag("--redraw-every-frame", &o.redrawEveryFrame);
  t.Flag("--draw-frames", &o.drawFrames);
  t.Flag("--help", &o.help);
  t.Flag("-h", &o.help);
  t.Value("--frames", [&o](const std::string& v, std::string& e) { return TakeFrames(v, o, e); });
  // Recorded apart from the value, since "--seed 12345" looks the same as the default.
  bool seedGiven = false;
  t.Value("--seed", [&o, &seedGiven](const std::string& v, std::string& e) {
    seedGiven = true;
    return TakeSeed(v, o, e);
  });
  t.Value("--size", [&o](const std::string& v, std::string& e) { return TakeSize(v, o, e); });
  // An empty folder name would silently mean the default folder (the home folder's).
  t.Value("--data-dir", [&o](const std::string& v, std::string& e) {
    if (v.empty()) return e = "--data-dir needs a folder name", false;
    o.dataDir = v;
    return true;
  });
  t.Value("--lang", &o.lang);
  t.Value("--screenshot", &o.screenshot);
  t.Value("--dump-scene", &o.dumpScene);
  t.Value("--scene", &o.scene);
  t.Value("--input-script", &o.inputScript);
  if (!t.Parse(args, &rest, error)) return false;
  // Must follow t.Parse, so that --headless counts wherever it stands among the arguments.
  o.seedFromClock = !seedGiven && !o.headless;
  if (o.seedFromClock) o.seed = ClockSeed();
  return true;
}

}  // namespace eng
