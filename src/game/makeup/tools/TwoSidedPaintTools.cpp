/*
 * Paints a pair of eye or brow layers one side after the other, the right first, and finishes the
 * step after the left. Choosing a variant stores it, rebinds the layers, prepares the right layer
 * and moves the tool in; isReady turns true only at the end of that entry. OnCovered then either
 * sends the tool out and back in for the left side or finishes. The delays are sequences tied to
 * the tool's node, so killing the node's tweens cancels them when the player picks another
 * variant.
 */
#include "game/makeup/tools/TwoSidedPaintTools.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/common/ResMgr.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/tools/EyeFollow.h"

namespace bb {

ENG_REGISTER(TwoSidedPaintTool) {
  t.Base<AreaPaintTool>();
}
ENG_REGISTER(EyePaintTool) {
  t.Base<TwoSidedPaintTool>()
      .Field("animStartPos", &EyePaintTool::animStartPos)
      .Field("sound", &EyePaintTool::sound);
}
ENG_REGISTER(EyelinerTool) {
  t.Base<EyePaintTool>();
}
ENG_REGISTER(EyeShadowTool) {
  t.Base<EyePaintTool>().Field("onEndReceiver", &EyeShadowTool::onEndReceiver);
}
ENG_REGISTER(BrowPencilTool) {
  t.Base<TwoSidedPaintTool>()
      .Field("FinishCount", &BrowPencilTool::FinishCount)
      .Field("CameraOrtho", &BrowPencilTool::CameraOrtho)
      .Field("sound", &BrowPencilTool::sound);
}

namespace {

eng::Node* NodeOf(const TargetLayer::Layer& l) {
  return l ? l->node() : nullptr;
}

// The painted side of a finished pair shows unmasked again.
void UnmaskSide(const TargetLayer::Layer& l) {
  // Puts the default material back and drops the box collider if there is one; an unbound side is
  // skipped.
  if (!l) return;
  l->SetSharedMaterial(ResMgr::Default());
  if (auto* box = l->node()->GetComponent<eng::BoxCollider2D>()) l->world().Destroy(box);
}

void StartEyesFollowing(eng::Node* tool) {
  if (EyeFollow* eyes = EyeFollow::Instance()) eyes->StartEyeFollow(tool);
}

void StopEyesFollowing() {
  if (EyeFollow* eyes = EyeFollow::Instance()) eyes->EndEyeFollow();
}

}  // namespace

// ---- shared by the eye tools --------------------------------------------------------------------

void EyePaintTool::OnGrab() {
  Play("action1", true);
}

void EyePaintTool::OnStroke() {
  PlaySound(sound);
}

void EyePaintTool::OnLift() {
  StopSound();
  Play("idle", true);
}

// The chain takes the node as its target, which is what Halt kills by. Without that, a chain could
// live on after a new choice and set isReady too early.
eng::Sequence EyePaintTool::NewChain() {
  auto seq = eng::tw::NewSequence(world());
  seq.SetTarget(node());
  return seq;
}

void EyePaintTool::Halt() {
  eng::tw::Kill(node());
  isReady = false;
  isDragging = false;
  StopSound();
}

// The move takes one second, as long as the interval the eye tools wait before they set up the
// left side; a longer one would still be running when MoveIn starts.
void EyePaintTool::MoveOut() {
  isReady = false;
  isDragging = false;
  eng::tw::Move(node(), startPos, 1);
}

// ---- eyeliner -----------------------------------------------------------------------------------

void EyelinerTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  node()->SetPosition(startPos);
  PathList variants = host.Description().eyeliner.linerHalfOpenRight;
  HideBottomBar();
  host.ResetCamera(kEyeZoom,
                   eng::WhileAlive(this,
                                   [this, variants] {
                                     OpenVariantPanel(
                                         variants, "YanXian",
                                         eng::WhileAlive(this, &EyelinerTool::OnSelectCallback));
                                     // ResetCamera stops every running tween before it starts, the
                                     // slide begun by the first HideBottomBar included, so the bar
                                     // is sent down again once the view is there.
                                     HideBottomBar();
                                   }),
                   1, {0, 0, 0});
}

// This can run again for a later choice, so it starts over from the right eye. The old liner is
// hidden first; then the choice is stored, Rebind binds it, and the cleared flag keeps OpenUpEye
// from showing a liner that is not painted yet.
void EyelinerTool::OnSelectCallback(int index) {
  if (!layer) return;
  Halt();
  // The outline goes around the liner to paint (the line along the lid and its wing).
  FocusOnLayer(NodeOf(layer->halfOpenLidRight), 1, eng::WhileAlive(this, [this] {
                 LoadDotLineRect(NodeOf(layer->linerHalfOpenRight));
               }));
  Show(layer->linerOpenRight, false);
  Show(layer->linerOpenLeft, false);
  Show(layer->linerHalfOpenRight, false);
  Show(layer->linerHalfOpenLeft, false);
  eyeIndex_ = 0;
  StoreVariant(SaveKeys::Part::eyeliner, index);
  Rebind();
  SetEyelinerFinished(false);
  OpenUpEye();
  SetPaintOnRight();
  MoveIn();
}

void EyelinerTool::SetPaintOnRight() {
  targetLayer = layer->linerHalfOpenRight;
  Show(targetLayer, true);
  PreparePaint(targetLayer);
}

void EyelinerTool::MoveIn() {
  auto seq = NewChain();
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    // HalfOpenUpEye hides both half-open liners, as the finished flag is still false. The layer
    // being painted is shown again, and on the left side also the right liner already done.
    HalfOpenUpEye();
    Show(targetLayer, true);
    if (eyeIndex_ == 1) Show(layer->linerHalfOpenRight, true);
    isReady = true;
    StartEyesFollowing(node());
  }));
}

// eyeIndex_ is 0 while the right eye is painted and 1 for the left, so the first full cover
// switches sides and the second ends the step.
void EyelinerTool::OnCovered() {
  StopEyesFollowing();
  if (eyeIndex_ != 0) {
    FinishPainting();
    return;
  }
  UnmaskSide(targetLayer);
  eyeIndex_ = 1;
  SwitchToLeftEye();
}

void EyelinerTool::SwitchToLeftEye() {
  FocusOnLayer(NodeOf(layer->halfOpenLidLeft), 1, eng::WhileAlive(this, [this] {
                 LoadDotLineRect(NodeOf(layer->linerHalfOpenLeft));
               }));
  auto seq = NewChain();
  // The right eye opens with its finished liner while the view moves over.
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    OpenUpEye();
    // The flag stays false until both sides are done, so OpenUpEye shows no liner by itself; the
    // right one is switched on by hand and the left kept off.
    Show(layer->linerOpenRight, true);
    Show(layer->linerOpenLeft, false);
    MoveOut();
  }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    HalfOpenUpEye();
    Show(layer->linerHalfOpenRight, true);
    targetLayer = layer->linerHalfOpenLeft;
    Show(targetLayer, true);
    PreparePaint(targetLayer);
    MoveIn();
  }));
}

void EyelinerTool::FinishPainting() {
  isReady = false;
  // The flag comes first, because OpenUpEye reads it to show the open liners on both eyes.
  SetEyelinerFinished(true);
  OpenUpEye();
  FinishTool();
  world().Destroy(node());
  ShowBottomBar();
  FocusReset(1);
}

// ---- eye shadow ---------------------------------------------------------------------------------

void EyeShadowTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  node()->SetPosition(startPos);
  PathList variants = host.Description().eyeShadow.shadowClosedRight;
  // A liner painted before stays on: it shows again over the new shadow once the eyes open.
  SetEyeShadowFinished(false);
  host.ResetCamera(kEyeZoom,
                   eng::WhileAlive(this,
                                   [this, variants] {
                                     HideBottomBar();
                                     OpenVariantPanel(
                                         variants, "YanYing",
                                         eng::WhileAlive(this, &EyeShadowTool::OnSelectCallback));
                                   }),
                   1, {0, 0, 0});
}

void EyeShadowTool::OnSelectCallback(int index) {
  if (!layer) return;
  Halt();
  Show(layer->shadowHalfOpenRight, false);
  Show(layer->shadowHalfOpenLeft, false);
  Show(layer->shadowOpenRight, false);
  Show(layer->shadowOpenLeft, false);
  Show(layer->shadowClosedRight, false);
  Show(layer->shadowClosedLeft, false);
  eyeIndex_ = 0;
  StoreVariant(SaveKeys::Part::eyeShadow, index);
  Rebind();
  // Unlike the eyeliner, painting is set up only when the view has arrived. CloseEye has to run
  // before SetPaintOnRight: with the flag false it hides both closed shadows, the one to paint
  // included.
  FocusOnLayer(NodeOf(layer->shadowClosedRight), 1, eng::WhileAlive(this, [this] {
                 CloseEye();
                 SetPaintOnRight();
                 MoveIn();
               }));
}

void EyeShadowTool::SetPaintOnRight() {
  Show(layer->shadowClosedLeft, false);
  Show(layer->shadowClosedRight, true);
  targetLayer = layer->shadowClosedRight;
  LoadDotLineRect(NodeOf(targetLayer));
  PreparePaint(targetLayer);
}

void EyeShadowTool::MoveIn() {
  node()->SetPosition(startPos);
  auto seq = NewChain();
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    isReady = true;
    if (eng::Node* base = LevelBase()) eng::Log("eye shadow ready at zoom ", base->localScale().x);
  }));
}

void EyeShadowTool::OnCovered() {
  if (eyeIndex_ != 0) {
    FinishPainting();
    return;
  }
  UnmaskSide(targetLayer);
  SwitchToLeftEye();
  eyeIndex_ = 1;
}

void EyeShadowTool::SwitchToLeftEye() {
  Show(layer->shadowClosedRight, false);
  FocusOnLayer(NodeOf(layer->shadowClosedLeft), 1);
  auto seq = NewChain();
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    OpenUpEye();
    Show(layer->shadowOpenRight, true);
    Show(layer->shadowOpenLeft, false);
    MoveOut();
  }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    CloseEye();
    // CloseEye has just hidden the finished right shadow, since the flag is set only at the end,
    // so it is shown again beside the left one.
    Show(layer->shadowClosedRight, true);
    targetLayer = layer->shadowClosedLeft;
    LoadDotLineRect(NodeOf(targetLayer));
    PreparePaint(targetLayer);
    MoveIn();
  }));
}

void EyeShadowTool::FinishPainting() {
  isReady = false;
  auto seq = NewChain();
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    ShowBottomBar();
    SetEyeShadowFinished(true);
    OpenUpEye();
    FocusReset(1);
    FinishTool();
    world().Destroy(node());
  }));
}

// ---- eyebrow pencil -----------------------------------------------------------------------------

void BrowPencilTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  node()->SetPosition(startPos);
  // The right brow's variants serve both sides: Connect stores the same index for the left brow.
  PathList variants = host.Description().browRight;
  host.ResetCamera(kEyeZoom,
                   eng::WhileAlive(this,
                                   [this, variants] {
                                     OpenVariantPanel(
                                         variants, "huameiRight",
                                         eng::WhileAlive(this, &BrowPencilTool::OnSelectCallback));
                                     HideBottomBar();
                                   }),
                   1, {0, 0, 0});
}

void BrowPencilTool::OnSelectCallback(int i) {
  if (!layer) return;
  // This also cancels a Connect still waiting at the end of MoveOut, which would otherwise start
  // the left brow.
  eng::tw::Kill(node());
  isReady = false;
  StopSound();
  Show(layer->browRight, false);
  Show(layer->browLeft, false);
  ClearDotLineRect();
  auto seq = eng::tw::NewSequence(world());
  seq.SetTarget(node());
  seq.AppendCallback(eng::WhileAlive(this, [this, i] {
    index_ = i;
    StoreVariant(SaveKeys::Part::browRight, i);
    Rebind();
    // FinishCount is 0 for the right brow and 1 for the left, so a new choice during the left brow
    // goes back to the right one.
    if (FinishCount == 1) ResetSide();
  }));
  seq.AppendInterval(0.5);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    PreparePaint(layer->browRight);
    Show(layer->browRight, true);
    if (eng::Node* parent = ToolParent()) node()->SetParent(parent, true);
    MoveIn();
  }));
}

void BrowPencilTool::ResetSide() {
  FinishCount = 0;
  ClearDotLineRect();
}

// The sequence waits out the one-second focus, then moves in for half a second: the pencil is
// ready 1.5 seconds after this call, and 2 seconds after a choice, counting the pause in
// OnSelectCallback.
void BrowPencilTool::MoveIn() {
  node()->SetPosition(startPos);
  auto seq = eng::tw::NewSequence(world());
  seq.SetTarget(node());
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    const TargetLayer::Layer& brow = FinishCount == 0 ? layer->browRight : layer->browLeft;
    FocusOnLayer(NodeOf(brow), 1, {}, true);
  }));
  seq.AppendInterval(1);
  seq.Append(eng::tw::Move(node(), endPos, 0.5));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    StartEyesFollowing(node());
    isReady = true;
  }));
}

void BrowPencilTool::OnGrab() {
  Play("action1", true);
}

void BrowPencilTool::OnStroke() {
  PlaySound(sound);
}

void BrowPencilTool::OnLift() {
  StopSound();
  Play("idle", true);
}

void BrowPencilTool::OnCovered() {
  if (FinishCount == 0) UnmaskSide(layer->browRight);
  // MoveOut adds Connect only while FinishCount is 0, and Connect raises it a second later. The
  // check below therefore still sees the old value and ends the step only after the left brow.
  MoveOut();
  if (FinishCount == 1) {
    ShowBottomBar();
    FocusReset(1);
    FinishTool();
    StopEyesFollowing();
  }
}

void BrowPencilTool::MoveOut() {
  ClearDotLineRect();
  StopEyesFollowing();
  isReady = false;
  auto seq = eng::tw::NewSequence(world());
  seq.SetTarget(node());
  seq.Append(eng::tw::Move(node(), startPos, 1));
  if (FinishCount == 0) seq.AppendCallback(eng::WhileAlive(this, &BrowPencilTool::Connect));
}

// The count goes up before MoveIn, which picks the brow to focus by it. The left variant is stored
// before Rebind, so that PreparePaint gets the layer bound to the matching choice.
void BrowPencilTool::Connect() {
  FinishCount += 1;
  StoreVariant(SaveKeys::Part::browLeft, index_);
  Rebind();
  PreparePaint(layer->browLeft);
  Show(layer->browLeft, true);
  MoveIn();
}

}  // namespace bb
