// The story level menu: icon k (0-based) shows and takes taps once k story levels are unlocked
// before it ("UnlockStoryLevel" > k) and its level has been authored. Each open icon carries its
// marks: the sparkles once its level was won, the heart while it is open and was never entered.
// Winning a level plays its sparkles one after another and reveals the next icon.
//
// An icon whose level is still an empty root (no children yet) is a placeholder: it stays behind
// its lock plate even when the levels before it are won, and the "coming soon" bubble shows in its
// place, so a player is never sent into an empty level.
#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace bb {

class StoryMenu : public eng::Singleton<StoryMenu> {
 public:
  std::vector<eng::Ref<eng::CanvasGroup>> levelMenuIconArr;
  // Shown while the next level to play is a placeholder.
  eng::Ref<eng::Node> comingSoon;

  // With animation the level just won plays its sparkles and the newest unlocked icon its reveal.
  void Refresh(bool animation);

  // Whether an icon leads to an authored level: its level template (the one its spawn component
  // copies) has content. An icon that spawns nothing counts as playable.
  static bool IsPlayable(const eng::CanvasGroup& icon);

 protected:
  void Start() override;
};

class StoryMenuItem : public eng::Component {
 public:
  std::vector<eng::Ref<eng::UIImage>> txtImages;  // the sparkles of a won level
  eng::Ref<eng::UIImage> nextLevelImage;          // the heart of a level never entered
  eng::Ref<eng::Text> number;                     // the level's number, written by the menu

  // The marks at rest.
  void SetMarks(bool won, bool fresh);
  // The level was just won: its sparkles fade in one after another (0.5 s each).
  void PlayWon();
  // The icon was just unlocked: it fades in (0.5 s), then its heart (0.5 s).
  void OnShow();
};

}  // namespace bb
