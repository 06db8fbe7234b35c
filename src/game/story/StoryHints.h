// Stepwise hints for the story levels, kept as data on the level's steps:
//
// - PZG__Component_StartStoryHint on a step's element marks where that step's hints begin: when
//   its element dispatches its activeState (Start by default) the step becomes the one the hint
//   button explains, with none of its hints shown yet.
// - PZG__Component_StoryHint on the same node is one hint of that step: index orders them, from
//   the subtlest (0) to the plainest; theHint is the line shown (a text key or plain text);
//   pointAt, when set, is what to touch, where a hand points; with dragFrom as well, the hand
//   moves from dragFrom to pointAt, for a step that is a drag. Either may be a UI node or a world
//   piece (seen through the main camera).
//
// StoryHintPanel is the hint area of the level's UI. The hint button opens it on the furthest
// hint shown so far for the current step (the first one at the first press); "More help"
// shows the next one; after the last a skip finishes the level, through a reward video where
// the platform has one, free where it has none or the video fails to play, so no player is
// ever stuck. A step without hints, or a moment between steps (a conversation), offers a general
// line and the skip at once. Hints cost nothing and stay shown for the step until it is over.
// Every hint shown marks the level's hint as used ("hint_used" + (level - 1)) and is reported
// ("storyhint"); a skip is reported too ("storyskip").
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/platform/AdsManager.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

class PZG__Component_StoryHint : public PZG__Component {
 public:
  int index = 0;
  std::string theHint;
  eng::Ref<eng::Node> pointAt;
  eng::Ref<eng::Node> dragFrom;
};

class PZG__Component_StartStoryHint : public PZG__Component {
 public:
  void ActiveStuff(eng::Node* node) override;
};

class StoryHintPanel : public eng::Singleton<StoryHintPanel> {
 public:
  // The texts the panel shows itself.
  static constexpr const char* kGeneralLine = "ID_Hint_General";
  static constexpr const char* kWatchToEnd = "ID_Hint_WatchToEnd";
  static constexpr const char* kSkipFree = "ID_Hint_Skip";
  static constexpr const char* kSkipVideo = "ID_Hint_SkipVideo";
  // Where the panel sits (anchored y, canvas units): high, or low when it would cover less there
  // of what the hint points at.
  static constexpr float kHighY = 400, kLowY = -330;

  eng::Ref<eng::CanvasGroup> panel;
  eng::Ref<eng::Text> line;
  eng::Ref<eng::Node> moreBtn, skipBtn;
  eng::Ref<eng::Text> skipLabel;
  eng::Ref<eng::Node> hand;

  // The step whose hints the button explains from now on.
  void BeginStep(PZG_Base* step);
  // Bound to the buttons.
  void Open();
  void More();
  void Close();
  void Skip();
  // Forgets the step and hides everything (the player leaves the level).
  void Clear();

  PZG_Base* step() const { return step_.get(); }
  // Hints of the current step shown so far.
  int shown() const { return shown_; }
  bool open() const { return panel && panel->alpha > 0; }
  bool waitingForVideo() const { return videoPending_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<const PZG__Component_StoryHint*> Hints() const;
  bool StepLive() const;
  void Reveal();
  void Show();
  void SetLine(const std::string& text);
  // Where a node is on the screen (the hand's canvas space); false when it cannot be placed.
  bool ScreenPoint(const eng::Node* target, eng::Vec3& out);
  void PointHand(const PZG__Component_StoryHint* hint);
  void KeepClearOf(const PZG__Component_StoryHint* hint);
  void HideHand();
  void MoveHand();
  void Finish();
  void DropVideo();

  eng::Ref<PZG_Base> step_;
  int shown_ = 0;
  bool generalShown_ = false;
  eng::Ref<eng::Node> handFrom_, handTo_;
  double handTime_ = 0;
  // The reward video in flight for a skip.
  eng::Ref<AdsManager> ads_;
  int openId_ = 0, completeId_ = 0, closeId_ = 0;
  bool videoPending_ = false, videoOpened_ = false;
};

}  // namespace bb
