#include "game/story/StoryMenu.h"

#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"
#include "game/common/SaveKeys.h"

namespace bb {

ENG_REGISTER(StoryMenu) {
  t.Field("levelMenuIconArr", &StoryMenu::levelMenuIconArr);
}

ENG_REGISTER(StoryMenuItem) {
  t.Field("txtImages", &StoryMenuItem::txtImages)
      .Field("nextLevelImage", &StoryMenuItem::nextLevelImage)
      .Method("OnShow", &StoryMenuItem::OnShow);
}

void StoryMenu::Start() {
  Refresh(false);
}

void StoryMenu::Refresh(bool animation) {
  int n = SaveKeys::ReadUnlockStoryLevel(world().prefs());
  for (int k = 0; k < static_cast<int>(levelMenuIconArr.size()); ++k) {
    eng::CanvasGroup* icon = levelMenuIconArr[k].get();
    if (!icon) continue;
    icon->alpha = k < n ? 1.0f : 0.0f;
    icon->blocksRaycasts = k < n;
    if (animation && k == n - 1)
      if (auto* item = icon->GetComponent<StoryMenuItem>()) item->OnShow();
  }
}

void StoryMenuItem::OnShow() {
  for (auto& img : txtImages)
    if (img) img->color.a = 0;
  if (nextLevelImage) nextLevelImage->color.a = 0;
  auto seq = eng::tw::NewSequence(world());
  for (auto& img : txtImages)
    if (img) seq.Append(eng::tw::Fade(img.get(), 1, 0.5));
  if (nextLevelImage) seq.Append(eng::tw::Fade(nextLevelImage.get(), 1, 0.5));
}

}  // namespace bb
