/*
 * Moves tools that the player drags to a spot on the face and that then do the work by themselves.
 * The shared Update only drags; a trigger contact starts the tool's Attach, which clears isReady,
 * glides the tool into place and runs animation and layer changes as one chain. Work is handed
 * from tool to tool: the tweezers start the lower-lash brush for each eye and wait for its call
 * back, and the highlighter pen destroys itself and starts the sponge, which reports to the host.
 * The flags attaching_ and takenOver keep a second touch from starting the chain twice.
 */
#include "game/makeup/tools/AttachTools.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/common/ResMgr.h"
#include "game/common/SaveKeys.h"
#include "game/services/AudioManager.h"
#include "game/services/Vibration.h"

namespace bb {

ENG_REGISTER(AttachTool) {
  t.Base<ToolBase>();
}
ENG_REGISTER(LashTweezersTool) {
  t.Base<AttachTool>()
      .Field("lowerLashBrush", &LashTweezersTool::lowerLashBrush)
      .Field("sound", &LashTweezersTool::sound);
}
ENG_REGISTER(LowerLashBrushTool) {
  t.Base<AttachTool>()
      .Field("animStartPos", &LowerLashBrushTool::animStartPos)
      .Field("sound", &LowerLashBrushTool::sound);
}
ENG_REGISTER(HighlighterTool) {
  t.Base<AttachTool>()
      .Field("blendingSponge", &HighlighterTool::blendingSponge)
      .Field("animStartPos", &HighlighterTool::animStartPos)
      .Field("sound", &HighlighterTool::sound);
}
ENG_REGISTER(BlendingSpongeTool) {
  t.Base<AttachTool>().Field("sound", &BlendingSpongeTool::sound);
}
ENG_REGISTER(CommonAnimTool) {
  t.Base<AttachTool>()
      .Field("onEndReceiver", &CommonAnimTool::onEndReceiver)
      .Field("animStartPos", &CommonAnimTool::animStartPos);
}

namespace {

// The zoom of the nose tools.
constexpr float kAttachNoseZoom = 1.3f;

eng::Node* AttachLayerNode(const TargetLayer::Layer& l) {
  return l ? l->node() : nullptr;
}

// The height in pixels of the layer sprite's rectangle; 0 without one.
float SpriteHeight(const TargetLayer::Layer& l) {
  return l && l->sprite ? l->sprite->rect.h : 0;
}

}  // namespace

// ---- shared -------------------------------------------------------------------------------------

void AttachTool::Update() {
  // The hooks NeedsToolInput, TestsOverUI and KeepsInView let a tool opt out of the input switch,
  // the button test and the limit on its position. isReady has no opt-out.
  if (!isReady || (NeedsToolInput() && !ToolInputEnabled())) return;
  if (Pressed() && !(TestsOverUI() && OverUI())) {
    eng::Vec3 p = PointerWorld(), pos = node()->position();
    offset = {p.x - pos.x, p.y - pos.y};
    isDragging = true;
  }
  if (Held() && isDragging) {
    eng::Vec3 p = PointerWorld();
    node()->SetPosition({p.x - offset.x, p.y - offset.y, 0});
    if (KeepsInView()) DragAreaControl();
    OnHeld();
  }
  if (Released() && isDragging) {
    isDragging = false;
    Play("idle", true);
  }
}

eng::Sequence AttachTool::NewChain() {
  auto seq = eng::tw::NewSequence(world());
  // Ties the whole chain to the node, so that tw::Kill(node()) ends its waits and callbacks along
  // with the moves.
  seq.SetTarget(node());
  return seq;
}

eng::Sequence AttachTool::MoveInChain() {
  node()->SetPosition(startPos);
  auto seq = NewChain();
  seq.Append(eng::tw::Move(node(), endPos, 1));
  return seq;
}

// Both callbacks follow each other with no wait between, so the tool is ready as "open" begins,
// not when it ends.
void AttachTool::PlayOpenThenReady(eng::Sequence& seq) {
  seq.AppendCallback(eng::WhileAlive(this, [this] { Play("open", false); }));
  seq.AppendCallback(eng::WhileAlive(this, [this] { isReady = true; }));
}

void AttachTool::MoveIn() {
  isReady = false;
  auto seq = MoveInChain();
  PlayOpenThenReady(seq);
}

eng::Sequence AttachTool::GlideChain(eng::Vec3 workPlace) {
  // With isReady off Update ignores the pointer, so a finger still down cannot pull the tool away
  // during the 0.5 s glide.
  isReady = false;
  auto seq = NewChain();
  seq.Append(eng::tw::Move(node(), workPlace, 0.5));
  return seq;
}

// Lets one contact through. A touch before the tool is ready returns early without using up
// takenOver; the first one while ready sets it and gets true, and later ones get false.
bool AttachTool::TakeOver() {
  if (!isReady) return false;
  isDragging = false;
  if (takenOver) return false;
  takenOver = true;
  return true;
}

// Makes a layer touchable. A box already on the node keeps its size and offset; a new one takes
// them from the sprite's local bounds, or keeps the collider's defaults when there is no sprite.
// It ends enabled in both cases.
eng::BoxCollider2D* AttachTool::GiveBox(const TargetLayer::Layer& l) {
  if (!l) return nullptr;
  eng::Node* n = l->node();
  auto* box = n->GetComponent<eng::BoxCollider2D>();
  if (!box) {
    box = n->AddComponent<eng::BoxCollider2D>();
    if (l->sprite) {
      eng::Rect b = l->sprite->localBounds();
      box->SetSize({b.w, b.h});
      box->SetOffset(b.Center());
    }
  }
  box->SetEnabled(true);
  return box;
}

void AttachTool::DestroyBox2D(const TargetLayer::Layer& l) {
  if (!l) return;
  if (auto* box = l->node()->GetComponent<eng::BoxCollider2D>()) l->world().Destroy(box);
}

// Switches the renderer alone. The node and its box stay active, so a layer can wait unseen and
// still be touched by the tool.
void AttachTool::SetDrawing(const TargetLayer::Layer& l, bool on) {
  if (l) l->SetEnabled(on);
}

void AttachTool::PlayAudio(const std::shared_ptr<eng::AudioClip>& clip) {
  if (auto* a = AudioManager::Instance()) a->PlaySound(clip);
}

void AttachTool::StopAudio() {
  if (auto* a = AudioManager::Instance()) a->StopSound();
}

float AttachTool::AnimDuration(const char* name) const {
  return toolAnimation ? toolAnimation->AnimationDuration(name) : 0;
}

// ---- false-lash tweezers ------------------------------------------------------------------------

void LashTweezersTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  node()->SetPosition(startPos);
  PathList variants = host.Description().falseLashes.lowerRight;
  host.ResetCamera(
      kEyeZoom,
      eng::WhileAlive(this,
                      [this, variants] {
                        OpenVariantPanel(
                            variants, "JiaJieMao",
                            eng::WhileAlive(this, &LashTweezersTool::OnSelectCallback));
                        HideBottomBar();
                      }),
      1, {0, 0, 0});
}

void LashTweezersTool::OnSelectCallback(int index) {
  if (!layer) return;
  // Undoes whatever the earlier choice had started, which may be halfway through an attach: moves
  // and sound routine stopped, flags cleared, lash layers hidden and their boxes removed. This
  // comes before Rebind, while layer still has the earlier binding.
  eng::tw::Kill(node());
  StopAllRoutines();
  attaching_ = false;
  isDragging = false;
  for (auto* l :
       {&layer->upperLashHalfOpenRight, &layer->upperLashHalfOpenLeft, &layer->upperLashOpenRight,
        &layer->upperLashOpenLeft, &layer->lowerLashRight, &layer->lowerLashLeft})
    Show(*l, false);
  for (auto* l : {&layer->upperLashHalfOpenRight, &layer->upperLashHalfOpenLeft,
                  &layer->lowerLashRight, &layer->lowerLashLeft})
    DestroyBox2D(*l);
  eyeIndex_ = 0;
  ShowTool(false);
  StoreVariant(SaveKeys::Part::falseLashes, index);
  Rebind();
  SetFalseLashesFinished(false);
  if (lowerLashBrush) {
    // A brush already at work on the earlier choice stops where it is.
    eng::tw::Kill(lowerLashBrush.get());
    if (eng::Node* parent = ToolParent()) lowerLashBrush->SetParent(parent, true);
    lowerLashBrush->SetActive(false);
  }
  FocusOnLayer(AttachLayerNode(layer->halfOpenLidRight), 1, {}, true);
  HalfOpenUpEye();
  SetPaintOn(0);
  MoveIn();
}

// Eye 0 is the right one, 1 the left. The lash is shown with its renderer off, so it can be
// touched but is seen only when Attach turns drawing on.
void LashTweezersTool::SetPaintOn(int eye) {
  targetLayer = eye == 0 ? layer->upperLashHalfOpenRight : layer->upperLashHalfOpenLeft;
  GiveBox(targetLayer);
  Show(targetLayer, true);
  SetDrawing(targetLayer, false);
  // The choice has already brought the right eye into view.
  if (eye == 1) FocusOnLayer(AttachLayerNode(layer->halfOpenLidLeft), 1, {}, true);
  animStartPos = {0, -4, 0};  // below the focused eye, where the tip reaches the lash line
  eyeIndex_ = eye;
}

// Sprite, box and isReady change together, so hidden tweezers neither touch a lash nor follow the
// pointer.
void LashTweezersTool::ShowTool(bool isShow) {
  if (auto* sprite = node()->GetComponent<eng::SpriteRenderer>()) sprite->SetEnabled(isShow);
  if (auto* box = node()->GetComponent<eng::BoxCollider2D>()) box->SetEnabled(isShow);
  isReady = isShow;
}

void LashTweezersTool::MoveIn() {
  // ShowTool sets isReady to true, so it must come before the base MoveIn, which clears it again
  // until the tool has arrived.
  ShowTool(true);
  AttachTool::MoveIn();
}

void LashTweezersTool::OnTriggerEnter2D(eng::Collider2D*) {
  // Input is off while it works: a touch during the glide does not start a second attach.
  if (attaching_ || !isReady) return;
  isDragging = false;
  Attach();
}

// With an "action1" of t = 1 s the tool glides for 0.5 s, works for 1.3 s and shows the lash at
// 1.8 s. The lash's box is destroyed then, and the lower-lash brush takes over.
void LashTweezersTool::Attach() {
  attaching_ = true;
  PlayAudio(sound);
  float t = AnimDuration("action1");
  auto seq = GlideChain(animStartPos);
  seq.AppendCallback(eng::WhileAlive(this, [this, t] {
    Play("action1", true);
    StartRoutine(PlaySound(t * 1.3f));
  }));
  seq.AppendInterval(t * 1.3f);
  seq.AppendCallback([] { Vibration::VibrateOnce(); });
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    Play("idle", true);
    ShowTool(false);
    SetDrawing(targetLayer, true);
    DestroyBox2D(targetLayer);
    attaching_ = false;
    InitLowerLashBrush(eyeIndex_ == 0);
  }));
}

eng::Routine LashTweezersTool::PlaySound(float duration) {
  // Repeats the clip for about duration seconds: 1.3 gives plays at 0, 0.264, 0.528, 0.792 and
  // 1.056, five in all, as 1.32 is past the end.
  for (float timer = 0; timer < duration; timer += 0.264f) {
    PlayAudio(sound);
    co_await eng::Wait(0.264);
  }
}

void LashTweezersTool::InitLowerLashBrush(bool isRight) {
  if (!lowerLashBrush) {
    eng::LogWarning("JiaJieMao: no lower-lash brush in the template");
    OnFinishLowerLashBrush();
    return;
  }
  lowerLashBrush->SetActive(true);
  if (auto* brush = lowerLashBrush->GetComponent<LowerLashBrushTool>(); brush && host())
    brush->InitTool(*host(), {std::any(isRight), std::any(eng::Ref<eng::Node>(node()))});
}

void LashTweezersTool::OnFinishLowerLashBrush() {
  // Called once per eye. After eye 0 the tweezers come back for the left one; after eye 1 the eyes
  // open, the view resets and the host is told.
  int done = eyeIndex_;
  eyeIndex_ += 1;
  if (done == 0) {
    ShowTool(true);
    SetPaintOn(1);
    MoveIn();
    return;
  }
  SetFalseLashesFinished(true);
  ShowTool(false);
  OpenUpEye();
  ShowBottomBar();
  FocusReset(1);
  if (ToolHost* h = host()) h->OnFinishTool();
}

// ---- lower-lash brush ---------------------------------------------------------------------------

void LowerLashBrushTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, {});
  if (!layer) return;
  // A missing entry or one of another type leaves the default: the pointer form of any_cast gives
  // null instead of throwing. So the side falls back to right and the receiver stays as it was.
  bool isRight = true;
  if (!info.empty())
    if (auto* b = std::any_cast<bool>(&info[0])) isRight = *b;
  if (info.size() > 1)
    if (auto* r = std::any_cast<eng::Ref<eng::Node>>(&info[1])) onEndReceiver = *r;
  targetLayer = isRight ? layer->lowerLashRight : layer->lowerLashLeft;
  attaching_ = false;
  isDragging = false;
  if (targetLayer) {
    // One unit left of the lash and one above: a lash at (2, 3) gives a work place of (1, 4).
    animStartPos = targetLayer->node()->position() + eng::Vec3{-1, 1, 0};
    Show(targetLayer, true);
    GiveBox(targetLayer);
    SetDrawing(targetLayer, false);
  }
  MoveIn();
}

void LowerLashBrushTool::OnTriggerEnter2D(eng::Collider2D* other) {
  // Only the lash line it brushes: the upper lash or the face around do not count.
  if (attaching_ || !targetLayer || !other) return;
  if (other->node()->name() != targetLayer->node()->name()) return;
  isDragging = false;
  Attach();
}

void LowerLashBrushTool::Attach() {
  attaching_ = true;
  PlayAudio(sound);
  float t = AnimDuration("action1");
  auto seq = GlideChain(animStartPos);
  seq.AppendCallback(eng::WhileAlive(this, [this] { Play("action1", false); }));
  seq.AppendInterval(t);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    Vibration::VibrateOnce();
    Play("open", true);
    SetDrawing(targetLayer, true);
    DestroyBox2D(targetLayer);
    // The brush is put away and its flag cleared before the tweezers are told, since that call
    // moves on to the next eye or ends the tool.
    node()->SetActive(false);
    attaching_ = false;
    if (onEndReceiver)
      if (auto* tweezers = onEndReceiver->GetComponent<LashTweezersTool>())
        tweezers->OnFinishLowerLashBrush();
  }));
  StartRoutine(PlaySound(t));
}

eng::Routine LowerLashBrushTool::PlaySound(float duration) {
  for (float timer = 0; timer < duration; timer += 0.05f) {
    PlayAudio(sound);
    co_await eng::Wait(0.05);
  }
}

// ---- highlighter pen ----------------------------------------------------------------------------

void HighlighterTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  HideBottomBar();
  const PathList& variants = host.Description().noseHighlight;
  int n = variants ? static_cast<int>(variants->size()) : 0;
  // With no list or a single shade there is nothing to pick, so index 0 is applied at once without
  // the panel.
  if (n < 2) {
    OnSelectCallback(0);
    return;
  }
  OpenVariantPanel(variants, "BiZiGaoGuang",
                   eng::WhileAlive(this, &HighlighterTool::OnSelectCallback));
}

void HighlighterTool::OnSelectCallback(int index) {
  if (!layer) return;
  if (takenOver) return;  // the pen is at work: the choice is made
  eng::tw::Kill(node());
  isDragging = false;
  Show(layer->noseHighlight, false);  // the shade chosen before, if any
  StoreVariant(SaveKeys::Part::noseHighlight, index);
  Rebind();
  targetLayer = layer->noseHighlight;
  GiveBox(targetLayer);
  FocusOnLayer(AttachLayerNode(targetLayer), 1, {}, true);
  FocusResize(kAttachNoseZoom, 1);
  if (blendingSponge) {
    // The pen destroys its own node at the end of MoveOut; a sponge left beneath it would go too,
    // so it is moved to the tool parent and waits inactive.
    blendingSponge->SetActive(false);
    if (eng::Node* parent = ToolParent()) blendingSponge->SetParent(parent, true);
  }
  Show(targetLayer, true);
  SetDrawing(targetLayer, false);
  MoveIn();
}

void HighlighterTool::OnTriggerEnter2D(eng::Collider2D*) {
  if (TakeOver()) Attach();
}

void HighlighterTool::Attach() {
  eng::Vec3 at = targetLayer ? targetLayer->node()->position() : eng::Vec3{};
  // Takes 100 sprite pixels as one unit, so height / 200 is half the height. For a layer at (0, 1)
  // with a sprite 200 pixels high the pen works at (0.8, 1 + 1 - 4) = (0.8, -2).
  animStartPos = {at.x + 0.8f, at.y + SpriteHeight(targetLayer) / 200 - 4, 0};
  PlayAudio(sound);
  float t = AnimDuration("action1");
  auto seq = GlideChain(animStartPos);
  seq.AppendCallback(eng::WhileAlive(this, [this] { Play("action1", false); }));
  seq.AppendInterval(t);
  seq.AppendCallback(eng::WhileAlive(this, [this] { Play("action2", true); }));
  MoveOut(seq);
}

void HighlighterTool::MoveOut(eng::Sequence& seq) {
  seq.Append(eng::tw::Move(node(), startPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    StopAudio();
    // The lines after it still use this object and its host, so the destruction must not take
    // effect within this callback.
    world().Destroy(node());
    if (!blendingSponge) {
      eng::LogWarning("BiZiGaoGuang: no sponge in the template");
      return;
    }
    blendingSponge->SetActive(true);
    if (auto* sponge = blendingSponge->GetComponent<BlendingSpongeTool>(); sponge && host())
      sponge->InitTool(*host(), {});
  }));
}

// ---- blending sponge ----------------------------------------------------------------------------

void BlendingSpongeTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  drawable = eng::Ref<PaintCanvas>(node()->GetComponent<PaintCanvas>());
  targetLayer = layer->noseHighlight;
  if (drawable && targetLayer) drawable->InitPaint(targetLayer.get());
  // The pen left the renderer off; it goes on only after InitPaint has prepared the layer for the
  // sweep.
  SetDrawing(targetLayer, true);
  MoveIn();
}

void BlendingSpongeTool::OnTriggerEnter2D(eng::Collider2D*) {
  if (TakeOver()) Attach();
}

void BlendingSpongeTool::Attach() {
  eng::Vec3 at = targetLayer ? targetLayer->node()->position() : eng::Vec3{};
  animStartPos = {at.x, at.y + SpriteHeight(targetLayer) / 200 - 2, 0};
  PlayAudio(sound);
  float t = AnimDuration("action1");
  auto seq = GlideChain(animStartPos);
  seq.AppendCallback(eng::WhileAlive(this, [this, t] {
    Play("action1", false);
    StartRoutine(PaintingRoutine(t));
    StartRoutine(Vibration::VibrateAuto(t * 0.5f));
  }));
  seq.AppendInterval(t);
  seq.AppendCallback(eng::WhileAlive(this, [this] { Play("action2", true); }));
  MoveOut(seq);
}

eng::Routine BlendingSpongeTool::PaintingRoutine(float duration) {
  // A zero duration would divide by zero in the speed below.
  if (!targetLayer || duration <= 0) co_return;
  sweeping_ = true;
  float h = SpriteHeight(targetLayer);
  eng::Vec3 at = targetLayer->node()->position();
  float x = at.x, y = at.y + h / 200, yEnd = at.y - h / 200;
  // For a 200-pixel sprite with its node at y = 1 the sweep goes from 2 to 0; with a duration of
  // 0.5 s the speed is 4 units a second, whatever the frame rate. A height of 0 makes both ends
  // equal and the loop does not run.
  float speed = (h / 100) / duration;
  // From the top edge to the bottom edge, the stamp's corner 1.5 units left of the centre.
  while (yEnd < y) {
    y -= world().deltaTime() * speed;
    // The stamp's corner 1.5 units left of the line down the middle.
    if (drawable) drawable->PaintAt({x - 1.5f, y, 0});
    co_await eng::NextFrame();
  }
  sweeping_ = false;
}

void BlendingSpongeTool::MoveOut(eng::Sequence& seq) {
  seq.Append(eng::tw::Move(node(), startPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    if (targetLayer) targetLayer->SetSharedMaterial(ResMgr::Default());
    DestroyBox2D(targetLayer);
    if (ToolHost* h = host()) h->OnFinishTool();
    world().Destroy(node());
    StopAudio();
    ShowBottomBar();
    FocusReset(1);
  }));
}

// ---- story attach tool --------------------------------------------------------------------------

void CommonAnimTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  // Started by a story level, not by the makeup flow: no face layers to bind.
  AdoptHost(host);
  // Both values may come as a Ref or as a plain node pointer; a type that does not match is
  // ignored.
  eng::Node* target = nullptr;
  if (!info.empty()) {
    if (auto* r = std::any_cast<eng::Ref<eng::Node>>(&info[0])) target = r->get();
    if (auto* n = std::any_cast<eng::Node*>(&info[0])) target = *n;
  }
  if (info.size() > 1) {
    if (auto* r = std::any_cast<eng::Ref<eng::Node>>(&info[1])) onEndReceiver = *r;
    if (auto* n = std::any_cast<eng::Node*>(&info[1])) onEndReceiver = eng::Ref<eng::Node>(*n);
  }
  // A target without a SpriteRenderer gives an empty layer, and then OnTriggerEnter2D does not
  // start the attach.
  targetLayer = TargetLayer::Layer(target ? target->GetComponent<eng::SpriteRenderer>() : nullptr);
  toolAnimation = eng::Ref<eng::Skeleton>(node()->GetComponent<eng::Skeleton>());
  drawable = eng::Ref<PaintCanvas>(node()->GetComponent<PaintCanvas>());
  if (drawable && targetLayer) drawable->InitPaint(targetLayer.get());
  Show(targetLayer, true);
  MoveIn();
}

void CommonAnimTool::OnHeld() {
  if (!drawable) return;
  eng::Vec3 p = PointerWorld(), toTip = drawable->brushOffset;
  drawable->PaintAt({p.x + toTip.x, p.y + toTip.y, 0});
}

void CommonAnimTool::OnTriggerEnter2D(eng::Collider2D* other) {
  if (attaching_ || !targetLayer || !other) return;
  if (other->node()->name() != targetLayer->node()->name()) return;
  isDragging = false;
  Attach();
}

void CommonAnimTool::Attach() {
  attaching_ = true;
  float t = AnimDuration("action1");
  auto seq = GlideChain(animStartPos);
  seq.AppendCallback(eng::WhileAlive(this, [this] { Play("action1", false); }));
  seq.AppendInterval(t);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    Play("action2", true);
    // The receiver hears of it as the exit starts; this tool does not call the host itself.
    if (onEndReceiver) onEndReceiver->SendMessage("OnRight");
  }));
  MoveOut(seq);
}

void CommonAnimTool::MoveOut(eng::Sequence& seq) {
  seq.Append(eng::tw::Move(node(), startPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] { world().Destroy(node()); }));
}

}  // namespace bb
