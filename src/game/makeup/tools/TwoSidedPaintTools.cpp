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
ENG_REGISTER(YanXianShuaTool) {
  t.Base<EyePaintTool>();
}
ENG_REGISTER(YanYingTool) {
  t.Base<EyePaintTool>().Field("onEndReceiver", &YanYingTool::onEndReceiver);
}
ENG_REGISTER(HuaMeiTool) {
  t.Base<TwoSidedPaintTool>()
      .Field("FinishCount", &HuaMeiTool::FinishCount)
      .Field("CameraOtho", &HuaMeiTool::CameraOtho)
      .Field("sound", &HuaMeiTool::sound);
}

namespace {

eng::Node* NodeOf(const TargetLayer::Layer& l) {
  return l ? l->node() : nullptr;
}

// The painted side of a finished pair shows unmasked again.
void UnmaskSide(const TargetLayer::Layer& l) {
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

void EyePaintTool::MoveOut() {
  isReady = false;
  isDragging = false;
  eng::tw::Move(node(), startPos, 1);
}

// ---- eyeliner -----------------------------------------------------------------------------------

void YanXianShuaTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  node()->SetPosition(startPos);
  PathList variants = host.Description().yanxian.banzhengyanxianRight;
  HideBottomBar();
  host.ResetCamera(kEyeZoom,
                   eng::WhileAlive(this,
                                   [this, variants] {
                                     OpenVariantPanel(
                                         variants, "YanXian",
                                         eng::WhileAlive(this, &YanXianShuaTool::OnSelectCallback));
                                     HideBottomBar();
                                   }),
                   1, {0, 0, 0});
}

void YanXianShuaTool::OnSelectCallback(int index) {
  if (!layer) return;
  Halt();
  FocusOnLayer(NodeOf(layer->yanpiRight), 1, {}, true);
  Show(layer->zhengdayanxianRight, false);
  Show(layer->zhengdayanxianLeft, false);
  Show(layer->banzhengyanxianRight, false);
  Show(layer->banzhengyanxianLeft, false);
  eyeIndex_ = 0;
  StoreVariant(SaveKeys::Part::yanxian, index);
  Rebind();
  SetYanXianFinished(false);
  OpenUpEye();
  SetPaintOnRight();
  MoveIn();
}

void YanXianShuaTool::SetPaintOnRight() {
  targetLayer = layer->banzhengyanxianRight;
  Show(targetLayer, true);
  PreparePaint(targetLayer);
}

void YanXianShuaTool::MoveIn() {
  auto seq = NewChain();
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    HalfOpenUpEye();
    Show(targetLayer, true);
    if (eyeIndex_ == 1) Show(layer->banzhengyanxianRight, true);
    isReady = true;
    StartEyesFollowing(node());
  }));
}

void YanXianShuaTool::OnCovered() {
  StopEyesFollowing();
  if (eyeIndex_ != 0) {
    FinishPainting();
    return;
  }
  UnmaskSide(targetLayer);
  eyeIndex_ = 1;
  SwitchToLeftEye();
}

void YanXianShuaTool::SwitchToLeftEye() {
  FocusOnLayer(NodeOf(layer->yanpiLeft), 1, {}, true);
  auto seq = NewChain();
  // The right eye opens with its finished liner while the view moves over.
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    OpenUpEye();
    Show(layer->zhengdayanxianRight, true);
    Show(layer->zhengdayanxianLeft, false);
    MoveOut();
  }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    HalfOpenUpEye();
    Show(layer->banzhengyanxianRight, true);
    targetLayer = layer->banzhengyanxianLeft;
    Show(targetLayer, true);
    PreparePaint(targetLayer);
    MoveIn();
  }));
}

void YanXianShuaTool::FinishPainting() {
  isReady = false;
  SetYanXianFinished(true);
  OpenUpEye();
  FinishTool();
  world().Destroy(node());
  ShowBottomBar();
  FocusReset(1);
}

// ---- eye shadow ---------------------------------------------------------------------------------

void YanYingTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  node()->SetPosition(startPos);
  PathList variants = host.Description().yanying.biyanyingRight;
  // The liner goes with the shadow: it is painted again after it.
  SetYanYingFinished(false);
  SetYanXianFinished(false);
  host.ResetCamera(kEyeZoom,
                   eng::WhileAlive(this,
                                   [this, variants] {
                                     HideBottomBar();
                                     OpenVariantPanel(
                                         variants, "YanYing",
                                         eng::WhileAlive(this, &YanYingTool::OnSelectCallback));
                                   }),
                   1, {0, 0, 0});
}

void YanYingTool::OnSelectCallback(int index) {
  if (!layer) return;
  Halt();
  Show(layer->banzhengyanyingRight, false);
  Show(layer->banzhengyanyingLeft, false);
  Show(layer->zhengdayanyingRight, false);
  Show(layer->zhengdayanyingLeft, false);
  Show(layer->biyanyingRight, false);
  Show(layer->biyanyingLeft, false);
  eyeIndex_ = 0;
  StoreVariant(SaveKeys::Part::yanying, index);
  Rebind();
  FocusOnLayer(NodeOf(layer->biyanyingRight), 1, eng::WhileAlive(this, [this] {
                 CloseEye();
                 SetPaintOnRight();
                 MoveIn();
               }));
}

void YanYingTool::SetPaintOnRight() {
  Show(layer->biyanyingLeft, false);
  Show(layer->biyanyingRight, true);
  targetLayer = layer->biyanyingRight;
  LoadDotLineRect(NodeOf(targetLayer));
  PreparePaint(targetLayer);
}

void YanYingTool::MoveIn() {
  node()->SetPosition(startPos);
  auto seq = NewChain();
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    isReady = true;
    if (eng::Node* base = LevelBase()) eng::Log("eye shadow ready at zoom ", base->localScale().x);
  }));
}

void YanYingTool::OnCovered() {
  if (eyeIndex_ != 0) {
    FinishPainting();
    return;
  }
  UnmaskSide(targetLayer);
  SwitchToLeftEye();
  eyeIndex_ = 1;
}

void YanYingTool::SwitchToLeftEye() {
  Show(layer->biyanyingRight, false);
  FocusOnLayer(NodeOf(layer->biyanyingLeft), 1);
  auto seq = NewChain();
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    OpenUpEye();
    Show(layer->zhengdayanyingRight, true);
    Show(layer->zhengdayanyingLeft, false);
    MoveOut();
  }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    CloseEye();
    Show(layer->biyanyingRight, true);
    targetLayer = layer->biyanyingLeft;
    LoadDotLineRect(NodeOf(targetLayer));
    PreparePaint(targetLayer);
    MoveIn();
  }));
}

void YanYingTool::FinishPainting() {
  isReady = false;
  auto seq = NewChain();
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    ShowBottomBar();
    SetYanYingFinished(true);
    OpenUpEye();
    FocusReset(1);
    FinishTool();
    world().Destroy(node());
  }));
}

// ---- eyebrow pencil -----------------------------------------------------------------------------

void HuaMeiTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  node()->SetPosition(startPos);
  PathList variants = host.Description().huameiRight;
  host.ResetCamera(kEyeZoom,
                   eng::WhileAlive(this,
                                   [this, variants] {
                                     OpenVariantPanel(
                                         variants, "huameiRight",
                                         eng::WhileAlive(this, &HuaMeiTool::OnSelectCallback));
                                     HideBottomBar();
                                   }),
                   1, {0, 0, 0});
}

void HuaMeiTool::OnSelectCallback(int i) {
  if (!layer) return;
  eng::tw::Kill(node());
  isReady = false;
  StopSound();
  Show(layer->huameiRight, false);
  Show(layer->huameiLeft, false);
  ClearDotLineRect();
  auto seq = eng::tw::NewSequence(world());
  seq.SetTarget(node());
  seq.AppendCallback(eng::WhileAlive(this, [this, i] {
    index_ = i;
    StoreVariant(SaveKeys::Part::huameiRight, i);
    Rebind();
    if (FinishCount == 1) ResetSide();
  }));
  seq.AppendInterval(0.5);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    PreparePaint(layer->huameiRight);
    Show(layer->huameiRight, true);
    if (eng::Node* parent = ToolParent()) node()->SetParent(parent, true);
    MoveIn();
  }));
}

void HuaMeiTool::ResetSide() {
  FinishCount = 0;
  ClearDotLineRect();
}

void HuaMeiTool::MoveIn() {
  node()->SetPosition(startPos);
  auto seq = eng::tw::NewSequence(world());
  seq.SetTarget(node());
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    const TargetLayer::Layer& brow = FinishCount == 0 ? layer->huameiRight : layer->huameiLeft;
    FocusOnLayer(NodeOf(brow), 1, {}, true);
  }));
  seq.AppendInterval(1);
  seq.Append(eng::tw::Move(node(), endPos, 0.5));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    StartEyesFollowing(node());
    isReady = true;
  }));
}

void HuaMeiTool::OnGrab() {
  Play("action1", true);
}

void HuaMeiTool::OnStroke() {
  PlaySound(sound);
}

void HuaMeiTool::OnLift() {
  StopSound();
  Play("idle", true);
}

void HuaMeiTool::OnCovered() {
  if (FinishCount == 0) UnmaskSide(layer->huameiRight);
  MoveOut();
  if (FinishCount == 1) {
    ShowBottomBar();
    FocusReset(1);
    FinishTool();
    StopEyesFollowing();
  }
}

void HuaMeiTool::MoveOut() {
  ClearDotLineRect();
  StopEyesFollowing();
  isReady = false;
  auto seq = eng::tw::NewSequence(world());
  seq.SetTarget(node());
  seq.Append(eng::tw::Move(node(), startPos, 1));
  if (FinishCount == 0) seq.AppendCallback(eng::WhileAlive(this, &HuaMeiTool::Connect));
}

void HuaMeiTool::Connect() {
  FinishCount += 1;
  StoreVariant(SaveKeys::Part::huameiLeft, index_);
  Rebind();
  PreparePaint(layer->huameiLeft);
  Show(layer->huameiLeft, true);
  MoveIn();
}

}  // namespace bb
