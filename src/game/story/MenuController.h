// The story mode's outer loop: leaving the menu for a level (menu fades out in 0.3 s, the banner
// is emptied, the level timed), recording a won level (the next one unlocks) and bringing the menu
// back (the newly unlocked icon plays its reveal). A start or return asked for while a fade runs
// is dropped, not queued.
//
// It also drives the numbered level grid: "UnlockLevel" cells are open, a won grid level moves
// on to the next number (wrapping after the last), and a tap that stopped a fast fling is
// swallowed rather than starting the cell under the finger (stopped).
#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Canvas.h"
#include "game/story/MenuGridAdapter.h"

namespace bb {

class MenuController : public eng::Singleton<MenuController> {
 public:
  eng::Ref<eng::CanvasGroup> uiGroup;
  eng::Ref<Grids::MenuGridAdapter> menuGridAdapter;
  int levelCount = 200;
  int curLevelIndex = 1;
  int unlockLevelIndex = 1;
  int groupCount = 0;
  bool showUnlockAnim = false;
  eng::Ref<eng::Node> storyTutorialHand;
  bool storyMode = false;
  bool stopped = true;
  bool fading = false;
  // What a grid cell plays: shown when a grid level starts (its own behaviours read
  // curLevelIndex and call SetToNextLevel when it is won).
  eng::Ref<eng::Node> gridLevel;
  // The bottom tab bar: dimmed and deaf to taps while a level runs, so the player leaves a level
  // through its own home button (which brings the menu back) rather than by switching modes
  // under it, which left the level and its dialog behind the menu.
  eng::Ref<eng::CanvasGroup> tabBar;

  void MenuStartLevel(int startIndex, bool storyMode);
  void StoryLevelFinish(int finishLevel);
  void ShowMenu();
  void StartTimer();
  void TestStoryLevel(int finishLevel);

  void InitMenuController();
  void SetToNextLevel();
  bool IsCurLevelHintUsed() const;
  // One frame later the next grid-cell tap is let through.
  eng::Routine PushOther();

  // Real seconds since start at the level's start and its win (the sum of frame times in
  // headless runs, so a scripted level reports the same duration every time).
  double startTime = 0, endTime = 0;

 protected:
  void Start() override;

 private:
  void ScrollGridToCurrent();
  void SetTabBarLive(bool live);
};

}  // namespace bb
