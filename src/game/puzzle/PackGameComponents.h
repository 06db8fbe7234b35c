// The frames of two small sorting games. PackGame runs a staged game over a panel (its own UI
// group): BeginGame resets the two straps and fades the panel in; QuitGame shows the stage just
// finished as "n/3", fades the panel out and then starts the next stage of its start list, or,
// after the last, takes the background away and ends the closing element. OrgGame, on QuitGame,
// fades the choice panel out, sends the box down and out, then starts what follows and switches
// its own node off.
#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

enum class GameAnim { None = 0, BeginGame = 1, QuitGame = 2 };

class PZG__Component_OrgGame : public PZG__Component {
 public:
  GameAnim anim = GameAnim::None;
  eng::Ref<eng::CanvasGroup> togglePanel, box;
  float duration = 0.5f;
  std::vector<eng::Ref<PZG_Base>> startPZG_Arr;
  void ActiveStuff(eng::Node* node) override;
};

class PZG__Component_PackGame : public PZG__Component {
 public:
  GameAnim anim = GameAnim::None;
  eng::Ref<eng::Node> background;
  std::vector<eng::Ref<PZG_Base>> startPZG_Arr;
  eng::Ref<PZG_Base> engPzg;
  float delay = 1;
  float duration = 0.5f;
  eng::Ref<eng::UIImage> rope1Box, rope2Box;
  eng::Ref<eng::RectTransform> rope1, rope2;
  eng::Ref<eng::Text> progress;
  void ActiveStuff(eng::Node* node) override;
  // The stages this component has closed so far.
  int stage() const { return index; }

 private:
  void Reset();
  void Quit();
  eng::Ref<eng::CanvasGroup> canvas;
  int index = 0;
};

}  // namespace bb

ENG_ENUM_NAMES(bb::GameAnim, "None", "BeginGame", "QuitGame");
