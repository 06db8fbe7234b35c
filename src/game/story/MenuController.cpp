/*
 * Holds the state shared by the menu and the levels: the current and highest open grid numbers,
 * the mode being played and whether a fade is running. MenuStartLevel hides the menu and starts a
 * level, and ShowMenu brings the menu back. For a won story level, StoryLevelFinish has to run
 * before ShowMenu, because it sets the showUnlockAnim flag that ShowMenu hands to StoryMenu. Grid
 * progress goes through SetToNextLevel instead and is stored under its own keys.
 */
#include "game/story/MenuController.h"

#include <algorithm>
#include <climits>

#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/common/SaveKeys.h"
#include "game/platform/AnalyticsEvents.h"
#include "game/story/GamingUI.h"
#include "game/story/StoryLevelRoot.h"
#include "game/story/StoryMenu.h"

namespace bb {

ENG_REGISTER(MenuController) {
  t.Field("uiGroup", &MenuController::uiGroup)
      .Field("menuGridAdapter", &MenuController::menuGridAdapter)
      .Field("levelCount", &MenuController::levelCount)
      .Field("curLevelIndex", &MenuController::curLevelIndex)
      .Field("unlockLevelIndex", &MenuController::unlockLevelIndex)
      .Field("groupCount", &MenuController::groupCount)
      .Field("stopped", &MenuController::stopped)
      .Field("storyTutorialHand", &MenuController::storyTutorialHand)
      .Field("gridLevel", &MenuController::gridLevel)
      .Field("tabBar", &MenuController::tabBar)
      .Method("ShowMenu", &MenuController::ShowMenu)
      .Method("StartTimer", &MenuController::StartTimer)
      .Method("TestStoryLevel", &MenuController::TestStoryLevel)
      .Method("InitMenuController", &MenuController::InitMenuController)
      .Method("SetToNextLevel", &MenuController::SetToNextLevel);
}

void MenuController::Start() {
  if (menuGridAdapter) InitMenuController();
  // The hand on the menu shows the first level to a player who has not entered one yet.
  if (storyTutorialHand && SaveKeys::ReadMaxStoryLevel(world().prefs()) > 0)
    storyTutorialHand->SetActive(false);
}

void MenuController::StartTimer() {
  startTime = world().realtime();
}

void MenuController::MenuStartLevel(int startIndex, bool story) {
  storyMode = story;
  // Tested before the fading check, so the swallowed tap clears the flag even while a fade runs.
  // Only grid starts are held back; a story start passes straight through.
  if (!storyMode && stopped) {
    stopped = false;
    return;
  }
  if (fading) return;
  fading = true;
  curLevelIndex = startIndex;
  SetTabBarLive(false);
  if (uiGroup) {
    // The group keeps blocking raycasts until the fade ends; the fading flag turns away a second
    // start meanwhile. WhileAlive ties the callback to this controller's lifetime.
    eng::tw::Fade(uiGroup.get(), 0, 0.3).OnComplete(eng::WhileAlive(this, [](MenuController* m) {
      if (m->uiGroup) m->uiGroup->blocksRaycasts = false;
      m->fading = false;
    }));
  } else {
    // With no group there is no tween to clear the flag, and every later start or return would be
    // refused.
    fading = false;
  }
  if (!storyMode) {
    if (gridLevel) gridLevel->SetActive(true);
    return;
  }
  if (GamingUI* ui = GamingUI::Instance()) ui->CleanItems();
  StartTimer();
  if (storyTutorialHand) storyTutorialHand->SetActive(false);
  StoryLevelRoot* level = StoryLevelRoot::Instance();
  eng::Prefs& prefs = world().prefs();
  // The highest story level entered, not won, and it only goes up: entering level 3 after level 7
  // leaves 7 stored. Start reads it to decide whether the tutorial hand is still needed.
  if (level && SaveKeys::ReadMaxStoryLevel(prefs) < level->levelIndex) {
    prefs.SetInt(SaveKeys::kMaxStoryLevel, level->levelIndex);
    prefs.Save();
    AnalyticsEvents::TrackUserUpdateProperty("complete_story", level->levelIndex);
  }
}

void MenuController::StoryLevelFinish(int finishLevel) {
  endTime = world().realtime();
  auto duration = static_cast<float>(endTime - startTime);
  StoryLevelRoot* level = StoryLevelRoot::Instance();
  AnalyticsEvents::TrackStoryIndexEvent("storyfinish", level ? level->levelIndex : finishLevel,
                                        duration);
  showUnlockAnim = false;
  eng::Prefs& prefs = world().prefs();
  // With 5 stored, finishing level 5 writes 6 and asks for the reveal, while finishing level 3
  // changes nothing. The INT_MAX test keeps finishLevel + 1 from overflowing.
  if (finishLevel < INT_MAX && SaveKeys::ReadUnlockStoryLevel(prefs) <= finishLevel) {
    prefs.SetInt(SaveKeys::kUnlockStoryLevel, finishLevel + 1);
    prefs.Save();
    showUnlockAnim = true;
  }
  // Refreshed without the reveal, which waits until ShowMenu passes the flag on.
  if (StoryMenu* menu = StoryMenu::Instance()) menu->Refresh(false);
}

void MenuController::ShowMenu() {
  if (fading) return;
  if (storyMode) {
    if (GamingUI* ui = GamingUI::Instance()) ui->CleanItems();
  } else {
    ScrollGridToCurrent();
  }
  fading = true;
  SetTabBarLive(true);
  // Raycasts come back before the fade-in starts, but a level tapped during it is still refused
  // because fading is already set.
  if (uiGroup) uiGroup->blocksRaycasts = true;
  if (storyMode)
    if (StoryMenu* menu = StoryMenu::Instance()) menu->Refresh(showUnlockAnim);
  if (!uiGroup) {
    fading = false;
    return;
  }
  eng::tw::Fade(uiGroup.get(), 1, 0.3).OnComplete(eng::WhileAlive(this, [](MenuController* m) {
    m->fading = false;
  }));
}

void MenuController::SetTabBarLive(bool live) {
  if (!tabBar) return;
  tabBar->alpha = live ? 1.0f : 0.45f;
  tabBar->interactable = live;
  tabBar->blocksRaycasts = live;
}

void MenuController::TestStoryLevel(int finishLevel) {
  if (uiGroup) {
    uiGroup->alpha = 1;
    uiGroup->blocksRaycasts = true;
  }
  // Stores the given number itself, where StoryLevelFinish stores one more, and may lower the
  // unlocked level as well as raise it.
  world().prefs().SetInt(SaveKeys::kUnlockStoryLevel, finishLevel);
  if (StoryMenu* menu = StoryMenu::Instance()) menu->Refresh(false);
}

void MenuController::InitMenuController() {
  // Read before SetUpMenu, because the grid's cells compare their index with unlockLevelIndex to
  // choose their lock.
  curLevelIndex = unlockLevelIndex = SaveKeys::ReadUnlockLevel(world().prefs(), levelCount);
  if (!menuGridAdapter) return;
  menuGridAdapter->SetUpMenu(levelCount);
  groupCount = 0;
  if (auto* content = menuGridAdapter->content.get())
    if (!content->node()->children().empty())
      groupCount = static_cast<int>(content->node()->children().front()->children().size());
  // The rows are made when the grid starts; until then its column count stands for them.
  if (groupCount <= 0) groupCount = std::max(1, menuGridAdapter->columns);
  ScrollGridToCurrent();
}

// Turns the 1-based level into a 0-based row: with 4 cells to a row, level 8 is in row 1 and level
// 9 in row 2. The inner max keeps the clamp's bounds in order when levelCount is 0.
void MenuController::ScrollGridToCurrent() {
  // curLevelIndex counts from 1; the scene or a caller may hand any number.
  const int index = std::clamp(curLevelIndex, 1, std::max(1, levelCount));
  if (menuGridAdapter) menuGridAdapter->JumpToRow((index - 1) / std::max(1, groupCount));
}

void MenuController::SetToNextLevel() {
  ++curLevelIndex;
  // With 200 levels, winning number 200 leads back to 1. Both stored numbers below are only ever
  // raised, so wrapping locks nothing again.
  if (curLevelIndex > levelCount) curLevelIndex = 1;
  if (curLevelIndex < 1) curLevelIndex = levelCount;
  eng::Prefs& prefs = world().prefs();
  if (prefs.GetInt(SaveKeys::kCompleteNum, 0) < curLevelIndex) {
    prefs.SetInt(SaveKeys::kCompleteNum, curLevelIndex);
    AnalyticsEvents::TrackUserUpdateProperty("complete_num", curLevelIndex);
  }
  if (unlockLevelIndex < curLevelIndex) {
    unlockLevelIndex = curLevelIndex;
    prefs.SetInt(SaveKeys::kUnlockLevel, unlockLevelIndex);
  }
  prefs.Save();
  if (menuGridAdapter) menuGridAdapter->Refresh();
}

bool MenuController::IsCurLevelHintUsed() const {
  // The hint keys count from 0 and curLevelIndex from 1, so level 1 reads key 0.
  return world().prefs().GetInt(SaveKeys::HintUsed(curLevelIndex - 1), 0) != 0;
}

// The one-frame wait leaves stopped set for the rest of this frame, so a click handled in it is
// still swallowed by MenuStartLevel. It runs only when passed to StartRoutine.
eng::Routine MenuController::PushOther() {
  co_await eng::NextFrame();
  stopped = false;
}

}  // namespace bb
