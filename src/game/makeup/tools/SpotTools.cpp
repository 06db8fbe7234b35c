/*
 * Runs three face-makeup tools. The acne and concealer tools detach their markers before anything
 * else, run the base InitTool, place the markers on the matching face layers once the camera reset
 * calls back, and slide in. After that, Update drags the tool until OnTriggerEnter2D reports a
 * marker, and Collided then stops the dragging while the spot is worked on. The acne tool times
 * its spots in Update and uses FinishCounter to choose between needle and ring, while the
 * concealer runs a timed sequence per contact. The blender has no markers and fades layers by the
 * time held. Each tool ends by telling the host it has finished.
 */
#include "game/makeup/tools/SpotTools.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/FilledSprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/makeup/tools/EyeFollow.h"
#include "game/puzzle/ItemInfo.h"
#include "game/services/AudioManager.h"

namespace bb {

ENG_REGISTER(PimpleTool) {
  t.Base<ToolBase>()
      .Field("UIbar", &PimpleTool::UIbar)
      .Field("BarRotateSpeed", &PimpleTool::BarRotateSpeed)
      .Field("BarAutoRotate", &PimpleTool::BarAutoRotate)
      .Field("BarDisplay", &PimpleTool::BarDisplay)
      .Field("RingAsset", &PimpleTool::RingAsset)
      .Field("RingMaterial", &PimpleTool::RingMaterial)
      .Field("sound", &PimpleTool::sound);
}
ENG_REGISTER(ConcealerTool) {
  t.Base<ToolBase>().Field("sound", &ConcealerTool::sound);
}
ENG_REGISTER(ConcealerBlenderTool) {
  t.Base<ToolBase>()
      .Field("countTime", &ConcealerBlenderTool::countTime)
      .Field("sound", &ConcealerBlenderTool::sound);
}

// Helper names are unique in the game's unity batches.
namespace {

void SpotStepCount(ToolHost* host, int step) {
  if (host) host->SetStepCount(step);
}

void SpotFinishTool(ToolHost* host) {
  if (host) host->OnFinishTool();
}

void SpotResetCamera(ToolHost* host, std::function<void()> callback) {
  if (host) host->ResetCamera(1, std::move(callback), 1, {0, 0, 0});
}

void SpotSoundOnce(const std::shared_ptr<eng::AudioClip>& clip) {
  if (AudioManager* a = AudioManager::Instance()) a->PlaySoundOnce(clip);
}

// The first three children of the tool, taken before any of them moves away.
std::vector<eng::Node*> SpotMarkers(eng::Node* tool) {
  std::vector<eng::Node*> markers;
  for (int k = 0; k < 3; ++k)
    if (eng::Node* m = tool->child(k)) markers.push_back(m);
  // A short count only warns and the tool carries on, but both callers end on a fixed number of
  // contacts (six for acne, three for concealer), so a template needs all three markers.
  if (markers.size() < 3)
    eng::LogWarning("tool '" + tool->name() + "': " + std::to_string(markers.size()) +
                    " spot markers, 3 expected");
  return markers;
}

// Markers stay where they are put while the tool moves, and go with the tool when the host
// clears the tool parent.
void SpotUnderToolParent(ToolHost& host, eng::Node* marker) {
  // With no tool parent the marker stays a child of the tool and keeps moving with it.
  if (eng::Node* parent = host.ToolParent()) marker->SetParent(parent, true);
}

void SpotPlace(eng::Node* marker, const TargetLayer::Layer& at) {
  if (marker && at) marker->SetPosition(at->node()->position());
}

void SpotPlayOn(eng::Node* n, const std::string& name, bool loop) {
  auto* s = n ? n->GetComponent<eng::Skeleton>() : nullptr;
  // The name is checked first because a marker's skeleton need not contain every animation; a
  // missing one leaves the current animation playing.
  if (s && s->HasAnimation(name)) s->SetAnimation(0, name, loop);
}

void SpotColliderOn(eng::Node* n, bool on) {
  if (auto* c = n ? n->GetComponent<eng::Collider2D>() : nullptr) c->SetEnabled(on);
}

// The number the marker carries in its ItemInfo, or -1 without one. Callers use it as an index
// into the face layers, and both SpotLayerAt and the concealer's range check reject -1.
int SpotIndex(eng::Node* marker) {
  auto* info = marker ? marker->GetComponent<ItemInfo>() : nullptr;
  return info ? info->intValue : -1;
}

template <typename T>
T* SpotAt(std::vector<T*> v, int k) {
  return k >= 0 && k < static_cast<int>(v.size()) ? v[k] : nullptr;
}

TargetLayer::Layer SpotLayerAt(const TargetLayer::Layers& ls, int k) {
  // An index out of range, including the -1 from SpotIndex, gives an empty layer, so face layer
  // lists may be shorter than three.
  return k >= 0 && k < static_cast<int>(ls.size()) ? ls[k] : TargetLayer::Layer();
}

void SpotShowChild(const eng::Ref<eng::Node>& n, const char* name, bool shown) {
  if (!n) return;
  if (eng::Node* c = n->Find(name)) c->SetActive(shown);
}

}  // namespace

// ---- acne tool ----------------------------------------------------------------------------------

void PimpleTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  // The markers' ring sprites and colliders are collected here because Finish has to switch all
  // three back on together when the ring phase begins.
  std::vector<eng::Node*> markers = SpotMarkers(node());
  for (eng::Node* m : markers) {
    eng::Node* ring = m->child(0);
    Circles.emplace_back(ring ? ring->GetComponent<eng::SpriteRenderer>() : nullptr);
    colliders.emplace_back(m->GetComponent<eng::Collider2D>());
    SpotUnderToolParent(host, m);
  }
  ToolBase::InitTool(host, info);
  if (!layer) return;
  // This works only after the markers have moved out: child 0 is now the progress ring, whereas
  // before it was the first marker.
  UIbar = eng::Ref<eng::Node>(node()->child(0));
  NeedleAnimation = toolAnimation;
  // The camera callback can run later, so it holds refs and tests each one instead of keeping raw
  // pointers.
  std::vector<eng::Ref<eng::Node>> placed(markers.begin(), markers.end());
  SpotResetCamera(&host, eng::WhileAlive(this, [this, placed] {
    // Marker k goes onto pimple k, while Finish_2 picks the pit by the marker's ItemInfo number.
    // The two must agree for the pit to appear where the pimple was.
    for (size_t k = 0; k < placed.size(); ++k)
      SpotPlace(placed[k].get(), SpotLayerAt(layer->pimples, static_cast<int>(k)));
    Show(layer->pimples, true);
    for (auto& m : placed)
      if (m) m->SetActive(true);
  }));
  // After the view's reset, which stops every running slide.
  HideBottomBar();
  MoveIn();
}

void PimpleTool::MoveIn() {
  // Slides in for one second, starts action2, and becomes ready half a second later. Until then
  // Update does not drag the tool.
  node()->SetPosition(startPos);
  auto seq = eng::tw::NewSequence(world());
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] { Play("action2", false); }));
  seq.AppendInterval(0.5);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    isReady = true;
    if (EyeFollow* eyes = EyeFollow::Instance()) eyes->StartEyeFollow(node());
  }));
}

// Runs every frame, also while a spot is being worked on, since in the ring phase each new press
// has to give the pull gauge a fresh reference.
void PimpleTool::RecordPositionWhenTap() {
  if (!Pressed()) return;
  eng::Vec3 p = PointerWorld();
  isDragging = true;
  // Keeping the distance to the pointer stops the tool from jumping to the finger. With the tool
  // at (2, 1) and a press at (1.5, 0) the offset is (0.5, 1), so a pointer moved to (2, 0) puts
  // the tool at (2.5, 1).
  DragOffset = node()->position() - p;
  if (OnDragging) pull.Grip(p);
}

void PimpleTool::Update() {
  RecordPositionWhenTap();
  if (Collided) {
    UIBarProgressing();
    // FinishCounter already includes this spot, as it rose on contact. Spots 1 to 3 therefore go
    // to Finish and 4 to 6 to Finish_2, and the same number is reported as the step.
    if (countSum > BarRotateSpeed) {
      SpotShowChild(UIbar, "Background", false);
      if (FinishCounter > 3)
        Finish_2();
      else
        Finish();
      SpotStepCount(host(), FinishCounter);
      if (FinishCounter == 6) {
        if (EyeFollow* eyes = EyeFollow::Instance()) eyes->EndEyeFollow();
        SpotFinishTool(host());
      }
      SpotSoundOnce(sound);
      Collided = false;
    }
    // Drawn after the finish, so a count that was just reset shows as an empty ring in the same
    // frame.
    if (BarDisplay) UIBarDisplay();
  } else if (isReady && ToolInputEnabled()) {
    Drag();
  }
}

// Adds this frame's time to the spot. In the needle phase holding counts, and with BarAutoRotate
// on, holding counts twice: a one-second spot then takes about half a second. In the ring phase
// only pulled frames count.
void PimpleTool::UIBarProgressing() {
  float dt = world().deltaTime();
  if (!OnDragging) {
    // The needle counts while held; the auto option counts on top of that.
    if (BarAutoRotate) countSum += dt;
    if (Held()) countSum += dt;
    return;
  }
  // OnDrag comes first in the test so that the gauge is told about holds and releases even in
  // frames where tool input is off.
  if (OnDrag() && ToolInputEnabled()) {
    countSum += dt;
    eng::Vec3 p = node()->position();
    // The ring sinks with the pull at 0.2 units per second, so a one-second spot moves it down by
    // about 0.2 in total.
    node()->SetPosition({p.x, p.y - 0.2f * dt, p.z});
  }
}

// Reads the fill back from the sprite, which still shows the previous frame's count when OnDrag
// asks. Without a ring sprite it is 0, so the half-full squeeze does not start.
float PimpleTool::RingFill() const {
  auto* ring = UIbar ? UIbar->GetComponent<eng::FilledSprite>() : nullptr;
  return ring ? ring->fillAmount : 0;
}

void PimpleTool::UIBarDisplay() {
  auto* ring = UIbar ? UIbar->GetComponent<eng::FilledSprite>() : nullptr;
  if (!ring) return;
  // The share of the spot done: 0.5 seconds counted at a BarRotateSpeed of 2 gives 0.25. A speed
  // of zero or less shows a full ring instead of dividing by it.
  ring->SetFillAmount(BarRotateSpeed > 0 ? countSum / BarRotateSpeed : 1);
  ring->SetEnabled(true);
}

bool PimpleTool::OnDrag() {
  // The squeeze shows once the ring is half full, once per spot.
  if (RingFill() >= 0.5f && !AnimationDisplayed) {
    SpotPlayOn(collider.get(), "3_baodou1", false);
    AnimationDisplayed = true;
  }
  return pull.Pulled(PointerWorld(), Held(), Released());
}

void PimpleTool::Drag() {
  if (Held() && isDragging) {
    eng::Vec3 p = PointerWorld(), pos = node()->position();
    node()->SetPosition({p.x + DragOffset.x, p.y + DragOffset.y, pos.z});
    DragAreaControl();
  }
  // Drag is not called while a spot is being worked on, so a release then is not noted here. The
  // next hold still begins with a press, which renews the offset.
  if (Released()) isDragging = false;
}

void PimpleTool::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other) return;
  SpotShowChild(UIbar, "Background", true);
  FinishCounter += 1;
  // Must be set before the calls below, since HideCircle and both MoveWhenCollided methods work on
  // the marker stored here.
  collider = eng::Ref<eng::Node>(other->node());
  if (FinishCounter > 3) {
    // The squeezed pimple draws above the ring that presses it.
    if (auto* s = other->node()->GetComponent<eng::SpriteRenderer>()) {
      s->sortingLayer = "Hint";
      s->orderInLayer = 1002;
    }
    MoveWhenCollided_Ring();
  } else {
    Play("action1", false);
    HideCircle();
    MoveWhenCollided_Needle();
  }
  Collided = true;
}

// The needle's tip sits 0.4 left of and 4.5 above the tool's origin; the ring's centre 0.33 left
// and 3.76 above (its collider's offset): each move puts the working point on the marker.
void PimpleTool::MoveWhenCollided_Needle() {
  if (!collider) return;
  eng::Vec3 m = collider->position();
  // For a marker at (1, 2) the tool goes to (1.4, -2.5), which brings the tip, 0.4 left and 4.5
  // up, back to (1, 2).
  eng::tw::Move(node(), eng::Vec3{m.x + 0.4f, m.y - 4.5f, 0}, 0.1).SetEase(eng::Ease::Linear);
}

void PimpleTool::MoveWhenCollided_Ring() {
  if (!collider) return;
  eng::Vec3 m = collider->position();
  eng::tw::Move(node(), eng::Vec3{m.x + 0.35f, m.y - 3.8f, 0}, 0.3).SetEase(eng::Ease::Linear);
}

// Hides only the touched marker's ring sprite. After the third prick, Finish shows all of them
// again for the ring phase.
void PimpleTool::HideCircle() {
  eng::Node* ring = collider ? collider->child(0) : nullptr;
  if (auto* s = ring ? ring->GetComponent<eng::SpriteRenderer>() : nullptr) s->SetEnabled(false);
}

// Ends a needle spot. The collider goes off so that the same pimple cannot be pricked twice; after
// the third one the tool switches to the ring phase.
void PimpleTool::Finish() {
  SpotColliderOn(collider.get(), false);
  SpotPlayOn(collider.get(), "2_baodou1", false);
  Play("action2", true);
  if (FinishCounter == 3) {
    for (auto& c : Circles)
      if (c) c->SetEnabled(true);
    // This also turns on the third marker's collider, disabled a few lines above, so the order
    // matters: all three pimples have to be touchable again for contacts 4 to 6.
    for (auto& c : colliders)
      if (c) c->SetEnabled(true);
    OnDragging = true;
    ToolChange();
    // The ring draws over the face and right under the pimple it squeezes (Hint, 1002), which
    // shows through it.
    if (auto* s = node()->GetComponent<eng::SpriteRenderer>()) {
      s->sortingLayer = "Hint";
      s->orderInLayer = 1001;
    }
  }
  Collided = false;
  if (BarDisplay) ResetCountSum();
}

void PimpleTool::ToolChange() {
  if (NeedleAnimation && !RingAsset.empty()) {
    // Read before the skeleton data is swapped, so that the same animation can be started again on
    // the new data.
    std::string playing = NeedleAnimation->animationName();
    NeedleAnimation->SetSkeletonData(RingAsset);
    // The ring takes over what the needle was playing, in its own pictures.
    Play(playing.empty() ? "idle" : playing, true);
  }
  if (auto* s = node()->GetComponent<eng::SpriteRenderer>(); s && RingMaterial)
    s->SetSharedMaterial(RingMaterial);
  // One value serves both the collider and the Tip node, which keeps the aim point on the place
  // where contact happens.
  const eng::Vec2 ringCentre{-0.33f, 3.76f};
  if (auto* c = node()->GetComponent<eng::CircleCollider2D>()) {
    c->SetOffset(ringCentre);
    c->SetRadius(0.1556f);
  }
  // The working point follows the collider: the autoplay and the hints aim with it.
  if (eng::Node* tip = node()->Find("Tip")) tip->SetLocalPosition({ringCentre.x, ringCentre.y, 0});
}

// Ends a ring spot: shows the pit with the marker's own number, so the pimples can be squeezed in
// any order, and then hides the whole marker.
void PimpleTool::Finish_2() {
  // Cleared so that the squeeze can play once more on the next spot.
  AnimationDisplayed = false;
  Show(SpotLayerAt(layer ? layer->acnePits : TargetLayer::Layers{}, SpotIndex(collider.get())),
       true);
  SpotColliderOn(collider.get(), false);
  SpotPlayOn(collider.get(), "3_baodou1", false);
  if (collider) collider->SetActive(false);
  HideCircle();
  Collided = false;
  if (BarDisplay) ResetCountSum();
}

// Empties both the count and the sprite, because OnDrag judges "half full" from the sprite and not
// from countSum.
void PimpleTool::ResetCountSum() {
  countSum = 0;
  if (auto* ring = UIbar ? UIbar->GetComponent<eng::FilledSprite>() : nullptr)
    ring->SetFillAmount(0);
}

// ---- concealer ----------------------------------------------------------------------------------

void ConcealerTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  AdoptHost(host);
  SpotResetCamera(&host, {});
  for (eng::Node* m : SpotMarkers(node())) {
    Circles.emplace_back(m);
    SpotUnderToolParent(host, m);
  }
  ToolBase::InitTool(host, info);
  if (!layer) return;
  // A missing patch still gets an empty entry, so positions in ConcealerAreas keep matching the
  // markers' ItemInfo numbers.
  for (int k = 0; k < 3; ++k) {
    TargetLayer::Layer l = SpotLayerAt(layer->concealerPatches, k);
    ConcealerAreas.emplace_back(l ? l->node() : nullptr);
  }
  // Only the markers are shown here. The patches stay as they are until DoAction reveals each one,
  // found by ItemInfo number, so marker k should carry the number k.
  SpotResetCamera(&host, eng::WhileAlive(this, [this] {
    for (size_t k = 0; k < Circles.size(); ++k)
      SpotPlace(Circles[k].get(), SpotLayerAt(layer->concealerPatches, static_cast<int>(k)));
    for (auto& m : Circles)
      if (m) m->SetActive(true);
  }));
  HideBottomBar();
  MoveIn();
}

void ConcealerTool::MoveIn() {
  node()->SetPosition(startPos);
  auto seq = eng::tw::NewSequence(world());
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendInterval(0.5);
  seq.AppendCallback(eng::WhileAlive(this, [this] { isReady = true; }));
}

void ConcealerTool::RecordPositionWhenTap() {
  if (!Pressed()) return;
  isDragging = true;
  DragOffset = node()->position() - PointerWorld();
}

void ConcealerTool::Drag() {
  if (Held() && isDragging) {
    eng::Vec3 p = PointerWorld(), pos = node()->position();
    node()->SetPosition({p.x + DragOffset.x, p.y + DragOffset.y, pos.z});
    DragAreaControl();
  }
  if (Released()) isDragging = false;
}

void ConcealerTool::Update() {
  // Presses are ignored during the slide-in and while a dab is running; DoAction clears Collided
  // when the dab is over.
  if (!isReady || Collided || !ToolInputEnabled()) return;
  RecordPositionWhenTap();
  Drag();
}

void ConcealerTool::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other) return;
  Collided = true;
  FinishCounter += 1;
  collider = eng::Ref<eng::Node>(other->node());
  // Switched off at once so that one marker cannot count as two spots.
  other->SetEnabled(false);
  DoAction();
  SpotSoundOnce(sound);
}

// Plays one dab as a sequence: hide the marker and loop action1, wait one second, then report the
// step, reveal the patch and let the tool be dragged again. After the third dab the same sequence
// also removes the tool and finishes.
void ConcealerTool::DoAction() {
  SetPlaybackSpeed(1.25f);
  bool last = FinishCounter == 3;
  // Captured by value, so the callbacks keep to this marker even if the collider member changes.
  eng::Ref<eng::Node> marker = collider;
  auto seq = eng::tw::NewSequence(world());
  seq.AppendCallback(eng::WhileAlive(this, [this, marker] {
    if (auto* s = marker ? marker->GetComponent<eng::SpriteRenderer>() : nullptr)
      s->SetEnabled(false);
    Play("action1", true);
  }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this, marker] {
    SpotStepCount(host(), FinishCounter);
    int k = SpotIndex(marker.get());
    if (k >= 0 && k < static_cast<int>(ConcealerAreas.size()) && ConcealerAreas[k])
      ConcealerAreas[k]->SetActive(true);
    Play("action2", false);
    Collided = false;
  }));
  if (last)
    seq.AppendCallback(eng::WhileAlive(this, [this] {
      world().Destroy(node());
      SpotFinishTool(host());
    }));
}

// ---- concealer blender --------------------------------------------------------------------------

void ConcealerBlenderTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  SpotResetCamera(&host, {});
  HideBottomBar();
  Show(layer->concealerPatches, true);
  if (TargetLayer::Layer blend = SpotLayerAt(layer->concealerBlend, 0)) {
    // The blended layer is switched on fully transparent, so from here on SetBlend only has to
    // change its alpha.
    Show(blend, true);
    blend->color = eng::Color{1, 1, 1, 0};
  }
  HandAnimation = toolAnimation;
  if (countTime <= 0)
    eng::LogWarning("concealer blender: countTime " + std::to_string(countTime) +
                    " is not positive; it ends on the first hold");
}

// Cross-fades the layers. After 0.5 of 2 seconds the share is 0.25: the blend has alpha 0.25 and
// each patch 0.75. The clamp keeps alpha in range when the last frame overshoots.
void ConcealerBlenderTool::SetBlend(float share) {
  share = std::clamp(share, 0.0f, 1.0f);
  if (TargetLayer::Layer blend = SpotLayerAt(layer->concealerBlend, 0))
    blend->color = eng::Color{1, 1, 1, share};
  for (auto& l : layer->concealerPatches)
    if (l) l->color = eng::Color{1, 1, 1, 1 - share};
}

void ConcealerBlenderTool::Update() {
  if (!layer || done_) return;
  // A pointer over the interface neither takes the sponge nor counts as blending.
  bool input = ToolInputEnabled() && !OverUI();
  if (Pressed() && input) {
    grabbed_ = true;
    grabOffset_ = node()->position() - PointerWorld();
  }
  if (Held() && input) {
    // The sponge goes with the finger, so a drag is answered at once while the patches fade.
    if (grabbed_) {
      eng::Vec3 p = PointerWorld() + grabOffset_;
      node()->SetPosition({p.x, p.y, node()->position().z});
      DragAreaControl();
    }
    if (HandAnimation) HandAnimation->timeScale = 1;
    // Time counts for any hold off the interface, even one whose press did not take the sponge. It
    // adds up over several holds, so lifting the finger loses nothing.
    countsum += world().deltaTime();
    SetBlend(countTime > 0 ? countsum / countTime : 1);
    if (AudioManager* a = AudioManager::Instance()) a->PlaySound(sound);
  }
  if (Released()) grabbed_ = false;
  if (Released() && input) {
    if (AudioManager* a = AudioManager::Instance()) a->StopSound();
    if (HandAnimation) HandAnimation->timeScale = 0;
  }
  // done_ stops later frames from finishing the tool again. The patches can be hidden because
  // their alpha has reached 0 by now.
  if (countsum >= countTime) {
    done_ = true;
    Show(layer->concealerPatches, false);
    if (AudioManager* a = AudioManager::Instance()) a->StopSound();
    world().Destroy(node());
    SpotFinishTool(host());
  }
}

}  // namespace bb
