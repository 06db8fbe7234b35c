/*
 * Asks physics what a collider overlaps at the moment of use and turns the answer into an end, a
 * wrong or the next picture. PZG_Combine and PZG_Combine2Obj act when OnUse is called; the two pot
 * elements also call it themselves from Update when the primary button is released. For the pots a
 * drop runs through DroppedIngredient, removal from colliderArr, destruction and then Refresh,
 * which shows the picture and decides the result. PZG_ItemsCombineExt replaces that last step, so
 * the sum decides rather than the number of drops.
 */
#include "game/puzzle/PZG_Combine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/puzzle/ItemInfo.h"

namespace bb {

namespace {

constexpr int kCombineQueryRoom = 10;
// The sums of the recipe game: 16 at the start, 24 done, 30 wrong.
constexpr int kRecipeDone = 24;
constexpr int kRecipeWrong = 30;

// A world without a physics system gives an empty list, which the callers treat as nothing
// dropped.
std::vector<eng::Collider2D*> Overlaps(eng::World& world, const eng::Collider2D& c, int room) {
  eng::Physics* physics = world.system<eng::Physics>();
  if (!physics) return {};
  return physics->OverlapCollider(c, room, eng::QueryFilter::Everything());
}

// Matches by node name, not by collider, so a different object with a listed name counts too.
// Empty entries are skipped.
bool SameName(const std::vector<eng::Ref<eng::Collider2D>>& list, const eng::Collider2D& c) {
  return std::any_of(list.begin(), list.end(), [&c](const eng::Ref<eng::Collider2D>& r) {
    return r.get() && r->node()->name() == c.node()->name();
  });
}

int IntValueOf(const eng::Node* n) {
  const ItemInfo* info = n ? n->GetComponent<ItemInfo>() : nullptr;
  return info ? info->intValue : 0;
}

}  // namespace

void PZG_Combine::OnUse() {
  if (gameState != GameState::Start) return;
  if (!col1.get()) col1 = eng::Ref<eng::Collider2D>(node()->GetComponent<eng::Collider2D>());
  eng::Collider2D* a = col1.get();
  eng::Collider2D* b = col2.get();
  if (!a || !b) return;
  auto hits = Overlaps(world(), *a, kCombineQueryRoom);
  if (std::find(hits.begin(), hits.end(), b) != hits.end()) PZG_End();
}

void PZG_Combine2Obj::OnUse() {
  if (gameState != GameState::Start) return;
  col1 = eng::Ref<eng::Collider2D>(node()->GetComponent<eng::Collider2D>());
  if (!col1.get()) return;
  // Room for one: only the first collider found is judged.
  auto hits = Overlaps(world(), *col1, 1);
  eng::Log("combine overlaps: ", hits.size());
  if (hits.empty()) return;
  eng::Collider2D* found = hits.front();
  if (SameName(onEndObj, *found)) PZG_End();
  if (!SameName(onWrongObj, *found)) return;
  if (hideWrongObj) {
    found->node()->SetActive(false);
    // Has an effect only together with hideWrongObj. With three entries in onWrongObj the first
    // two wrong drops return here; the third makes the sizes equal and goes on to OnWrong.
    if (allWrongTrigger) {
      colliderList.emplace_back(found);
      if (colliderList.size() != onWrongObj.size()) return;
    }
  }
  // After an end in the step above this finds the element outside Start and is dropped.
  OnWrong();
}

void PZG_ItemsCombine::Start() {
  PZG_Base::Start();
  // A working copy: drops shorten colliderArr while the configured colliders stay whole.
  colliderArr = colliders;
  Refresh();
}

void PZG_ItemsCombine::Update() {
  if (gameState != GameState::Start) return;
  const eng::Input* input = world().system<eng::Input>();
  if (input && input->GetButtonUp(eng::Input::kPrimary)) OnUse();
}

eng::Collider2D* PZG_ItemsCombine::DroppedIngredient() {
  eng::Collider2D* pot = col1.get();
  if (!pot) return nullptr;
  auto hits = Overlaps(world(), *pot, kCombineQueryRoom);
  if (hits.empty()) return nullptr;
  eng::Collider2D* first = hits.front();
  const bool listed =
      std::any_of(colliderArr.begin(), colliderArr.end(),
                  [first](const eng::Ref<eng::Collider2D>& r) { return r.get() == first; });
  return listed ? first : nullptr;
}

void PZG_ItemsCombine::OnUse() {
  if (gameState != GameState::Start) return;
  eng::Collider2D* dropped = DroppedIngredient();
  if (!dropped) return;
  // Out of the list at once: the node goes at the end of the frame.
  std::erase_if(colliderArr,
                [dropped](const eng::Ref<eng::Collider2D>& r) { return r.get() == dropped; });
  world().Destroy(dropped->node());
  ++index_;
  Refresh();
}

// The range is checked before anything is touched, so a bad index leaves the pictures as they are.
// This only hides them; each Refresh then enables its own choice.
bool PZG_ItemsCombine::ShowIndex() {
  if (index_ < 0 || index_ >= static_cast<int>(images.size())) {
    eng::LogWarning("images length error");
    return false;
  }
  for (auto& img : images)
    if (img.get()) img->SetEnabled(false);
  return true;
}

void PZG_ItemsCombine::Refresh() {
  if (!ShowIndex()) return;
  if (eng::UIImage* img = images[size_t(index_)].get()) img->SetEnabled(true);
  // Three images take two drops: index_ goes 0, 1, 2, and 2 is the last one. With a single image
  // the element ends as soon as Start runs.
  if (index_ >= static_cast<int>(images.size()) - 1) PZG_End();
}

void PZG_ItemsCombineExt::OnUse() {
  eng::Collider2D* dropped = DroppedIngredient();
  if (!dropped) return;
  startNum += IntValueOf(dropped->node());
  std::erase_if(colliderArr,
                [dropped](const eng::Ref<eng::Collider2D>& r) { return r.get() == dropped; });
  world().Destroy(dropped->node());
  ++index_;
  Refresh();
}

// index_ does not choose the picture here but must stay in range: a drop that takes it past the
// last image returns before the sum is judged. So images needs at least one entry more than the
// drops a game may take.
void PZG_ItemsCombineExt::Refresh() {
  if (!ShowIndex()) return;
  // The pictures name the sums they show.
  for (auto& img : images)
    if (img.get() && IntValueOf(img->node()) == startNum) img->SetEnabled(true);
  // Only exact sums are judged: 16 plus 5 plus 3 makes 24 and ends, 16 plus 14 makes 30 and is
  // wrong, and other sums just change the picture.
  if (startNum == kRecipeWrong) OnWrong();
  if (startNum == kRecipeDone) PZG_End();
}

ENG_REGISTER(PZG_Combine) {
  t.Base<PZG_Base>()
      .Field("col1", &PZG_Combine::col1)
      .Field("col2", &PZG_Combine::col2)
      .Method("OnUse", &PZG_Combine::OnUse);
}

ENG_REGISTER(PZG_Combine2Obj) {
  t.Base<PZG_Base>()
      .Field("onEndObj", &PZG_Combine2Obj::onEndObj)
      .Field("onWrongObj", &PZG_Combine2Obj::onWrongObj)
      .Field("hideWrongObj", &PZG_Combine2Obj::hideWrongObj)
      .Field("allWrongTrigger", &PZG_Combine2Obj::allWrongTrigger)
      .Method("OnUse", &PZG_Combine2Obj::OnUse);
}

ENG_REGISTER(PZG_ItemsCombine) {
  t.Base<PZG_Base>()
      .Field("images", &PZG_ItemsCombine::images)
      .Field("col1", &PZG_ItemsCombine::col1)
      .Field("colliders", &PZG_ItemsCombine::colliders)
      .Method("OnUse", &PZG_ItemsCombine::OnUse);
}

ENG_REGISTER(PZG_ItemsCombineExt) {
  t.Base<PZG_ItemsCombine>()
      .Field("startNum", &PZG_ItemsCombineExt::startNum)
      .Method("OnUse", &PZG_ItemsCombineExt::OnUse);
}

}  // namespace bb
