/*
 * Takes pieces off the board collider whenever a judge is called in Start. JudgeStuff asks physics
 * what overlaps myCol, hands each listed piece to Collect, then looks over the whole of colArr to
 * decide whether to end. A piece and its marker are tied only by index, so colArr[2] lights
 * toggleArr[2] and both lists must keep the same order.
 */
#include "game/puzzle/PZG_Game_CollectStuff.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/services/SoundController.h"

namespace bb {

namespace {

constexpr int kCollectQueryRoom = 10;

}  // namespace

void PZG_Game_CollectStuff::Awake() {
  PZG_Base::Awake();
  myCol = eng::Ref<eng::Collider2D>(node()->GetComponent<eng::Collider2D>());
}

void PZG_Game_CollectStuff::Collect(size_t i) {
  colArr[i]->node()->SetActive(false);
  if (i >= toggleArr.size() || !toggleArr[i].get()) return;
  eng::Node* marker = toggleArr[i].get();
  // Only the image component is switched on, so a marker whose node is inactive stays hidden.
  eng::Node* lit = marker->childCount() > 0 ? marker->child(0) : marker;
  if (auto* img = lit->GetComponent<eng::UIImage>()) img->SetEnabled(true);
}

void PZG_Game_CollectStuff::JudgeStuff(eng::Node*) {
  if (gameState != GameState::Start) return;
  eng::Collider2D* board = myCol.get();
  eng::Physics* physics = world().system<eng::Physics>();
  if (!board || !physics) return;
  auto hits = physics->OverlapCollider(*board, kCollectQueryRoom, eng::QueryFilter::Everything());
  for (eng::Collider2D* hit : hits) {
    auto it = std::find_if(colArr.begin(), colArr.end(),
                           [hit](const eng::Ref<eng::Collider2D>& r) { return r.get() == hit; });
    if (it != colArr.end()) Collect(size_t(it - colArr.begin()));
    // Every piece on the board sounds, collected or not.
    if (soundClip)
      if (SoundController* sound = SoundController::Instance()) sound->PlaySound(soundClip);
  }
  // activeSelf ignores parents, so hiding a parent of the pieces does not count as collecting
  // them. Empty entries count as gone, and an empty colArr therefore ends the element at its first
  // judge.
  const bool allGone = std::all_of(
      colArr.begin(), colArr.end(),
      [](const eng::Ref<eng::Collider2D>& r) { return !r.get() || !r->node()->activeSelf(); });
  if (allGone) PZG_End();
}

// The name JudgeStuff is registered for Judge, the form that takes no node.
ENG_REGISTER(PZG_Game_CollectStuff) {
  t.Base<PZG_Base>()
      .Field("toggleArr", &PZG_Game_CollectStuff::toggleArr)
      .Field("colArr", &PZG_Game_CollectStuff::colArr)
      .Field("soundClip", &PZG_Game_CollectStuff::soundClip)
      .Method("JudgeStuff", &PZG_Game_CollectStuff::Judge);
}

}  // namespace bb
