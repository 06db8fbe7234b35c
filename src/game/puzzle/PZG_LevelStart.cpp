/*
 * Level elements that start themselves whatever autoStart says and log the win once per end.
 */
#include "game/puzzle/PZG_LevelStart.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace bb {

void PZG_LevelStart::Start() {
  PZG_Base::Start();
  // If autoStart has already started the element, this call is refused by the state check and only
  // retakes the snapshot.
  PZG_Start();
}

void PZG_LevelStart::PZG_End() {
  // The base has the same check, but returning from it would not keep the log line from being
  // written again.
  if (gameState == GameState::End) return;
  PZG_Base::PZG_End();
  eng::Log("win!");
}

// Only a tap relayed with its node switches off that image's raycasts, so the image stops catching
// the pointer; a direct press passes null.
void PZG_LevelStartBrain::OnTapCallBack(eng::Node* node) {
  PZG_LevelStart::OnTapCallBack(node);
  if (eng::UIImage* img = node ? node->GetComponent<eng::UIImage>() : nullptr)
    img->raycastTarget = false;
}

ENG_REGISTER(PZG_LevelStart) {
  t.Base<PZG_Base>();
}

ENG_REGISTER(PZG_LevelStartBrain) {
  t.Base<PZG_LevelStart>()
      .Field("toFindImg", &PZG_LevelStartBrain::toFindImg)
      .Field("toHide", &PZG_LevelStartBrain::toHide);
}

}  // namespace bb
