// The story mode's outer loop: leaving the menu for a level (menu fades out in 0.3 s, the banner
// is emptied, the level timed), recording a won level (the next one unlocks) and bringing the menu
// back (the newly unlocked icon plays its reveal). A start or return asked for while a fade runs
// is dropped, not queued.
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "game/common/QimSingleMono.h"

namespace bb {

class MenuController : public QimSingleMono<MenuController> {
 public:
  eng::Ref<eng::CanvasGroup> uiGroup;
  int curLevelIndex = 1;
  bool showUnlockAnim = false;
  eng::Ref<eng::Node> storyToturialHand;
  bool storyMode = false;
  bool fading = false;

  void MenuStartLevel(int startIndex, bool storyMode);
  void StoryLevelFinish(int finishLevel);
  void ShowMenu();
  void StartTimer();
  void TestStoryLevel(int finishLevel);

  // Real seconds since start at the level's start and its win (the sum of frame times in
  // headless runs, so a scripted level reports the same duration every time).
  double startTime = 0, endTime = 0;
};

}  // namespace bb
