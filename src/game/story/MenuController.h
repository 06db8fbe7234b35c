// The story mode's outer loop: leaving the menu for a level (menu fades out in 0.3 s, the banner
// is emptied, the level timed), recording a won level (the next one unlocks) and bringing the menu
// back (the newly unlocked icon plays its reveal). A start or return asked for while a fade runs
// is dropped, not queued.
#pragma once

#include <chrono>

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

  // Seconds from StartTimer to now; tests set the clock (wall clock otherwise).
  using Clock = std::chrono::steady_clock;
  static inline Clock::time_point (*now)() = &Clock::now;

 private:
  Clock::time_point startTime{}, endTime{};
};

}  // namespace bb
