#include "game/makeup/tools/ContactTools.h"

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/tools/ToolSupport.h"
#include "game/services/VibrateTest.h"

namespace bb {

ENG_REGISTER(MeiTongTool) {
  t.Base<ToolBase>()
      .Field("CameraOtho", &MeiTongTool::CameraOtho)
      .Field("sound", &MeiTongTool::sound);
}
ENG_REGISTER(XiuMeiBlade) {
  t.Base<ToolBase>().Field("sound", &XiuMeiBlade::sound);
}
ENG_REGISTER(XiuMeiTool) {
  t.Base<XiuMeiBlade>().Field("XiuMeiDaoZuo", &XiuMeiTool::XiuMeiDaoZuo);
}
ENG_REGISTER(XiuMeiDaoZuo) {
  t.Base<XiuMeiBlade>();
}
ENG_REGISTER(ShouLianQiTool) {
  t.Base<ToolBase>()
      .Field("sound", &ShouLianQiTool::sound)
      .Field("targetScale", &ShouLianQiTool::targetScale);
}

namespace {

eng::Node* LayerNode(const TargetLayer::Layer& l) {
  return l ? l->node() : nullptr;
}

eng::Vec3 LayerPosition(const TargetLayer::Layer& l) {
  return l ? l->node()->position() : eng::Vec3{};
}

// Follows the pointer at the offset taken at the press, z unchanged, kept in view.
void FollowPointer(ToolBase& tool, eng::Vec3 pointer, eng::Vec3 dragOffset) {
  eng::Node* n = tool.node();
  n->SetPosition({pointer.x + dragOffset.x, pointer.y + dragOffset.y, n->position().z});
  tool.DragAreaControl();
}

}  // namespace

// ---- contact-lens tweezers --------------------------------------------------------------------

void MeiTongTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  Carry(false);
  OpenUpEye();
  tools::FitCircle(LayerNode(layer->yanQiuRight));
  tools::FitCircle(LayerNode(layer->yanQiuLeft));
  OpenVariantPanel(host.Description().yanbu.meitongRight, "meitongRight",
                   eng::WhileAlive(this, &MeiTongTool::OnSelectCallback));
}

void MeiTongTool::Start() {
  PrepareCase();
}

void MeiTongTool::PrepareCase() {
  if (casePrepared_ || !layer) return;
  casePrepared_ = true;
  if (layer->yanQiuRight) {
    Originalsprite = layer->yanQiuRight->sprite;
    rightEyeRest_ = layer->yanQiuRight->node()->localPosition();
  }
  if (node()->childCount() == 0) return;
  eng::Node* box = node()->child(0);
  MeiTongBox = eng::Ref<eng::Skeleton>(box->GetComponent<eng::Skeleton>());
  // The case sits on the face's level base, below the eye being worked on, and goes with the
  // view as it moves from one eye to the other.
  if (eng::Node* base = LevelBase()) {
    box->SetParent(base, false);
    box->SetLocalScale({0.75f, 0.75f, 0.75f});
    box->SetLocalPosition({-0.7f, -4.6f, 0});
  }
}

eng::SpriteRenderer* MeiTongTool::Lens() const {
  return node()->GetComponent<eng::SpriteRenderer>();
}

void MeiTongTool::Carry(bool shown) {
  if (eng::SpriteRenderer* lens = Lens()) lens->SetEnabled(shown);
  if (eng::Node* tweezers = node()->FindChild("Tweezers")) tweezers->SetActive(shown);
}

void MeiTongTool::OnSelectCallback(int index) {
  if (!layer || !host()) return;
  PrepareCase();
  Carry(false);
  Show(layer->meitongLeft, false);
  Show(layer->meitongRight, false);
  eng::tw::Kill(node());
  isReady = false;
  node()->SetPosition(startPos);
  ClearDotLineRect();
  eng::Prefs& prefs = world().prefs();
  prefs.SetInt(SaveKeys::Variant(host()->CharacterName(), SaveKeys::Part::meitongRight), index);
  prefs.SetInt(SaveKeys::Variant(host()->CharacterName(), SaveKeys::Part::meitongLeft), index);
  prefs.Save();
  Rebind();
  HideBottomBar();
  if (eng::Node* parent = ToolParent()) node()->SetParent(parent, true);
  if (Lens() && layer->meitongRight) Lens()->sprite = layer->meitongRight->sprite;
  if (FinishCounter == 1) ResetSide();
  MoveIn();
}

void MeiTongTool::ResetSide() {
  FinishCounter = 0;
  Collided = false;
  ++generation_;
  if (!layer->yanQiuRight) return;
  layer->yanQiuRight->sprite = Originalsprite;
  eng::Node* eye = layer->yanQiuRight->node();
  eye->SetLocalScale({1, 1, 1});
  eye->SetLocalPosition(rightEyeRest_);
  tools::EnableCollider(eye, true);
}

void MeiTongTool::MoveIn() {
  node()->SetPosition(startPos);
  int gen = generation_;
  auto alive = [this, gen](auto fn) {
    return eng::WhileAlive(this, [this, gen, fn] {
      if (gen == generation_) fn();
    });
  };
  eng::Node* base = LevelBase();
  bool zoomed = base && base->localScale().x == kEyeZoom;
  auto seq = eng::tw::NewSequence(world());
  seq.AppendCallback(alive([this] {
    if (MeiTongBox && MeiTongBox->HasAnimation("open")) MeiTongBox->SetAnimation(0, "open", false);
    FocusResize(kEyeZoom, 1);
  }));
  if (!zoomed) seq.AppendInterval(1);
  seq.AppendCallback(alive([this] {
    if (layer->yanBaiRight) FocusOnLayer(layer->yanBaiRight->node(), 1, {}, true);
  }));
  seq.AppendInterval(1);
  seq.AppendCallback(alive([this] {
    node()->SetLocalScale({2.2f, 2.2f, 2.2f});
    eng::tw::Move(node(), endPos, 1);
    Carry(true);
  }));
  seq.AppendCallback(alive([this] { isReady = true; }));
}

void MeiTongTool::Update() {
  if (!isReady || !ToolInputEnabled()) return;
  if (Pressed()) {
    isDragging = true;
    // The player's grab wins over the last stretch of the move-in.
    if (!Collided) eng::tw::Kill(node());
    DragOffset = node()->position() - PointerWorld();
  }
  if (Collided) return;
  if (Held() && isDragging) FollowPointer(*this, PointerWorld(), DragOffset);
  if (Released()) isDragging = false;
}

void MeiTongTool::OnTriggerEnter2D(eng::Collider2D* other) {
  // One lens at a time, and only while one is carried.
  if (!isReady || Collided || !other || FinishCounter >= 2) return;
  ++FinishCounter;
  collider = eng::Ref<eng::Node>(other->node());
  Collided = true;
  Finish();
  tools::PlaySoundOnce(sound);
}

void MeiTongTool::Finish() {
  // The eye that takes this lens is done with; the other one stays open for the next lens, so
  // the left eye can always take the second lens however the first one was dropped.
  tools::EnableCollider(LayerNode(FinishCounter == 1 ? layer->yanQiuRight : layer->yanQiuLeft),
                        false);
  eng::tw::Kill(node());
  int gen = generation_;
  auto alive = [this, gen](auto fn) {
    return eng::WhileAlive(this, [this, gen, fn] {
      if (gen == generation_) fn();
    });
  };
  auto seq = eng::tw::NewSequence(world());
  if (FinishCounter == 1) {
    // The first lens always goes onto the right eye, whichever eyeball was touched.
    seq.Append(eng::tw::Move(node(), LayerPosition(layer->meitongRight), 0.4));
    seq.Append(eng::tw::Scale(node(), 1.8f, 0.8));
    seq.AppendCallback(alive([this] {
      if (layer->yanQiuRight && layer->meitongRight) {
        layer->yanQiuRight->node()->SetPosition(LayerPosition(layer->meitongRight));
        layer->yanQiuRight->sprite = layer->meitongRight->sprite;
      }
      HalfOpenUpEye();
      node()->SetPosition({-6.44f, -12.56f, 0});
      Carry(false);
      VibrateTest::VibrateOnce();
      node()->SetLocalScale({2.2f, 2.2f, 2.2f});
    }));
    seq.AppendCallback(alive([this] {
      if (layer->yanBaiLeft) FocusOnLayer(layer->yanBaiLeft->node(), 1, {}, true);
    }));
    seq.AppendInterval(1);
    seq.AppendCallback(alive([this] {
      OpenUpEye();
      if (MeiTongBox && MeiTongBox->HasAnimation("action1"))
        MeiTongBox->SetAnimation(0, "action1", false);
    }));
    seq.AppendInterval(0.5);
    seq.AppendCallback(alive([this] {
      if (Lens() && layer->meitongLeft) Lens()->sprite = layer->meitongLeft->sprite;
      Carry(true);
      eng::tw::Move(node(), eng::Vec3{-endPos.x, endPos.y, 0}, 1);
    }));
    seq.AppendInterval(1);
    seq.AppendCallback(alive([this] { Collided = false; }));
    return;
  }
  isReady = false;
  seq.Append(eng::tw::Move(node(), LayerPosition(layer->meitongLeft), 0.4));
  seq.Append(eng::tw::Scale(node(), 1.8f, 0.8));
  seq.AppendCallback(alive([this] {
    if (layer->yanQiuLeft && layer->meitongLeft) {
      layer->yanQiuLeft->node()->SetPosition(LayerPosition(layer->meitongLeft));
      layer->yanQiuLeft->sprite = layer->meitongLeft->sprite;
    }
    VibrateTest::VibrateOnce();
    node()->SetPosition({-10, -12.56f, 0});
    Carry(false);
    node()->SetLocalScale({2.2f, 2.2f, 2.2f});
  }));
  seq.AppendInterval(0.5);
  seq.AppendCallback(alive([this] {
    HalfOpenUpEye();
    ShowBottomBar();
    FocusReset(1);
    if (MeiTongBox) world().Destroy(MeiTongBox->node());
    if (ToolHost* h = host()) h->OnFinishTool();
  }));
}

// ---- brow trimmer -----------------------------------------------------------------------------

void XiuMeiBlade::Update() {
  if (!isReady || !ToolInputEnabled()) return;
  if (Pressed() && !OverUI()) {
    isDragging = true;
    DragOffset = node()->position() - PointerWorld();
  }
  if (Collided) {
    // Trimming: half speed, the trimmer's buzz, and it no longer follows the pointer.
    SetPlaybackSpeed(0.5f);
    tools::PlaySound(sound);
    return;
  }
  if (!Dragging) return;
  if (Held() && isDragging) FollowPointer(*this, PointerWorld(), DragOffset);
  if (Released()) isDragging = false;
}

void XiuMeiBlade::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!isReady || Collided || !other) return;
  Collided = true;
  Dragging = false;
  other->SetEnabled(false);
  float t = toolAnimation ? toolAnimation->AnimationDuration("action1") : 0.5f;
  eng::Ref<eng::Node> touched(other->node());
  auto seq = eng::tw::NewSequence(world());
  seq.AppendCallback(eng::WhileAlive(this, [this, touched] { MoveWhenCollided(touched.get()); }));
  seq.AppendInterval(0.2);
  seq.AppendCallback(eng::WhileAlive(this, [this, t] {
    StartRoutine(VibrateTest::VibrateAuto(t));
    Play("action1", false);
  }));
  seq.AppendInterval(2 * t);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    isReady = false;
    Finish();
    Collided = false;
  }));
}

void XiuMeiBlade::MoveWhenCollided(eng::Node* touched) {
  // The blade goes onto the stray hairs it touched; without them, onto the brow.
  eng::Vec3 at = touched ? touched->position() : LayerPosition(Brow());
  eng::Vec3 to = tools::ToolPosForTip(node(), at);
  eng::tw::Move(node(), eng::Vec3{to.x, to.y, 0}, 0.2).SetEase(eng::Ease::Linear);
}

TargetLayer::Layer XiuMeiTool::Brow() const {
  return layer ? layer->huameiRight : TargetLayer::Layer();
}

TargetLayer::Layer XiuMeiDaoZuo::Brow() const {
  return layer ? layer->huameiLeft : TargetLayer::Layer();
}

void XiuMeiTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  isDragging = false;
  HideBottomBar();
  if (XiuMeiDaoZuo) {
    XiuMeiDaoZuo->SetActive(false);
    if (eng::Node* parent = ToolParent()) XiuMeiDaoZuo->SetParent(parent, true);
  }
  for (size_t i = 0; i < 2 && i < layer->xiumei.size(); ++i)
    Show(layer->xiumei[i], true);
  if (!layer->xiumei.empty()) tools::FitBox(LayerNode(layer->xiumei[0]));
  MoveIn();
}

void XiuMeiTool::MoveIn() {
  node()->SetPosition(startPos);
  auto seq = eng::tw::NewSequence(world());
  seq.AppendCallback(eng::WhileAlive(this, [this] { FocusResize(kEyeZoom, 1); }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    if (layer->huameiRight) FocusOnLayer(layer->huameiRight->node(), 1, {}, true);
    Play("open", false);
    SetPlaybackSpeed(0);
  }));
  seq.AppendInterval(1);
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    isReady = true;
    SetPlaybackSpeed(1);
  }));
}

void XiuMeiTool::Finish() {
  tools::EnableCollider(node(), false);
  MoveOut();
  if (!layer->xiumei.empty()) Show(layer->xiumei[0], false);
}

void XiuMeiTool::MoveOut() {
  eng::tw::Move(node(), startPos, 1).OnComplete(eng::WhileAlive(this, [this] {
    if (XiuMeiDaoZuo) {
      XiuMeiDaoZuo->SetActive(true);
      if (auto* left = XiuMeiDaoZuo->GetComponent<bb::XiuMeiDaoZuo>(); left && host())
        left->InitTool(*host(), {});
    }
    world().Destroy(node());
  }));
}

void XiuMeiDaoZuo::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  isDragging = false;
  HideBottomBar();
  node()->SetLocalScale({1.5f, 1.5f, 1.5f});
  if (layer->xiumei.size() > 1) tools::FitBox(LayerNode(layer->xiumei[1]));
  MoveIn();
}

void XiuMeiDaoZuo::MoveIn() {
  node()->SetPosition(startPos);
  auto seq = eng::tw::NewSequence(world());
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    Play("open", false);
    SetPlaybackSpeed(0);
    if (layer->huameiLeft) FocusOnLayer(layer->huameiLeft->node(), 1, {}, true);
    FocusResize(kEyeZoom, 1);
  }));
  seq.AppendInterval(0.5);
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    isReady = true;
    SetPlaybackSpeed(1);
  }));
}

void XiuMeiDaoZuo::Finish() {
  ClearDotLineRect();
  ShowBottomBar();
  tools::EnableCollider(node(), false);
  if (layer->xiumei.size() > 1) Show(layer->xiumei[1], false);
  FocusReset(1);
  MoveOut();
}

void XiuMeiDaoZuo::MoveOut() {
  eng::tw::Move(node(), startPos, 1).OnComplete(eng::WhileAlive(this, [this] {
    world().Destroy(node());
    if (ToolHost* h = host()) h->OnFinishTool();
  }));
}

// ---- face roller ------------------------------------------------------------------------------

void ShouLianQiTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  ShowBottomBar();
  thisCollider = eng::Ref<eng::Collider2D>(node()->GetComponent<eng::BoxCollider2D>());
  Show(layer->weipanglian, true);
  targetCollider = eng::Ref<eng::Collider2D>(tools::FitBox(LayerNode(layer->weipanglian)));
  host.ResetCamera(1, eng::WhileAlive(this, [this] { MoveIn(); }), 1, {0, 0, 0});
}

void ShouLianQiTool::MoveIn() {
  auto seq = eng::tw::NewSequence(world());
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] { isReady = true; }));
}

void ShouLianQiTool::Update() {
  if (!isReady || !ToolInputEnabled()) return;
  eng::Vec3 p = PointerWorld();
  if (Pressed()) {
    eng::Vec3 pos = node()->position();
    offset = {p.x - pos.x, p.y - pos.y};
    isDragging = true;
  }
  if (Held() && isDragging) {
    node()->SetPosition({p.x - offset.x, p.y - offset.y, 0});
    TouchCallback();
  } else if (Released() && isDragging) {
    TouchCallback();
  }
}

void ShouLianQiTool::TouchCallback() {
  eng::Node* face = targetCollider ? targetCollider->node() : nullptr;
  if (!face || !thisCollider || !thisCollider->IsTouching(targetCollider.get())) {
    DragAreaControl();
    return;
  }
  isDragging = false;
  isReady = false;
  targetPos = face->position();
  auto seq = eng::tw::NewSequence(world());
  seq.Append(eng::tw::Move(node(), tools::ToolPosForTip(node(), targetPos), 0.5));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    tools::PlaySoundOnce(sound);
    VibrateTest::VibrateOnce();
    if (targetCollider) world().Destroy(targetCollider.get());
    Show(layer->weipanglian, false);
  }));
  seq.AppendInterval(0.5);
  eng::Node* self = node();
  auto* sprite = node()->GetComponentInChildren<eng::SpriteRenderer>();
  if (sprite) {
    seq.Append(eng::tw::Float(
        world(), sprite, [sprite] { return sprite->color.a; },
        [sprite](float a) { sprite->color.a = a; }, 0, 1));
  } else {
    seq.AppendInterval(1);
  }
  seq.AppendCallback(eng::WhileAlive(this, [this, self] {
    world().Destroy(self);
    if (ToolHost* h = host()) h->OnFinishTool();
  }));
}

}  // namespace bb
