#include "game/story/MenuController.h"

#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"
#include "game/common/SaveKeys.h"
#include "game/platform/TGAEvent.h"
#include "game/story/GammingUI.h"
#include "game/story/StoryLevelStuff.h"
#include "game/story/StoryMenu.h"

namespace bb {

ENG_REGISTER(MenuController) {
  t.Field("uiGroup", &MenuController::uiGroup)
      .Field("curLevelIndex", &MenuController::curLevelIndex)
      .Field("storyToturialHand", &MenuController::storyToturialHand)
      .Method("ShowMenu", &MenuController::ShowMenu)
      .Method("StartTimer", &MenuController::StartTimer)
      .Method("TestStoryLevel", &MenuController::TestStoryLevel);
}

void MenuController::StartTimer() {
  startTime = world().realtime();
}

void MenuController::MenuStartLevel(int startIndex, bool story) {
  storyMode = story;
  if (fading) return;
  fading = true;
  curLevelIndex = startIndex;
  if (uiGroup) {
    eng::tw::Fade(uiGroup.get(), 0, 0.3).OnComplete(eng::WhileAlive(this, [](MenuController* m) {
      if (m->uiGroup) m->uiGroup->blocksRaycasts = false;
      m->fading = false;
    }));
  } else {
    fading = false;
  }
  if (!storyMode) return;
  if (GammingUI* ui = GammingUI::Instance()) ui->CleanItems();
  StartTimer();
  if (storyToturialHand) storyToturialHand->SetActive(false);
  StoryLevelStuff* level = StoryLevelStuff::Instance();
  eng::Prefs& prefs = world().prefs();
  if (level && prefs.GetInt(SaveKeys::kMaxStoryLevel, 0) < level->levelIndex) {
    prefs.SetInt(SaveKeys::kMaxStoryLevel, level->levelIndex);
    prefs.Save();
    TGAEvent::TrackUserUpdateProperty("complete_story", level->levelIndex);
  }
}

void MenuController::StoryLevelFinish(int finishLevel) {
  endTime = world().realtime();
  auto duration = static_cast<float>(endTime - startTime);
  StoryLevelStuff* level = StoryLevelStuff::Instance();
  TGAEvent::TrackStoryIndexEvent("storyfinish", level ? level->levelIndex : finishLevel, duration);
  showUnlockAnim = false;
  eng::Prefs& prefs = world().prefs();
  if (prefs.GetInt(SaveKeys::kUnlockStoryLevel, 1) < finishLevel + 1) {
    prefs.SetInt(SaveKeys::kUnlockStoryLevel, finishLevel + 1);
    prefs.Save();
    showUnlockAnim = true;
  }
  if (StoryMenu* menu = StoryMenu::Instance()) menu->Refresh(false);
}

void MenuController::ShowMenu() {
  if (fading) return;
  if (storyMode)
    if (GammingUI* ui = GammingUI::Instance()) ui->CleanItems();
  fading = true;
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

void MenuController::TestStoryLevel(int finishLevel) {
  if (uiGroup) {
    uiGroup->alpha = 1;
    uiGroup->blocksRaycasts = true;
  }
  world().prefs().SetInt(SaveKeys::kUnlockStoryLevel, finishLevel);
  if (StoryMenu* menu = StoryMenu::Instance()) menu->Refresh(false);
}

}  // namespace bb
