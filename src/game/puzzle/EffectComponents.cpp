/*
 * Carries out one-shot puzzle effects: each ActiveStuff first runs the PZG__Component base step,
 * then acts on the objects its component refers to. Empty references are skipped, and some
 * components fall back on a matching component of their own node. The two raycast components share
 * SetPointerHits, which writes the flag of a graphic and of its first child in one pass; RaycastOn
 * can put that off through a routine. The tile swap fills in its own collider and image in Start,
 * so its ActiveStuff relies on Start having run when those fields were left empty.
 */
#include "game/puzzle/EffectComponents.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

ENG_REGISTER(PZG__Component_ColliderOn) {
  t.Base<PZG__Component>()
      .Field("isOn", &PZG__Component_ColliderOn::isOn)
      .Field("targets", &PZG__Component_ColliderOn::targets);
}
ENG_REGISTER(PZG__Component_RaycastOff) {
  t.Base<PZG__Component>()
      .Field("targets", &PZG__Component_RaycastOff::targets)
      .Field("targets_text", &PZG__Component_RaycastOff::targets_text);
}
ENG_REGISTER(PZG__Component_RaycastOn) {
  t.Base<PZG__Component>()
      .Field("delay", &PZG__Component_RaycastOn::delay)
      .Field("targets", &PZG__Component_RaycastOn::targets)
      .Field("targets_text", &PZG__Component_RaycastOn::targets_text);
}
ENG_REGISTER(PZG__Component_RigSimulateOn) {
  t.Base<PZG__Component>().Field("rigidbody2", &PZG__Component_RigSimulateOn::rigidbody2);
}
ENG_REGISTER(PZG__Component_SkeletonSkin) {
  t.Base<PZG__Component>()
      .Field("skinName", &PZG__Component_SkeletonSkin::skinName)
      .Field("skeleton", &PZG__Component_SkeletonSkin::skeleton);
}
ENG_REGISTER(PZG__Component_SwapSprite) {
  t.Base<PZG__Component>()
      .Field("swapType", &PZG__Component_SwapSprite::swapType)
      .Field("myCol", &PZG__Component_SwapSprite::myCol)
      .Field("myImg", &PZG__Component_SwapSprite::myImg);
}

namespace {

// The graphic of kind G on the first child of the graphic's node, if any.
template <class G>
G* FirstChildGraphicOf(const eng::Component& c) {
  eng::Node* n = c.node();
  return n && n->childCount() > 0 ? n->child(0)->GetComponent<G>() : nullptr;
}

// Entries are handled in list order and later writes win: with own false and firstChild true, a
// list holding a text and then its first child's text leaves the child off, since the child's own
// entry comes last.
template <class G>
void SetPointerHits(const std::vector<eng::Ref<G>>& list, bool own, bool firstChild) {
  for (auto& g : list) {
    if (!g) continue;
    g->raycastTarget = own;
    if (G* inner = FirstChildGraphicOf<G>(*g)) inner->raycastTarget = firstChild;
  }
}

}  // namespace

void PZG__Component_ColliderOn::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  for (auto& c : targets)
    if (c) c->SetEnabled(isOn);
}

void PZG__Component_RaycastOff::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // The fallback looks at the texts alone, so the own text is turned off even when only images are
  // listed. It is stored in the list and serves later activations too.
  if (targets_text.empty())
    if (auto* own = node()->GetComponent<eng::Text>()) targets_text.emplace_back(own);
  // Only a child that is there takes the hits over; a missing one is left alone.
  SetPointerHits(targets_text, false, true);
  SetPointerHits(targets, false, true);
}

void PZG__Component_RaycastOn::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (delay <= 0) return Act();
  if (node()->activeInHierarchy()) StartRoutine(Later());
}

void PZG__Component_RaycastOn::Act() {
  SetPointerHits(targets_text, true, true);
  SetPointerHits(targets, true, true);
}

eng::Routine PZG__Component_RaycastOn::Later() {
  co_await eng::Wait(delay);
  Act();
}

void PZG__Component_RigSimulateOn::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!rigidbody2) return;
  rigidbody2->SetSimulated(true);
  rigidbody2->SetVelocity({0, -30});
}

void PZG__Component_SkeletonSkin::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!skeleton) skeleton = node()->GetComponent<eng::Skeleton>();
  eng::Log(skinName);
  // Changing the skin puts the slots back to the setup pose and poses them at once.
  if (skeleton) skeleton->SetSkin(skinName);
}

void PZG__Component_SwapSprite::Start() {
  PZG__Component::Start();
  if (!myCol) myCol = node()->GetComponent<eng::Collider2D>();
  if (!myImg) myImg = node()->GetComponent<eng::UIImage>();
}

void PZG__Component_SwapSprite::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!myCol) return;
  for (eng::Collider2D* other : myCol->Overlap(32, eng::QueryFilter::Everything())) {
    eng::Node* o = other->node();
    auto* tile = o ? o->GetComponent<PZG__Component_SwapSprite>() : nullptr;
    // The overlap result may hold colliders that are not tiles, or this tile itself; the first
    // other tile of equal swapType ends the search.
    if (!tile || tile == this || tile->swapType != swapType) continue;
    // Only the sprites change places; swapType, collider and position stay with each tile. With an
    // image missing on either side nothing is swapped, yet the element is still called.
    if (myImg && tile->myImg) std::swap(myImg->sprite, tile->myImg->sprite);
    if (PZG_Base* element = Element()) element->OnCall(node());
    return;
  }
}

}  // namespace bb
