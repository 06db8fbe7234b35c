#include "game/story/StoryMenu.h"

#include <string>

#include <algorithm>

#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"
#include "game/common/SaveKeys.h"
#include "game/story/StoryHookComponents.h"

namespace bb {

ENG_REGISTER(StoryMenu) {
  t.Field("levelMenuIconArr", &StoryMenu::levelMenuIconArr)
      .Field("comingSoon", &StoryMenu::comingSoon);
}

ENG_REGISTER(StoryMenuItem) {
  t.Field("txtImages", &StoryMenuItem::txtImages)
      .Field("nextLevelImage", &StoryMenuItem::nextLevelImage)
      .Field("number", &StoryMenuItem::number)
      .Method("OnShow", &StoryMenuItem::OnShow)
      .Method("PlayWon", &StoryMenuItem::PlayWon);
}

void StoryMenu::Start() {
  Refresh(false);
}

bool StoryMenu::IsPlayable(const eng::CanvasGroup& icon) {
  auto* spawn = icon.GetComponent<PZG__Component_SpawnLevel>();
  if (!spawn) return true;
  const eng::Node* level = spawn->levelTemplate.get();
  return level && level->childCount() > 0;
}

void StoryMenu::Refresh(bool animation) {
  const eng::Prefs& prefs = world().prefs();
  // Levels unlock one after another, so level k is won once k + 1 is unlocked, and it has been
  // entered once the highest level entered has reached it.
  const int unlocked = SaveKeys::ReadUnlockStoryLevel(prefs);
  const int entered = SaveKeys::ReadMaxStoryLevel(prefs);
  const int count = static_cast<int>(levelMenuIconArr.size());
  for (int k = 0; k < count; ++k) {
    eng::CanvasGroup* icon = levelMenuIconArr[k].get();
    if (!icon) continue;
    const int level = k + 1;
    const bool open = level <= unlocked && IsPlayable(*icon);
    const bool won = level < unlocked;
    icon->alpha = open ? 1.0f : 0.0f;
    icon->blocksRaycasts = open;
    auto* item = icon->GetComponent<StoryMenuItem>();
    if (!item) continue;
    // The number is the icon's place in the menu: a digit reads at a glance where a row of dots
    // had to be counted.
    if (item->number) item->number->SetText(std::to_string(level));
    item->SetMarks(open && won, open && !won && level > entered);
    if (!animation || !open) continue;
    if (level == unlocked - 1) item->PlayWon();
    if (level == unlocked) item->OnShow();
  }
  if (comingSoon) {
    // The player has come as far as a level that is not there yet.
    bool waiting = false;
    for (int k = 0; k < std::min(unlocked, count); ++k)
      if (levelMenuIconArr[k] && !IsPlayable(*levelMenuIconArr[k])) waiting = true;
    comingSoon->SetActive(waiting);
  }
}

void StoryMenuItem::SetMarks(bool won, bool fresh) {
  for (auto& img : txtImages)
    if (img) {
      eng::tw::Kill(world(), img.get());
      img->color.a = won ? 1.0f : 0.0f;
    }
  if (nextLevelImage) {
    eng::tw::Kill(world(), nextLevelImage.get());
    nextLevelImage->color.a = fresh ? 1.0f : 0.0f;
  }
}

void StoryMenuItem::PlayWon() {
  auto seq = eng::tw::NewSequence(world());
  for (auto& img : txtImages)
    if (img) {
      img->color.a = 0;
      seq.Append(eng::tw::Fade(img.get(), 1, 0.5));
    }
}

void StoryMenuItem::OnShow() {
  auto seq = eng::tw::NewSequence(world());
  if (auto* group = GetComponent<eng::CanvasGroup>()) {
    group->alpha = 0;
    seq.Append(eng::tw::Fade(group, 1, 0.5));
  }
  if (nextLevelImage) {
    nextLevelImage->color.a = 0;
    seq.Append(eng::tw::Fade(nextLevelImage.get(), 1, 0.5));
  }
}

}  // namespace bb
