// Input scripts: a text of commands, one a line, that plays input into a run frame by frame.
//
//   wait S                  nothing happens for S seconds (S * 60 frames)
//   press X Y [right]       the button goes down at a point (one frame)
//   move X Y [S]            the pointer glides there over S seconds (default: one frame)
//   release                 every button goes up (one frame)
//   tap X Y                 press, then release a frame later
//   drag X1 Y1 X2 Y2 S      press, glide over S seconds, release
//   key NAME                a key goes down, and up a frame later
//   touches X1 Y1 X2 Y2     two fingers rest at these points; "touches off" lifts them
//   tilt up|down|left|right|flat, shake, battery charging|discharging   device stand-ins
//   screenshot FILE, dump FILE, log TEXT
//
// A point is X Y in window pixels (origin top-left) or @PATH, the centre of a node's on-screen
// rectangle at the moment the command runs. "#" starts a comment. A word in double quotes keeps
// its blanks and "#" (a file name or node path with spaces; \" and \\ inside stand for a quote
// and a backslash). A UTF-8 byte-order mark at the start of the file is skipped. Commands that take
// no frame run at once, before the next frame.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/harness/PointerDriver.h"

namespace eng {

class Input;
class Node;
class World;

struct ScriptPoint {
  std::string path;  // non-empty: a node's centre
  Vec2 window;       // otherwise: window pixels, origin top-left
};

struct ScriptCommand {
  enum Kind {
    Wait,
    Press,
    Move,
    Release,
    Tap,
    Drag,
    Key,
    Touches,
    Tilt,
    Shake,
    Battery,
    Screenshot,
    Dump,
    Log
  };
  Kind kind = Wait;
  int line = 0;
  std::vector<ScriptPoint> points;
  double seconds = 0;
  int button = 0;
  std::string text;  // key, file, log text, tilt pose, battery state
};

class InputScript {
 public:
  // Parses a whole script; on the first bad line returns false with "FILE:LINE: reason".
  static bool Parse(const std::string& source, const std::string& file, InputScript& out,
                    std::string& error);
  static bool Load(const std::string& path, InputScript& out, std::string& error);

  std::vector<ScriptCommand> commands;
};

// Plays a script into an Input: call Advance() once before every frame.
class InputScriptPlayer {
 public:
  struct Hooks {
    std::function<bool(const std::string&)> screenshot;
    std::function<bool(const std::string&)> dump;
  };
  InputScriptPlayer(World& world, Input& input, InputScript script, Hooks hooks = {});

  // Queues the input of the coming frame; false once the script has nothing left to play.
  bool Advance();
  bool finished() const;

  // The centre of a node's on-screen rectangle in screen points, if it has one.
  static std::optional<Vec2> NodeCentre(World& world, const Node& node);

 private:
  // Runs commands that take no frame and turns the next one into frame actions.
  void Begin(const ScriptCommand& c);
  std::optional<Vec2> Resolve(const ScriptPoint& p, int line) const;

  World& world_;
  Input& input_;
  InputScript script_;
  Hooks hooks_;
  size_t next_ = 0;
  PointerDriver pointer_;
};

}  // namespace eng
