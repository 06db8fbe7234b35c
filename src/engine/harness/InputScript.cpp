/*
 * Turns the text of an input script into a list of commands and plays that list against a running
 * world. Parsing goes line by line: the first word picks the command, the line is split into
 * words, and a cursor over those words fills in points, durations and names; the first bad line
 * fails the whole script with its file and line number. Playback starts commands in order as long
 * as the pointer driver is idle, so one that queues pointer frames holds back those after it. Node
 * paths are looked up only when their command starts, and a command whose node cannot be used is
 * logged and skipped.
 */
#include "engine/harness/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Script time is counted in frames of this length, not read from a clock.
constexpr double kFrame = 1.0 / 60.0;

// Durations are refused beyond this: a run that long is a typing error, and the frame count of
// any accepted duration stays far inside int.
constexpr double kMaxSeconds = 3600;

// Rounds to the nearest frame: 0.5 seconds gives 30 frames, 0.01 gives 1 (0.6 rounded up) and
// 0.005 gives 0. The clamp keeps the largest result at 216000.
int FramesOf(double seconds) {
  return static_cast<int>(std::lround(std::clamp(seconds, 0.0, kMaxSeconds) / kFrame));
}

// The whole string has to be a finite number: "12px" fails because strtod stops at the "p", and
// "inf" and "nan" fail the last test. The empty string needs its own check, since strtod would
// stop at once on the terminator and it would pass as 0.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Reads the tokens of one line; fails with a reason.
class LineParser {
 public:
  // Word 0 is the command itself, so the cursor i_ starts at 1.
  explicit LineParser(std::vector<std::string> tokens) : t_(std::move(tokens)) {}

  // Takes one word for "@path" or two for "X Y". Resolve later tells the two forms apart by
  // whether path is empty, which is why a bare "@" is refused here.
  bool Point(ScriptPoint& p, std::string& why) {
    if (i_ >= t_.size()) return Fail(why, "a point is missing");
    if (t_[i_][0] == '@') {
      p.path = t_[i_++].substr(1);
      if (p.path.empty()) return Fail(why, "'@' needs a node path");
      return true;
    }
    double x, y;
    if (i_ + 1 >= t_.size()) return Fail(why, "a point needs X and Y");
    if (!ParseNumber(t_[i_], x) || !ParseNumber(t_[i_ + 1], y))
      return Fail(why, "'" + t_[i_] + " " + t_[i_ + 1] + "' is not a point");
    i_ += 2;
    p.window = {static_cast<float>(x), static_cast<float>(y)};
    return true;
  }
  // Zero is accepted, negative values are not. The cursor moves only on success, so the messages
  // can still quote the offending word.
  bool Seconds(double& s, std::string& why) {
    if (i_ >= t_.size()) return Fail(why, "a duration in seconds is missing");
    if (!ParseNumber(t_[i_], s) || s < 0) return Fail(why, "'" + t_[i_] + "' is not a duration");
    if (s > kMaxSeconds)
      return Fail(why, "'" + t_[i_] + "' seconds is longer than an input script plays (at most " +
                           std::to_string(static_cast<int>(kMaxSeconds)) + ")");
    ++i_;
    return true;
  }
  bool Word(std::string& w, std::string& why, const char* what) {
    if (i_ >= t_.size()) return Fail(why, std::string(what) + " is missing");
    w = t_[i_++];
    return true;
  }
  bool More() const { return i_ < t_.size(); }
  // Call only after More() returned true; there is no bounds check.
  const std::string& Peek() const { return t_[i_]; }
  // Ends nearly every command, so that surplus words are an error instead of being silently
  // dropped.
  bool End(std::string& why) { return More() ? Fail(why, "unexpected '" + t_[i_] + "'") : true; }
  // Always returns false, so a caller can set the reason and return in one statement.
  static bool Fail(std::string& why, std::string reason) {
    why = std::move(reason);
    return false;
  }

 private:
  std::vector<std::string> t_;
  size_t i_ = 1;
};

// May leave c partly filled when it fails; Parse then drops it along with the rest of the script.
bool ParseLine(const std::string& cmd, const std::string& line, LineParser& p, ScriptCommand& c,
               std::string& why) {
  ScriptPoint a, b;
  if (cmd == "wait") {
    c.kind = ScriptCommand::Wait;
    return p.Seconds(c.seconds, why) && p.End(why);
  }
  if (cmd == "press") {
    c.kind = ScriptCommand::Press;
    if (!p.Point(a, why)) return false;
    c.points = {a};
    if (p.More() && p.Peek() == "right") {
      c.button = 1;
      std::string skip;
      // Only steps over the word just peeked at, so it cannot fail and needs no description.
      p.Word(skip, why, "");
    }
    return p.End(why);
  }
  if (cmd == "move") {
    c.kind = ScriptCommand::Move;
    if (!p.Point(a, why)) return false;
    c.points = {a};
    // The duration is optional; Begin glides over a single frame when it is not above zero.
    if (p.More() && !p.Seconds(c.seconds, why)) return false;
    return p.End(why);
  }
  if (cmd == "release") {
    c.kind = ScriptCommand::Release;
    return p.End(why);
  }
  if (cmd == "tap") {
    c.kind = ScriptCommand::Tap;
    if (!p.Point(a, why)) return false;
    c.points = {a};
    return p.End(why);
  }
  if (cmd == "drag") {
    c.kind = ScriptCommand::Drag;
    if (!p.Point(a, why) || !p.Point(b, why)) return false;
    c.points = {a, b};
    return p.Seconds(c.seconds, why) && p.End(why);
  }
  if (cmd == "key") {
    c.kind = ScriptCommand::Key;
    return p.Word(c.text, why, "a key name") && p.End(why);
  }
  if (cmd == "touches") {
    c.kind = ScriptCommand::Touches;
    // "off" leaves points empty, and Begin hands that empty list on as the set of touches.
    if (p.More() && p.Peek() == "off") {
      std::string skip;
      p.Word(skip, why, "");
      return p.End(why);
    }
    if (!p.Point(a, why) || !p.Point(b, why)) return false;
    c.points = {a, b};
    return p.End(why);
  }
  if (cmd == "tilt") {
    c.kind = ScriptCommand::Tilt;
    if (!p.Word(c.text, why, "a pose")) return false;
    // These names must match the table in Begin, where a name without an entry would do nothing
    // and give no message.
    static const char* kPoses[] = {"up", "down", "left", "right", "flat"};
    bool known = false;
    for (auto* k : kPoses)
      known = known || c.text == k;
    if (!known) return LineParser::Fail(why, "tilt takes up, down, left, right or flat");
    return p.End(why);
  }
  if (cmd == "shake") {
    c.kind = ScriptCommand::Shake;
    return p.End(why);
  }
  if (cmd == "battery") {
    c.kind = ScriptCommand::Battery;
    if (!p.Word(c.text, why, "a battery state")) return false;
    if (c.text != "charging" && c.text != "discharging")
      return LineParser::Fail(why, "battery takes charging or discharging");
    return p.End(why);
  }
  if (cmd == "screenshot" || cmd == "dump") {
    c.kind = cmd == "dump" ? ScriptCommand::Dump : ScriptCommand::Screenshot;
    return p.Word(c.text, why, "a file name") && p.End(why);
  }
  if (cmd == "log") {
    c.kind = ScriptCommand::Log;
    // The command is the first word of the line, so the first "log" found is the command itself.
    // Blanks after it are dropped and the rest is kept: "log  a # b" gives "a # b".
    size_t at = line.find("log");
    c.text = at == std::string::npos ? "" : line.substr(at + 3);
    size_t s = c.text.find_first_not_of(" \t");
    c.text = s == std::string::npos ? "" : c.text.substr(s);
    return true;
  }
  return LineParser::Fail(why, "unknown command '" + cmd + "'");
}

// Splits a line into words at blanks; a word in double quotes keeps its blanks and "#" (\" and
// \\ stand for a quote and a backslash there), and "#" outside quotes starts a comment.
bool Tokenize(const std::string& line, std::vector<std::string>& tokens, std::string& why) {
  tokens.clear();
  size_t i = 0;
  while (i < line.size()) {
    char ch = line[i];
    if (ch == ' ' || ch == '\t') {
      ++i;
      continue;
    }
    if (ch == '#') break;
    std::string word;
    bool quoted = false;
    // Quotes may open and close inside a word: @"Main Menu"/Play becomes the single word @Main
    // Menu/Play. A "#" outside quotes ends the word here, and the outer loop then stops at it.
    while (i < line.size()) {
      ch = line[i];
      if (!quoted && (ch == ' ' || ch == '\t' || ch == '#')) break;
      ++i;
      if (ch == '"') {
        quoted = !quoted;
      } else if (quoted && ch == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
        // The backslash is already passed, so this adds the escaped character and steps over it.
        // Before any other character a backslash is kept as written.
        word += line[i++];
      } else {
        word += ch;
      }
    }
    if (quoted) return LineParser::Fail(why, "a quote is not closed");
    tokens.push_back(std::move(word));
  }
  return true;
}

}  // namespace

// ---- parsing ----------------------------------------------------------------------------------

bool InputScript::Parse(const std::string& source, const std::string& file, InputScript& out,
                        std::string& error) {
  out.commands.clear();
  // Editors on some systems begin a UTF-8 file with a byte-order mark.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::istringstream in(source.compare(0, kBom.size(), kBom) == 0 ? source.substr(kBom.size())
                                                                  : source);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // getline cuts only at the line feed. In a file with CRLF endings the last word would keep the
    // carriage return, and "wait 1" would fail as a number.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::string& line = raw;
    // A log line keeps its "#" and quotes as written; everywhere else "#" starts a comment.
    std::istringstream first(line);
    std::string cmd;
    first >> cmd;
    if (cmd.empty() || cmd[0] == '#') continue;
    std::vector<std::string> tokens;
    std::string why;
    if (cmd != "log" && !Tokenize(line, tokens, why)) {
      error = file + ":" + std::to_string(lineNo) + ": " + why;
      // A failed parse leaves no commands behind, so the first half of a broken script can never
      // be played.
      out.commands.clear();
      return false;
    }
    // A log line skips Tokenize, so an unclosed quote in its text is no error.
    if (cmd == "log") tokens = {cmd};
    ScriptCommand c;
    c.line = lineNo;
    LineParser p(tokens);
    if (!ParseLine(cmd, line, p, c, why)) {
      error = file + ":" + std::to_string(lineNo) + ": " + why;
      out.commands.clear();
      return false;
    }
    out.commands.push_back(std::move(c));
  }
  return true;
}

// The path doubles as the file name in parse errors. When the file cannot be read, out is left as
// it was.
bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
  auto text = files::ReadText(path);
  if (!text) {
    error = path + ": cannot read the input script";
    return false;
  }
  return Parse(*text, path, out, error);
}

// ---- playback ---------------------------------------------------------------------------------

InputScriptPlayer::InputScriptPlayer(World& world, Input& input, InputScript script, Hooks hooks)
    : world_(world),
      input_(input),
      script_(std::move(script)),
      hooks_(std::move(hooks)),
      pointer_(input) {}

// Having started the last command is not enough: the pointer frames it queued must have played out
// too.
bool InputScriptPlayer::finished() const {
  return pointer_.idle() && next_ >= script_.commands.size();
}

// Commands that queue nothing, such as log or dump, run back to back in one call until one keeps
// the pointer busy. next_ moves on before Begin runs, so a skipped command is not tried again.
bool InputScriptPlayer::Advance() {
  while (pointer_.idle() && next_ < script_.commands.size())
    Begin(script_.commands[next_++]);
  return pointer_.Advance();
}

// Prefers the centre of the node's screen rectangle and falls back to its screen point when there
// is no rectangle; that may be empty as well.
std::optional<Vec2> InputScriptPlayer::NodeCentre(World& world, const Node& node) {
  if (auto r = NodeScreenRect(world, node)) return r->Center();
  return NodeScreenPoint(world, node);
}

// Window coordinates are only converted, without a bounds check. A node has to exist, have a
// screen position and, when the world has a renderer, lie within the screen, edges included.
std::optional<Vec2> InputScriptPlayer::Resolve(const ScriptPoint& p, int line) const {
  if (p.path.empty()) return input_.WindowToScreen(p.window);
  Node* n = world_.Find(p.path);
  std::optional<Vec2> c = n ? NodeCentre(world_, *n) : std::nullopt;
  if (!c) {
    LogWarning("input script line ", line, ": no node '", p.path, "' on screen; skipped");
    return c;
  }
  // A player cannot touch what has slid off the screen, so neither can a script.
  if (const Renderer* r = world_.system<Renderer>()) {
    if (c->x < 0 || c->y < 0 || c->x > r->screenWidth() || c->y > r->screenHeight()) {
      LogWarning("input script line ", line, ": node '", p.path, "' is off screen; skipped");
      return std::nullopt;
    }
  }
  return c;
}

void InputScriptPlayer::Begin(const ScriptCommand& c) {
  // Points resolve when the command starts, so @PATH follows nodes made by earlier input.
  std::vector<Vec2> pts;
  for (auto& p : c.points) {
    auto v = Resolve(p, c.line);
    // One unresolved point drops the whole command: a drag whose end is missing does not press at
    // its start either.
    if (!v) return;
    pts.push_back(*v);
  }
  switch (c.kind) {
    case ScriptCommand::Wait:
      pointer_.Wait(FramesOf(c.seconds));
      break;
    case ScriptCommand::Press:
      pointer_.Press(pts[0], c.button);
      break;
    case ScriptCommand::Move:
      pointer_.Glide(pts[0], c.seconds > 0 ? FramesOf(c.seconds) : 1);
      break;
    case ScriptCommand::Release:
      pointer_.Release();
      break;
    case ScriptCommand::Tap:
      pointer_.Tap(pts[0]);
      break;
    case ScriptCommand::Drag:
      // Queued as three steps: "drag 100 200 300 200 0.5" presses at the first point, glides for
      // 30 frames and releases at the second.
      pointer_.Press(pts[0]);
      pointer_.Glide(pts[1], FramesOf(c.seconds));
      pointer_.Release();
      break;
    case ScriptCommand::Key:
      // Down and up are queued as separate frames. Each callback holds its own copy of the key
      // name, as it runs after Begin has returned.
      pointer_.Frame([this, k = c.text] { input_.SimulateKeyDown(k); });
      pointer_.Frame([this, k = c.text] { input_.SimulateKeyUp(k); });
      break;
    case ScriptCommand::Touches:
      // Goes straight to input_ with no frame queued, so "touches off" on the very next line would
      // follow within the same Advance; a wait between them keeps the touches down.
      input_.SimulateTouches(pts);
      break;
    case ScriptCommand::Tilt: {
      static const std::pair<const char*, eng::Tilt> kPoses[] = {{"up", eng::Tilt::Up},
                                                                 {"down", eng::Tilt::Down},
                                                                 {"left", eng::Tilt::Left},
                                                                 {"right", eng::Tilt::Right},
                                                                 {"flat", eng::Tilt::Flat}};
      for (auto& [name, pose] : kPoses)
        if (c.text == name) input_.SimulateTilt(pose);
      break;
    }
    case ScriptCommand::Shake:
      input_.SimulateShake();
      break;
    case ScriptCommand::Battery:
      // ParseLine lets only two states through, so anything but "charging" means discharging.
      input_.SetBatteryOverride(c.text == "charging" ? BatteryStatus::Charging
                                                     : BatteryStatus::Discharging);
      break;
    case ScriptCommand::Screenshot:
      // An unset hook is reported just like a failed one, and the script carries on either way.
      if (!hooks_.screenshot || !hooks_.screenshot(c.text))
        LogWarning("input script line ", c.line, ": screenshot ", c.text, " not written");
      break;
    case ScriptCommand::Dump:
      if (!hooks_.dump || !hooks_.dump(c.text))
        LogWarning("input script line ", c.line, ": dump ", c.text, " not written");
      break;
    case ScriptCommand::Log:
      LogLine(LogLevel::Info, "script: " + c.text);
      break;
  }
}

}  // namespace eng
