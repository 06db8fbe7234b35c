// The autoplay: plays the makeup mode of the real scene as a player would, with the pointer only.
// It agrees on the consent dialog, taps Start, picks variants (the seed decides), drags each tool
// by its grip so that its working tip (the template's child node "Tip") sweeps the face part the
// step works on, presses the buttons that lead on, closes interstitials, watches reward videos,
// and passes the finish and unlock screens, until it has played the levels it was asked for.
//
// It only reads the live scene (node names, active flags, on-screen rectangles, texts) and feeds
// pointer input through the engine's Input, as an input script does: it never calls into the
// game. Each step it sees end is logged with its duration in game time; a step that does not end
// within a minute of game time stops the run with a message and a non-zero exit code.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/harness/PointerDriver.h"

namespace eng {
class Input;
class Node;
class World;
}  // namespace eng

namespace bb {

class Autoplay {
 public:
  // levels: how many levels to play from the saved progress; 0 plays the whole roster once (until
  // the character it started with comes round again).
  Autoplay(eng::World& world, eng::Input& input, int levels, uint32_t seed);

  // Before every frame: reads the scene and queues the input of the coming frame. False once the
  // run is over, played or stuck.
  bool Advance();
  // Called when the run ends for another reason (the frame limit): a run that has not played its
  // levels is reported as stuck.
  void OnRunEnded();
  // 0 when every level was played; non-zero when a step stalled or the run ended early.
  int exitCode() const { return exitCode_; }
  bool finished() const { return finished_; }
  int levelsPlayed() const { return levelsPlayed_; }

  static constexpr double kStepTimeout = 60.0;  // seconds of game time
  static constexpr int kStuckExitCode = 3;

 private:
  struct TitleStep {
    std::string tool;
    bool finished = false;
  };

  void Observe();
  void ObserveSteps();
  void Decide();
  // Logs one step that has ended, with the game time since the previous one.
  void StepDone(const std::string& what);
  void Fail(const std::string& why);
  void Finish();

  // ---- reading the scene ----------------------------------------------------------------------
  eng::Node* Shown(const std::string& path) const;
  std::optional<eng::Rect> RectOf(const eng::Node* node) const;
  // The node's rectangle, or the box around what its shown children draw.
  std::optional<eng::Rect> PictureOf(const eng::Node* node) const;
  // Whether a node has sat still on screen for a few frames (screens slide, tools move in).
  bool Settled(const eng::Node* node, int frames);
  // A button that is shown, has stopped moving and is the top-most thing under its centre.
  bool Tappable(eng::Node* button, int settleFrames = 12);
  // Taps a shown button once it is tappable; Absent when it is not shown, Waiting until then.
  enum class Tap { Absent, Waiting, Tapped };
  Tap TapWhenReady(const std::string& path, const std::string& step, int settleFrames = 12);
  bool TapIfShown(const std::string& path, const std::string& step) {
    return TapWhenReady(path, step) != Tap::Absent;
  }
  std::string CharacterName() const;
  std::vector<TitleStep> ReadTitle() const;
  std::string CurrentTool() const;
  bool OverUI(eng::Vec2 screen) const;

  // ---- playing --------------------------------------------------------------------------------
  bool PickVariant(const std::string& contentPath, const std::string& step);
  bool PlayTool();
  bool PeelStrip();
  // The screen rectangles the current tool's tip should sweep, biggest first.
  std::vector<eng::Rect> TargetRects(const std::string& tool) const;
  // The place of the first layer of a group that is shown but not drawn yet.
  std::optional<eng::Rect> WaitingLayer(const eng::Node* group) const;
  eng::Vec2 GripOf(eng::Node* tool, eng::Vec2 fallback) const;
  // One stroke: press at the grip, move so that the tip runs along the path, release.
  void Stroke(eng::Vec2 grip, eng::Vec2 tip, const std::vector<eng::Vec2>& path);
  std::vector<eng::Vec2> SweepPath(eng::Rect r, int attempt) const;
  // One pull: press at the grip, bring the tip onto the spot, pull away from it and hold.
  void Pull(eng::Vec2 grip, eng::Vec2 tip, eng::Rect spot, int attempt);

  eng::World& world_;
  eng::Input& input_;
  eng::PointerDriver pointer_;
  std::mt19937 random_;
  int levelsWanted_ = 0;
  int levelsPlayed_ = 0;
  bool finished_ = false;
  int exitCode_ = 0;

  double lastStepTime_ = 0;
  std::string waitingFor_ = "the game to start";
  std::string firstCharacter_;
  std::string character_;
  std::string levelText_;
  std::vector<TitleStep> steps_;
  std::map<std::string, bool> toolSeen_;  // tool name -> appeared on the tool parent this step
  std::set<std::string> picked_;  // steps whose variant has been chosen (the panel stays open)
  bool passedUnlock_ = false;
  int quietFrames_ = 0;  // frames without finish or unlock screen after the last level
  int attempt_ = 0;      // strokes spent on the current tool
  std::string attemptTool_;

  struct Still {
    eng::Rect rect;
    int frames = 0;
    int64_t lastFrame = -1;
  };
  std::map<const eng::Node*, Still> still_;
  int64_t frame_ = 0;
};

}  // namespace bb
