// Pointer input played frame by frame, as a finger or a mouse would give it: presses, glides and
// releases queued as one action per frame and handed to the Input system before each frame. The
// input-script player and the autoplay both drive the pointer through it. Points are screen
// points of the game view (origin bottom-left, y up), as Input takes them.
#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "engine/base/Math.h"

namespace eng {

class Input;
class Node;
class World;

class PointerDriver {
 public:
  explicit PointerDriver(Input& input);

  // The button goes down at a point (one frame).
  void Press(Vec2 at, int button = 0);
  // The pointer glides from where it is to a point over a number of frames (at least one).
  void Glide(Vec2 to, int frames);
  // Every button goes up (one frame).
  void Release();
  // Press, then release a frame later.
  void Tap(Vec2 at);
  // Frames in which nothing happens.
  void Wait(int frames);
  // Any other input of one frame (keys, touches).
  void Frame(std::function<void()> action);

  // Plays the input of the coming frame; false when nothing is queued.
  bool Advance();
  bool idle() const { return runs_.empty(); }
  void Clear() { runs_.clear(); }
  // Where the queued input leaves the pointer.
  Vec2 position() const { return pointer_; }

 private:
  // A run of frames played one at a time: a long wait or glide holds one entry, not one per
  // frame. act gets the frame's number within the run, from 1; empty for frames that only pass.
  struct Run {
    int frames = 1;
    int done = 0;
    std::function<void(int k)> act;
  };
  void Queue(int frames, std::function<void(int k)> act);

  Input& input_;
  std::deque<Run> runs_;
  Vec2 pointer_;
};

// Where a node is on screen, in screen points (origin bottom-left, y up): a UI node's rectangle,
// else the bounds of its drawing through the main camera; nothing when it draws nothing.
std::optional<Rect> NodeScreenRect(World& world, const Node& node);
// The node's position through the main camera (for nodes that draw nothing); nothing without a
// camera. UI nodes give the centre of their rectangle.
std::optional<Vec2> NodeScreenPoint(World& world, const Node& node);

}  // namespace eng
