/*
 * Judges what was done with the pieces and reports the outcome to the element these components
 * belong to. A pass of the element calls ActiveStuff, and the answer (OnRight, OnWrong or PZG_End)
 * starts a further pass over the element's components before it returns. OnRight and OnWrong reach
 * nothing unless the element is in Start, while PZG_End works from any state but End.
 * TargetGetRightSprite and UseRightPos are only armed by their activation and judge later, on a
 * button release or a use.
 */
#include "game/puzzle/JudgingComponents.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/common/QimRandomize.h"
#include "game/puzzle/ItemCompare.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

ENG_REGISTER(PZG__Component_CompareTwo) {
  t.Base<PZG__Component>().Method("JudgeWin", &PZG__Component_CompareTwo::JudgeWin);
}
ENG_REGISTER(PZG__Component_RememberSetUp) {
  t.Base<PZG__Component>().Field("sprites", &PZG__Component_RememberSetUp::sprites);
}
ENG_REGISTER(PZG__Component_JudgeSame) {
  t.Base<PZG__Component>().Field("judgeObj", &PZG__Component_JudgeSame::judgeObj);
}
ENG_REGISTER(PZG__Component_CombineSteps) {
  t.Base<PZG__Component>()
      .Field("combines1", &PZG__Component_CombineSteps::combines1)
      .Field("combines2", &PZG__Component_CombineSteps::combines2)
      .Field("results", &PZG__Component_CombineSteps::results);
}
ENG_REGISTER(PZG__Component_CombineTwoState) {
  t.Base<PZG__Component>()
      .Field("selfCol", &PZG__Component_CombineTwoState::selfCol)
      .Field("rightCol", &PZG__Component_CombineTwoState::rightCol)
      .Field("wrongCol", &PZG__Component_CombineTwoState::wrongCol);
}
ENG_REGISTER(PZG__Component_TargetGetRightSprite) {
  t.Base<PZG__Component>()
      .Field("withOrder", &PZG__Component_TargetGetRightSprite::withOrder)
      .Field("targetImgs", &PZG__Component_TargetGetRightSprite::targetImgs)
      .Field("rightSprites", &PZG__Component_TargetGetRightSprite::rightSprites);
}
ENG_REGISTER(PZG__Component_UseRightPos) {
  t.Base<PZG__Component>()
      .Field("rightCollider", &PZG__Component_UseRightPos::rightCollider)
      .Field("target", &PZG__Component_UseRightPos::target)
      .Method("OnUse", &PZG__Component_UseRightPos::OnUse);
}
ENG_REGISTER(PZG__Component_GetPrefsInt) {
  t.Base<PZG__Component>()
      .Field("key", &PZG__Component_GetPrefsInt::key)
      .Field("rightValue", &PZG__Component_GetPrefsInt::rightValue);
}

namespace {

// Overlaps of a collider, trigger colliders included.
std::vector<eng::Collider2D*> OverlapsOf(const eng::Collider2D& c) {
  return c.Overlap(32, eng::QueryFilter::Everything());
}

// A missing b counts as no overlap, so callers may pass an unset reference.
bool OverlapsCollider(const eng::Collider2D& a, const eng::Collider2D* b) {
  if (!b) return false;
  auto hits = OverlapsOf(a);
  return std::find(hits.begin(), hits.end(), b) != hits.end();
}

eng::SpritePtr ImageSprite(const eng::Ref<eng::UIImage>& img) {
  return img ? img->sprite : nullptr;
}

}  // namespace

// ---- memory pairs --------------------------------------------------------------------------

void PZG__Component_CompareTwo::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  PZG_Base* element = Element();
  if (!n || !element) return;
  auto& picked = element->StoreObjs();
  picked.emplace_back(n);
  // A single card only waits here; the judging below needs two entries.
  if (picked.size() < 2) return;
  eng::Node* first = picked[0].get();
  eng::Node* second = picked[1].get();
  ItemCompare* a = first ? first->GetComponent<ItemCompare>() : nullptr;
  ItemCompare* b = second ? second->GetComponent<ItemCompare>() : nullptr;
  // Both entries lead to the same card, so the second is dropped. Otherwise a card would match
  // itself.
  if (a && b && a == b) {
    picked.erase(picked.begin() + 1);
    return;
  }
  // If the first card has been destroyed in the meantime, its entry goes and the new card takes
  // over as the waiting one.
  if (!a || !b) {
    // Pieces that cannot be compared leave the selection; a comparable one keeps waiting.
    std::erase_if(
        picked, [](const eng::Ref<eng::Node>& p) { return !p || !p->GetComponent<ItemCompare>(); });
    return;
  }
  // The dispatch below runs other components, which may destroy this one; the reference lets that
  // be noticed before any member is touched again.
  eng::Ref<PZG__Component_CompareTwo> self(this);
  if (a->compare == b->compare) {
    eng::Log("right");
    element->OnRight();
  } else {
    eng::Log("wrong");
    element->OnWrong();
  }
  if (!self) return;
  // The element is looked up anew because `picked` refers into it and it may be gone after the
  // dispatch. Clearing any earlier would take the two cards away from components that read them
  // during the dispatch.
  if (PZG_Base* e = Element()) e->StoreObjs().clear();
  // The dispatch may also have switched this node off, in which case no delayed check is started.
  if (node()->activeInHierarchy()) StartRoutine(JudgeWinLater());
}

eng::Routine PZG__Component_CompareTwo::JudgeWinLater() {
  co_await eng::Wait(0.6);
  JudgeWin();
}

void PZG__Component_CompareTwo::JudgeWin() {
  eng::Node* board = node()->parent() ? node()->parent() : node();
  // One card still in play is enough to keep the board open. This also covers the check that
  // follows a wrong pair, and PZG_End ignores a repeat once the element has ended.
  for (ItemCompare* piece : board->GetComponentsInChildren<ItemCompare>())
    if (piece->isActiveAndEnabled()) return;
  if (PZG_Base* element = Element()) element->PZG_End();
}

void PZG__Component_RememberSetUp::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  std::vector<ItemCompare*> pieces;
  for (ItemCompare* p : node()->GetComponentsInChildren<ItemCompare>())
    if (p->isActiveAndEnabled()) pieces.push_back(p);
  if (pieces.size() % 2 != 0) eng::LogWarning("数量不对称");
  // Shuffling the cards and then dealing to neighbours in the list is what makes the pairs random;
  // the pictures themselves are used in their given order.
  QimRandomize::Shuffle(pieces);
  size_t next = 0;
  for (size_t i = 0; i < pieces.size(); i += 2) {
    // With 6 cards and 2 sprites the pairs get sprites 0, 1 and 0, so four cards carry sprite 0
    // and any two of them match. With no sprites every card gets an empty value, and all of them
    // match.
    eng::SpritePtr value = sprites.empty() ? nullptr : sprites[next];
    SetCompare(*pieces[i], value);
    if (i + 1 < pieces.size()) SetCompare(*pieces[i + 1], value);
    if (!sprites.empty()) next = (next + 1) % sprites.size();
  }
}

void PZG__Component_RememberSetUp::SetCompare(ItemCompare& piece, const eng::SpritePtr& value) {
  piece.compare = value;
  eng::Node* n = piece.node();
  eng::Node* face = n->childCount() > 0 ? n->child(0) : nullptr;
  eng::Node* picture = face && face->childCount() > 0 ? face->child(0) : nullptr;
  // A card without this chain of children still has its value set and can be judged; only the
  // picture is left as it was.
  if (auto* img = picture ? picture->GetComponent<eng::UIImage>() : nullptr) img->sprite = value;
}

void PZG__Component_JudgeSame::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // After this line judgeObj is set, so an activation without a node, as taps and state passes
  // give, never counts as right.
  if (!judgeObj) judgeObj = node();
  if (n != judgeObj.get()) return;
  if (PZG_Base* element = Element()) element->OnRight();
}

// ---- combining -----------------------------------------------------------------------------

void PZG__Component_CombineSteps::Start() {
  // The pictures are recorded once, so a half is looked up by what the lists showed at the start,
  // even if an image changes later.
  PZG__Component::Start();
  combineSprits1.clear();
  combineSprits2.clear();
  for (auto& img : combines1)
    combineSprits1.push_back(ImageSprite(img));
  for (auto& img : combines2)
    combineSprits2.push_back(ImageSprite(img));
}

// Deliberately leaves `active` alone: activation only pairs pieces.
void PZG__Component_CombineSteps::ActiveStuff(eng::Node* n) {
  auto* img = n ? n->GetComponent<eng::UIImage>() : nullptr;
  auto* col = n ? n->GetComponent<eng::Collider2D>() : nullptr;
  if (!img || !col || !img->sprite) return;
  const std::vector<eng::Ref<eng::UIImage>>* partners = nullptr;
  size_t i = 0;
  // The first list is searched first: a picture found in both counts as a half of the first, and a
  // repeated picture takes its lowest position.
  if (auto it = std::find(combineSprits1.begin(), combineSprits1.end(), img->sprite);
      it != combineSprits1.end()) {
    partners = &combines2;
    i = static_cast<size_t>(it - combineSprits1.begin());
  } else if (auto it2 = std::find(combineSprits2.begin(), combineSprits2.end(), img->sprite);
             it2 != combineSprits2.end()) {
    partners = &combines1;
    i = static_cast<size_t>(it2 - combineSprits2.begin());
  } else {
    return;
  }
  // The lists may differ in length; a half without a counterpart at its position combines with
  // nothing.
  if (i >= partners->size()) return;
  // Read from the image now, unlike the recorded pictures used for the lookup.
  eng::SpritePtr partner = ImageSprite((*partners)[i]);
  eng::Ref<eng::Node> half(n);
  for (eng::Collider2D* other : OverlapsOf(*col)) {
    eng::Node* o = other->node();
    auto* otherImg = o ? o->GetComponent<eng::UIImage>() : nullptr;
    // Partners are recognised by picture, not by being the listed image, so any overlapping copy
    // will do. The half itself is skipped because both halves may show the same picture.
    if (!otherImg || otherImg->sprite != partner || o == half.get()) continue;
    o->SetActive(false);
    if (half) half->SetActive(false);
    // Without a result at this position the halves still disappear and OnRight is still
    // dispatched.
    if (i < results.size() && results[i]) {
      results[i]->SetEnabled(true);
      if (half) results[i]->node()->SetPosition(half->position());
    }
    if (PZG_Base* element = Element()) element->OnRight();
  }
}

void PZG__Component_CombineTwoState::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!selfCol) selfCol = node()->GetComponent<eng::Collider2D>();
  if (!selfCol || !rightCol) return;
  PZG_Base* element = Element();
  if (!element) return;
  // The right place wins when the piece touches both, and touching neither gives no answer at all.
  if (OverlapsCollider(*selfCol, rightCol.get()))
    element->OnRight();
  else if (wrongCol && OverlapsCollider(*selfCol, wrongCol.get()))
    element->OnWrong();
}

// ---- pictures in slots ---------------------------------------------------------------------

void PZG__Component_TargetGetRightSprite::Start() {
  PZG__Component::Start();
  // The wanted pictures are fixed here, while those in the slots are read at each check.
  rightSpriteArr.clear();
  for (auto& img : rightSprites)
    rightSpriteArr.push_back(ImageSprite(img));
}

void PZG__Component_TargetGetRightSprite::Update() {
  if (!active) return;
  const eng::Input* input = world().system<eng::Input>();
  if (input && input->GetButtonUp(eng::Input::kPrimary)) StartRoutine(Check());
}

bool PZG__Component_TargetGetRightSprite::Passes() const {
  std::vector<eng::SpritePtr> shown;
  for (auto& img : targetImgs)
    shown.push_back(ImageSprite(img));
  // For wanted pictures A, B the slots A, B, C pass in order, since extra slots are ignored; B, A
  // fails.
  if (withOrder) {
    if (shown.size() < rightSpriteArr.size()) return false;
    for (size_t i = 0; i < rightSpriteArr.size(); ++i)
      if (shown[i] != rightSpriteArr[i]) return false;
    return true;
  }
  // Here B, A passes too. Only presence is tested, so a picture wanted twice is satisfied by one
  // slot. An empty wanted list passes in either mode.
  for (auto& s : rightSpriteArr)
    if (std::find(shown.begin(), shown.end(), s) == shown.end()) return false;
  return true;
}

eng::Routine PZG__Component_TargetGetRightSprite::Check() {
  co_await eng::NextFrame();
  if (!Passes()) co_return;
  if (PZG_Base* element = Element()) element->OnRight();
}

void PZG__Component_UseRightPos::Start() {
  PZG__Component::Start();
  if (!target) target = node();
}

void PZG__Component_UseRightPos::OnUse() {
  if (!active || !rightCollider || !target) return;
  eng::Vec3 p = target->position();
  // Only the target's position has to lie inside the collider; its size plays no part.
  if (!rightCollider->OverlapPoint({p.x, p.y})) return;
  if (PZG_Base* element = Element()) element->PZG_End();
}

// ---- remembered numbers --------------------------------------------------------------------

void PZG__Component_GetPrefsInt::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // Without a key there is neither a right nor a wrong answer.
  if (key.empty()) return;
  PZG_Base* element = Element();
  if (!element) return;
  // A number that was never stored reads as 0, so a rightValue of 0 is right from the outset.
  if (world().prefs().GetInt(key, 0) == rightValue)
    element->OnRight();
  else
    element->OnWrong();
}

}  // namespace bb
