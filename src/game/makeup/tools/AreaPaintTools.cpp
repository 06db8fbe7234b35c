/*
 * Lets the player rub a face layer with a tool until enough of it is covered. InitTool binds the
 * layers, prepares the canvas and sends the tool in; the blush brush and the lipstick leave the
 * last two until a shade is picked. Once isReady is true, the shared Update turns pointer input
 * into grabs, stamps and lifts, calling hooks the tools override. A release the canvas accepts
 * leads to OnCovered, which clears isReady and starts the tool's ending. Most endings report to
 * the host; the cream mask loads a strip instead, and dropping that on its target ends the step.
 */
#include "game/makeup/tools/AreaPaintTools.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/common/ResMgr.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/tools/EyeFollow.h"
#include "game/services/AudioManager.h"
#include "game/services/Vibration.h"

namespace bb {

ENG_REGISTER(AreaPaintTool) {
  t.Base<ToolBase>();
}
ENG_REGISTER(PowderPuffTool) {
  t.Base<AreaPaintTool>()
      .Field("powderCase", &PowderPuffTool::powderCase)
      .Field("animStartPos", &PowderPuffTool::animStartPos)
      .Field("sound", &PowderPuffTool::sound);
}
ENG_REGISTER(BlushTool) {
  t.Base<PowderPuffTool>().Field("blushCase", &BlushTool::blushCase);
}
ENG_REGISTER(FoamTool) {
  t.Base<AreaPaintTool>().Field("sound", &FoamTool::sound);
}
ENG_REGISTER(RazorTool) {
  t.Base<AreaPaintTool>().Field("sound", &RazorTool::sound);
}
ENG_REGISTER(ElectricRazorTool) {
  t.Base<AreaPaintTool>().Field("sound", &ElectricRazorTool::sound);
}
ENG_REGISTER(LipstickTool) {
  t.Base<AreaPaintTool>().Field("sounds", &LipstickTool::sounds);
}
ENG_REGISTER(CreamMaskTool) {
  t.Base<AreaPaintTool>()
      .Field("sound", &CreamMaskTool::sound)
      .Field("tutorial", &CreamMaskTool::tutorial);
}
ENG_REGISTER(PeelOffStripTool) {
  t.Field("targetCollider", &PeelOffStripTool::targetCollider)
      .Field("sound", &PeelOffStripTool::sound)
      .Field("hint", &PeelOffStripTool::hint);
}

namespace {

void PlayOn(const eng::Ref<eng::Skeleton>& s, const std::string& name, bool loop) {
  if (s && s->HasAnimation(name)) s->SetAnimation(0, name, loop);
}

// Shows the hint hand and plays its gesture from the start, looping.
void PlayHint(eng::Node* hint) {
  hint->SetActive(true);
  if (auto* hand = hint->GetComponent<eng::Skeleton>())
    if (hand->HasAnimation("animation1")) hand->SetAnimation(0, "animation1", true);
}

void GiveDefaultMaterial(const TargetLayer::Layer& l) {
  if (l) l->SetSharedMaterial(ResMgr::Default());
}

}  // namespace

// ---- shared -------------------------------------------------------------------------------------

void AreaPaintTool::PreparePaint(const TargetLayer::Layer& target) {
  drawable = eng::Ref<PaintCanvas>(node()->GetComponent<PaintCanvas>());
  if (!drawable) return;
  if (!target) {
    eng::LogWarning("tool '" + node()->name() + "': the layer to paint is not bound");
    return;
  }
  drawable->InitPaint(target.get());
  strokeClock_ = 0;
  ShowCoverage(0);
}

bool AreaPaintTool::CanvasWins() {
  if (!drawable) return false;
  if (drawable->JudgeWin()) return true;
  ShowCoverage(drawable->lastPercent());
  return false;
}

// Maps coverage to counter steps in proportion to finishPercent. With 10 steps, none before, and a
// finishPercent of 0.8: 0.4 gives 0.4 / 0.8 * 10 = 5, 0.6 gives 7.5 cut to 7, exactly 0.8 gives 10
// held to 9, and a value above 0.8 gives 10.
int AreaPaintTool::CoverageSteps(float p) const {
  const int steps = PaintSteps(), before = StepsBefore();
  // Written as !(p > 0) so that NaN lands here too, together with zero and negative values.
  if (!drawable || !(p > 0)) return before;
  if (p > drawable->finishPercent) return before + steps;
  // Below the threshold the counter stops one short of full: full means "lift to finish".
  int k = static_cast<int>(p / drawable->finishPercent * static_cast<float>(steps));
  // An override of PaintSteps() must return at least 1: with 0 the upper bound would be -1, below
  // the lower one, which std::clamp does not allow.
  return before + std::clamp(k, 0, steps - 1);
}

void AreaPaintTool::ShowCoverage(float p) {
  if (ToolHost* h = host()) h->SetStepCount(CoverageSteps(p));
}

void AreaPaintTool::MeasureWhileRubbing() {
  if (!drawable || !drawable->canPaint) return;
  // The clock counts stroke time across lifts: it is reset by a measurement or a new layer, not by
  // a release. Two strokes of 0.15 s therefore lead to one measurement during the second, when the
  // sum reaches 0.25 s.
  strokeClock_ += world().deltaTime();
  if (strokeClock_ < kMeasureInterval) return;
  strokeClock_ = 0;
  ShowCoverage(drawable->GetPaintPercent());
}

void AreaPaintTool::GrabAtOffset() {
  eng::Vec3 p = PointerWorld(), pos = node()->position();
  offset = {p.x - pos.x, p.y - pos.y};
}

void AreaPaintTool::GrabKeepingZ() {
  DragOffset = node()->position() - PointerWorld();
}

// The two offsets have opposite signs, so one is subtracted and the other added. With the tool at
// (1, 1) and the press at (3, 2), offset is (2, 1) and DragOffset is (-2, -1); moving the pointer
// to (4, 2) puts the tool at (2, 1) either way. Only z differs.
eng::Vec3 AreaPaintTool::Follow() {
  eng::Vec3 p = PointerWorld();
  eng::Vec3 at = followAtZero_
                     ? eng::Vec3{p.x - offset.x, p.y - offset.y, 0}
                     : eng::Vec3{p.x + DragOffset.x, p.y + DragOffset.y, node()->position().z};
  node()->SetPosition(at);
  return at;
}

eng::Vec3 AreaPaintTool::Tip(eng::Vec3 toolPosition) const {
  eng::Vec3 toTip = drawable ? drawable->brushOffset : eng::Vec3{};
  return {toolPosition.x + toTip.x, toolPosition.y + toTip.y, 0};
}

bool AreaPaintTool::PaintsStrokes() const {
  return isReady && drawable && drawable->canPaint;
}

bool AreaPaintTool::CanUndoStroke() const {
  return PaintsStrokes() && drawable->canUndo();
}

bool AreaPaintTool::UndoStroke() {
  if (!CanUndoStroke() || !drawable->UndoStroke()) return false;
  ShowCoverage(drawable->lastPercent());
  // An outline of what is missing follows the mask back.
  if (missingMarker_ && ToolBase::CurrentDotLineRect()) {
    drawable->GetPaintPercent();
    ShowMissing();
  }
  return true;
}

// One frame of the stroke loop. The press, hold and release tests stand apart rather than in an
// else chain, so a press and a release seen in the same frame still go through OnGrab and OnLift.
void AreaPaintTool::Update() {
  if (!isReady || !ToolInputEnabled()) return;
  // A press on a button (the undo button, the settings) is no stroke, also for a tool that takes a
  // pointer already held when it becomes ready.
  if (Pressed() && OverUI()) isDragging = false;
  if (Pressed() && !OverUI()) {
    if (followAtZero_)
      GrabAtOffset();
    else
      GrabKeepingZ();
    isDragging = true;
    OnGrab();
  }
  // isDragging can be true without a press seen here: the foam brush, both razors and the lipstick
  // set it in their constructors. A pointer already down when such a tool becomes ready drags it
  // at once, with no OnGrab.
  if (Held() && isDragging) {
    // The stamp goes where the tool's tip is as the pointer moves it, before the tool is kept in
    // view: a tool held at the screen's edge still paints where the finger leads it.
    eng::Vec3 at = Follow();
    if (drawable) drawable->PaintAt(Tip(at));
    DragAreaControl();
    OnStroke();
    MeasureWhileRubbing();
  }
  if (Released() && isDragging) {
    // Ordered so that the drag has ended and OnLift has run before OnCovered can start the exit.
    isDragging = false;
    OnLift();
    if (CanvasWins())
      OnCovered();
    else
      ShowMissing();
  }
}

void AreaPaintTool::ShowMissing() {
  eng::Rect local;
  eng::Node* painted = drawable ? drawable->paintedLayer() : nullptr;
  // Only once some paint is on: before the first stroke the whole part is what is missing.
  if (!painted || !(drawable->lastPercent() > 0) || !drawable->MissingBounds(local)) return;
  eng::Node* parent = ToolParent();
  if (!parent) return;
  if (!missingMarker_) {
    eng::Node* marker = world().CreateNode("MissingPaint", parent);
    auto* box = marker->AddComponent<eng::BoxCollider2D>();
    box->SetTrigger(true);
    box->SetEnabled(false);  // it only gives the outline its size
    missingMarker_ = eng::Ref<eng::Node>(marker);
  }
  eng::Vec2 centre = local.Center();
  // The bounds are in the painted layer's own space, while the marker hangs under the tool parent,
  // so the centre goes through world space.
  missingMarker_->SetPosition(painted->TransformPoint({centre.x, centre.y, 0}));
  missingMarker_->GetComponent<eng::BoxCollider2D>()->SetSize({local.w, local.h});
  LoadDotLineRect(missingMarker_.get());
}

eng::Sequence AreaPaintTool::MoveIn1s() {
  node()->SetPosition(startPos);
  auto seq = eng::tw::NewSequence(world());
  seq.Append(eng::tw::Move(node(), endPos, 1));
  return seq;
}

eng::Sequence AreaPaintTool::MoveOut1s() {
  auto seq = eng::tw::NewSequence(world());
  seq.Append(eng::tw::Move(node(), startPos, 1));
  return seq;
}

void AreaPaintTool::ResetCamera1s() {
  if (ToolHost* h = host()) h->ResetCamera(1, {}, 1, {0, 0, 0});
}

void AreaPaintTool::PlaceUnderToolParent(eng::Node* n, eng::Vec3 world) {
  if (!n) return;
  // Reparented first and placed second, so the world position holds whatever the parent's
  // transform is. Without a tool parent the node keeps its present one and is still placed.
  if (eng::Node* parent = ToolParent()) n->SetParent(parent, true);
  n->SetPosition(world);
}

void AreaPaintTool::PlaySound(const std::shared_ptr<eng::AudioClip>& clip) {
  if (auto* a = AudioManager::Instance()) a->PlaySound(clip);
}

void AreaPaintTool::PlaySoundOnce(const std::shared_ptr<eng::AudioClip>& clip) {
  if (auto* a = AudioManager::Instance()) a->PlaySoundOnce(clip);
}

void AreaPaintTool::StopSound() {
  if (auto* a = AudioManager::Instance()) a->StopSound();
}

// Hands the step back to the host. Callers clear isReady before it, so no further stroke can
// start.
void AreaPaintTool::FinishTool() {
  if (ToolHost* h = host()) h->OnFinishTool();
}

// ---- powder puff --------------------------------------------------------------------------------

void PowderPuffTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  // The base call has to come first, since layer is tested right after it. With no layers the tool
  // stops here: isReady stays false and Update ignores the pointer.
  ToolBase::InitTool(host, info);
  if (!layer) return;
  ResetCamera1s();
  HideBottomBar();
  PreparePaint(layer->powder);
  Show(layer->powder, true);
  if (powderCase) {
    PlaceUnderToolParent(powderCase->node(), {-5, -10, 0});
    PlayOn(powderCase, "open", false);
  }
  CloseEye();
  MoveIn();
}

// The tool travels for 1 s, plays "action1" once for t seconds and then becomes ready while a
// further 1 s move to the origin starts. With t = 0.8 it is ready at 1.8 s and that move ends at
// 2.8 s. Without a skeleton t is 0.
void PowderPuffTool::MoveIn() {
  float t = toolAnimation ? toolAnimation->AnimationDuration("action1") : 0;
  auto seq = MoveIn1s();
  seq.AppendCallback(eng::WhileAlive(this, [this] { Play("action1", false); }));
  seq.AppendInterval(t);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    eng::tw::Move(node(), eng::Vec3{0, 0, 0}, 1);
    isReady = true;
  }));
}

void PowderPuffTool::OnGrab() {
  Play("action1", true);
}

void PowderPuffTool::OnStroke() {
  PlaySound(sound);
}

void PowderPuffTool::OnLift() {
  if (stopSoundOnRelease_) StopSound();
  Play("idle", true);
}

void PowderPuffTool::OnCovered() {
  StopSound();
  MoveOut();
}

void PowderPuffTool::OnWin() {
  OpenUpEye();
  GiveDefaultMaterial(layer->powder);
  FinishTool();
}

void PowderPuffTool::MoveOut() {
  isReady = false;
  // The ready flag keeps the strokes out while the tool leaves.
  eng::tw::Kill(node());
  // The kill before this line matters: the glide to the origin begun in MoveIn may still be
  // running and would pull against the exit. OnWin is virtual, so the blush brush ends in its own
  // version.
  MoveOut1s().AppendCallback(eng::WhileAlive(this, [this] { OnWin(); }));
}

// ---- blush brush --------------------------------------------------------------------------------

void BlushTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  // Calls ToolBase directly and skips the puff's InitTool, which would prepare the powder layer
  // and close the eyes. The tool waits at startPos, not ready, until a shade is picked.
  ToolBase::InitTool(host, info);
  if (!layer) return;
  ResetCamera1s();
  HideBottomBar();
  node()->SetPosition(startPos);
  OpenVariantPanel(host.Description().blush, "SaiHong",
                   eng::WhileAlive(this, &BlushTool::OnSelectCallback));
}

// Written to run again for another shade, even in the middle of a stroke or of the entry. The new
// index is stored before Rebind, and layer is tested after it, because the rest works on the new
// binding.
void BlushTool::OnSelectCallback(int index) {
  StoreVariant(SaveKeys::Part::blush, index);
  Rebind();
  if (!layer) return;
  isReady = false;
  isDragging = false;
  eng::tw::Kill(node());
  PreparePaint(layer->blush);
  Show(layer->blush, true);
  if (blushCase) {
    PlaceUnderToolParent(blushCase->node(), {-4, -10, 0});
    PlayOn(blushCase, "open", false);
  }
  MoveIn();
}

void BlushTool::OnWin() {
  GiveDefaultMaterial(layer->blush);
  FinishTool();
}

// ---- foam brush ---------------------------------------------------------------------------------

void FoamTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  ResetCamera1s();
  HideBottomBar();
  PreparePaint(layer->foam);
  Show(layer->foam, true);
  Show(layer->stubble, true);
  // The animation is frozen for the 1 s journey and released on arrival. One more second is left
  // for "open", so strokes count from 2 s after the start.
  SetPlaybackSpeed(0);
  auto seq = MoveIn1s();
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    Play("open", false);
    SetPlaybackSpeed(1);
  }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] { isReady = true; }));
}

void FoamTool::OnGrab() {
  Play("action1", true);
}

void FoamTool::OnStroke() {
  PlaySound(sound);
}

void FoamTool::OnLift() {
  StopSound();
  Play("idle", true);
}

void FoamTool::OnCovered() {
  isReady = false;
  Show(layer->stubble, false);
  // FinishTool still runs on this object after Destroy, so the destruction must not take effect
  // before this method returns.
  world().Destroy(node());
  FinishTool();
}

// ---- razor --------------------------------------------------------------------------------------

void RazorTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  ResetCamera1s();
  HideBottomBar();
  PreparePaint(layer->foam);
  Play("open", false);
  auto seq = MoveIn1s();
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] { isReady = true; }));
}

void RazorTool::OnStroke() {
  PlaySound(sound);
}

void RazorTool::OnLift() {
  StopSound();
}

void RazorTool::OnCovered() {
  isReady = false;
  // Both layers go at once, before the exit; the host hears of it only when the razor is back at
  // startPos, and the node is destroyed after that call.
  Show(layer->foam, false);
  Show(layer->stubble, false);
  MoveOut1s().AppendCallback(eng::WhileAlive(this, [this] {
    FinishTool();
    world().Destroy(node());
  }));
}

// ---- electric razor -----------------------------------------------------------------------------

void ElectricRazorTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  ResetCamera1s();
  HideBottomBar();
  // The foam brush hides the stubble under its foam; shaving that foam is what shows.
  const bool foamOn = layer->foam && layer->foam->node()->activeInHierarchy();
  if (foamOn) {
    PreparePaint(layer->foam);
  } else {
    PreparePaint(layer->stubble);
    Show(layer->stubble, true);
  }
  // Ready on arrival, after 1 s. The eyes start to follow the razor at the same moment, if there
  // is an EyeFollow.
  MoveIn1s().AppendCallback(eng::WhileAlive(this, [this] {
    isReady = true;
    if (EyeFollow* eyes = EyeFollow::Instance()) eyes->StartEyeFollow(node());
  }));
}

void ElectricRazorTool::OnStroke() {
  Play("idle", true);
  PlaySound(sound);
  Vibration::VibrateOnDrag();
}

void ElectricRazorTool::OnLift() {
  Play("idle", false);
  StopSound();
}

void ElectricRazorTool::OnCovered() {
  isReady = false;
  // The eyes were given this node to follow, so they are released before the host removes it.
  if (EyeFollow* eyes = EyeFollow::Instance()) eyes->EndEyeFollow();
  FinishTool();
  // The host removes the tool at the end of this frame, which cuts this short.
  MoveOut1s().AppendCallback(eng::WhileAlive(this, [this] { world().Destroy(node()); }));
  Show(layer->stubble, false);
  Show(layer->foam, false);
}

// ---- lipstick -----------------------------------------------------------------------------------

std::shared_ptr<eng::AudioClip> LipstickTool::Sound(size_t i) const {
  return i < sounds.size() ? sounds[i] : nullptr;
}

void LipstickTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  ResetCamera1s();
  HideBottomBar();
  node()->SetPosition(startPos);
  Play("open", false);
  // Frozen at the start of "open" until a chosen shade has brought the lipstick in; the callback
  // in OnSelectCallback sets the speed back to 1.
  SetPlaybackSpeed(0);
  OpenVariantPanel(host.Description().lipstick, "KouHong",
                   eng::WhileAlive(this, &LipstickTool::OnSelectCallback));
}

void LipstickTool::OnSelectCallback(int index) {
  if (!layer) return;
  Show(layer->lipstick, false);  // the shade chosen before, if any
  ClearDotLineRect();
  StoreVariant(SaveKeys::Part::lipstick, index);
  Rebind();
  isReady = false;
  eng::tw::Kill(node());
  PreparePaint(layer->lipstick);
  Show(layer->lipstick, true);
  if (eng::Node* parent = ToolParent()) node()->SetParent(parent, true);
  MoveIn1s().AppendCallback(eng::WhileAlive(this, [this] {
    SetPlaybackSpeed(1);
    PlaySoundOnce(Sound(0));
    isReady = true;
  }));
}

void LipstickTool::OnGrab() {
  Play("action1", true);
}

void LipstickTool::OnStroke() {
  PlaySound(Sound(1));
}

void LipstickTool::OnLift() {
  StopSound();
  Play("idle", true);
}

void LipstickTool::OnCovered() {
  // Covered means above a threshold, not complete, so the painted layer with its possible gaps
  // gives way to the finished one.
  Show(layer->finishedLipstick, true);
  Show(layer->lipstick, false);
  Show(layer->bareLips, false);
  isReady = false;
  MoveOut1s().AppendCallback(eng::WhileAlive(this, [this] {
    FocusReset(1);
    FinishTool();
  }));
}

// ---- cream mask ---------------------------------------------------------------------------------

void CreamMaskTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  ResetCamera1s();
  HideBottomBar();
  PreparePaint(layer->creamMask);
  Show(layer->creamMask, true);
  Show(layer->acnePits, true);
  auto seq = MoveIn1s();
  seq.AppendCallback(eng::WhileAlive(this, [this] { Play("open", false); }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] { isReady = true; }));
  Show(layer->grime, true);
}

void CreamMaskTool::OnGrab() {
  if (!toolAnimation || toolAnimation->animationName() != "action1") Play("action1", true);
}

void CreamMaskTool::OnStroke() {
  PlaySound(sound);
}

void CreamMaskTool::OnLift() {
  StopSound();
  Play("idle", true);
}

void CreamMaskTool::OnCovered() {
  MoveOut();
}

// Ends the brush's part, not the step: the host is not told here, because the strip from
// LoadCreamMask does that after it is peeled off.
void CreamMaskTool::MoveOut() {
  isReady = false;
  MoveOut1s().AppendCallback(eng::WhileAlive(this, [this] {
    auto fade = [](const TargetLayer::Layers& ls) {
      for (auto& l : ls) {
        if (!l) continue;
        eng::SpriteRenderer* sr = l.get();
        eng::tw::Float(
            sr->world(), sr, [sr] { return sr->color.a; }, [sr](float a) { sr->color.a = a; }, 0,
            1);
      }
    };
    fade(layer->acnePits);
    fade(layer->grime);
    fade(layer->pimples);
    Show(layer->lightStubble, false);
    // The strip is loaded before the painted mask is hidden, in the same callback, so one replaces
    // the other without a frame between them.
    LoadCreamMask();
    Show(layer->creamMask, false);
  }));
}

void CreamMaskTool::LoadCreamMask() {
  ToolHost* h = host();
  if (!h) return;
  std::string name = "MianMo/" + h->CharacterName();
  auto prefab = world().resources().LoadPrefab(name);
  eng::Node* strip = prefab ? eng::Instantiate(world(), *prefab, ToolParent()) : nullptr;
  if (!strip) eng::LogWarning("cream mask: no peel-off strip '" + name + "'");
  PeelOffStripTool* peel = strip ? strip->GetComponentInChildren<PeelOffStripTool>() : nullptr;
  if (peel) peel->InitTool(*h, {});
  if (!tutorial) return;
  // The hand starts on the strip's handle, where the gesture begins; without a handle it goes
  // to the lower middle of the screen, where it can be seen.
  eng::Node* handle = strip ? strip->Find("KongZhi") : nullptr;
  PlaceUnderToolParent(tutorial.get(), handle ? handle->position() : eng::Vec3{0, -3, 0});
  if (peel) peel->hint = tutorial;
  PlayHint(tutorial.get());
}

// ---- peel-off strip -----------------------------------------------------------------------------

void PeelOffStripTool::InitTool(ToolHost& host, const std::vector<std::any>&) {
  AdoptHost(host);
}

void PeelOffStripTool::Start() {
  originPos = node()->localPosition();
  isReady = true;
  thisCollider = eng::Ref<eng::Collider2D>(node()->GetComponent<eng::BoxCollider2D>());
  // A target placed inside the strip's template must stay put while the strip is peeled off.
  if (targetCollider) {
    eng::Node* t = targetCollider->node();
    // Climbs the whole parent chain, since the target may lie several levels down. The break is
    // needed once the target has been moved: the chain being walked is no longer its own.
    for (eng::Node* a = t->parent(); a; a = a->parent())
      if (a == node()) {
        t->SetParent(node()->parent(), true);
        break;
      }
  }
}

bool PeelOffStripTool::GrabbedHandle(eng::Vec3 p) const {
  eng::Physics* physics = world().system<eng::Physics>();
  if (!physics) return false;
  for (eng::Collider2D* hit : physics->OverlapPoint({p.x, p.y}, 16, eng::QueryFilter::Everything()))
    if (hit->node()->name() == "KongZhi") return true;
  return false;
}

void PeelOffStripTool::Update() {
  // Once ready, the strip keeps reacting even while the settings screen is open.
  if (!isReady && !ToolInputEnabled()) return;
  if (!eng::Camera::Main(world())) return;
  const eng::PointerFrame& in = Pointer();
  eng::Vec3 p = in.world;
  // Only the handle starts a drag; a press elsewhere on the strip does nothing. The offset is
  // taken from the strip's node, so it does not jump to the pointer.
  if (in.pressed && GrabbedHandle(p)) {
    eng::Vec3 pos = node()->position();
    offset = {p.x - pos.x, p.y - pos.y};
    isDragging = true;
    ShowHint(false);
  }
  if (in.held && isDragging) {
    if (auto* a = AudioManager::Instance()) a->PlaySound(sound);
    node()->SetPosition({p.x - offset.x, p.y - offset.y, 0});
  }
  if (in.released && isDragging) Release();
}

void PeelOffStripTool::Release() {
  if (auto* a = AudioManager::Instance()) a->StopSound();
  isDragging = false;
  if (thisCollider && targetCollider && thisCollider->IsTouching(targetCollider.get())) {
    eng::Log("mask peel-off strip released on the face");
    // The callback holds the target and the host in its own copies and does not touch the strip,
    // so it can finish without relying on this object.
    eng::Ref<eng::Collider2D> target = targetCollider;
    eng::Ref<ToolHost> h(host());
    // Peeled, it flies off to the left at its own height, clear of the title bar above.
    eng::Vec3 away{-16, node()->localPosition().y, 0};
    eng::tw::LocalMove(node(), away, 0.5).OnComplete([target, h] {
      // Start may have moved the target out of the strip, so it has to be destroyed by itself.
      if (target) target->world().Destroy(target->node());
      if (h) h->OnFinishTool();
    });
  } else {
    // A miss: back to the start, and the hand shows the gesture again.
    eng::tw::LocalMove(node(), originPos, 0.3).OnComplete(eng::WhileAlive(this, [this] {
      ShowHint(true);
    }));
  }
}

void PeelOffStripTool::ShowHint(bool shown) {
  if (!hint) return;
  if (shown)
    PlayHint(hint.get());
  else
    hint->SetActive(false);
}

}  // namespace bb
