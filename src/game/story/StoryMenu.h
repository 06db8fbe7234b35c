// The story level menu: icon k (0-based) shows and takes taps once k story levels are unlocked
// before it ("UnlockStoryLevel" > k). A newly unlocked icon reveals its caption piece by piece.
#pragma once

#include <vector>

#include "engine/scene/Singleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace bb {

class StoryMenu : public eng::Singleton<StoryMenu> {
 public:
  std::vector<eng::Ref<eng::CanvasGroup>> levelMenuIconArr;

  // With animation the newest unlocked icon plays its reveal.
  void Refresh(bool animation);

 protected:
  void Start() override;
};

class StoryMenuItem : public eng::Component {
 public:
  std::vector<eng::Ref<eng::UIImage>> txtImages;
  eng::Ref<eng::UIImage> nextLevelImage;

  // Caption pieces fade in one after another (0.5 s each), then the next-level mark.
  void OnShow();
};

}  // namespace bb
