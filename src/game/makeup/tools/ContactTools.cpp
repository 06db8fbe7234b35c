/*
 * Runs the tools that do their work on contact with the face: lens tweezers, a brow trimmer in two
 * halves and a face roller. InitTool prepares the layers and leads, directly or through the
 * variant panel or the camera reset, to MoveIn, whose tween chain sets isReady; Update ignores the
 * pointer while that is false. A drag ends in a contact, which arrives through OnTriggerEnter2D
 * or, for the roller, is polled in TouchCallback. A second chain then drives the node, changes the
 * layers and ends in OnFinishTool, except that the right trimmer blade starts the left one
 * instead.
 */
#include "game/makeup/tools/ContactTools.h"

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/tools/ToolSupport.h"
#include "game/services/Vibration.h"

namespace bb {

ENG_REGISTER(ContactLensTool) {
  t.Base<ToolBase>()
      .Field("CameraOrtho", &ContactLensTool::CameraOrtho)
      .Field("sound", &ContactLensTool::sound);
}
ENG_REGISTER(BrowTrimmerBlade) {
  t.Base<ToolBase>().Field("sound", &BrowTrimmerBlade::sound);
}
ENG_REGISTER(BrowTrimmerTool) {
  t.Base<BrowTrimmerBlade>().Field("leftHalf", &BrowTrimmerTool::leftHalf);
}
ENG_REGISTER(BrowTrimmerLeft) {
  t.Base<BrowTrimmerBlade>();
}
ENG_REGISTER(FaceRollerTool) {
  t.Base<ToolBase>()
      .Field("sound", &FaceRollerTool::sound)
      .Field("targetScale", &FaceRollerTool::targetScale);
}

namespace {

eng::Node* LayerNode(const TargetLayer::Layer& l) {
  return l ? l->node() : nullptr;
}

// An unset layer gives a default Vec3, so a chain can still be built when a layer is absent.
eng::Vec3 LayerPosition(const TargetLayer::Layer& l) {
  return l ? l->node()->position() : eng::Vec3{};
}

// Follows the pointer at the offset taken at the press, z unchanged, kept in view.
void FollowPointer(ToolBase& tool, eng::Vec3 pointer, eng::Vec3 dragOffset) {
  // The offset is tool minus pointer, so it is added here: grabbed at x 2.5 with the tool at 3,
  // the offset is 0.5, and a pointer at 4 puts the tool at 4.5.
  eng::Node* n = tool.node();
  n->SetPosition({pointer.x + dragOffset.x, pointer.y + dragOffset.y, n->position().z});
  tool.DragAreaControl();
}

}  // namespace

// ---- contact-lens tweezers --------------------------------------------------------------------

void ContactLensTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  // The lens and tweezers stay hidden until the chain in MoveIn shows them, which needs a variant
  // to be chosen first.
  Carry(false);
  OpenUpEye();
  HideBottomBar();
  tools::FitCircle(LayerNode(layer->eyeballRight));
  tools::FitCircle(LayerNode(layer->eyeballLeft));
  OpenVariantPanel(host.Description().eyeParts.lensRight, "meitongRight",
                   eng::WhileAlive(this, &ContactLensTool::OnSelectCallback));
}

void ContactLensTool::Start() {
  PrepareCase();
}

// Called from Start and from OnSelectCallback, so it works whichever comes first. The flag keeps
// it to one run: a second would take another child for the case and could record an eyeball that
// already wears a lens. Without a layer the flag stays unset, so a later call can still do the
// work.
void ContactLensTool::PrepareCase() {
  if (casePrepared_ || !layer) return;
  casePrepared_ = true;
  if (layer->eyeballRight) {
    // Recorded before any lens goes in, because Finish overwrites the eyeball's sprite and
    // position; ResetSide puts these values back.
    originalSprite = layer->eyeballRight->sprite;
    rightEyeRest_ = layer->eyeballRight->node()->localPosition();
  }
  if (node()->childCount() == 0) return;
  // The case has to be the first child of the tool's node. It leaves that node below, so it does
  // not follow the drag, and Finish has to destroy it separately.
  eng::Node* box = node()->child(0);
  LensCase = eng::Ref<eng::Skeleton>(box->GetComponent<eng::Skeleton>());
  // The case sits on the face's level base, below the eye being worked on, and goes with the
  // view as it moves from one eye to the other.
  if (eng::Node* base = LevelBase()) {
    box->SetParent(base, false);
    box->SetLocalScale({0.75f, 0.75f, 0.75f});
    box->SetLocalPosition({-0.7f, -4.6f, 0});
  }
}

eng::SpriteRenderer* ContactLensTool::Lens() const {
  return node()->GetComponent<eng::SpriteRenderer>();
}

// Turns off the lens renderer rather than the whole node, so the tool itself stays active while
// nothing is seen in its grip.
void ContactLensTool::Carry(bool shown) {
  if (eng::SpriteRenderer* lens = Lens()) lens->SetEnabled(shown);
  if (eng::Node* tweezers = node()->FindChild("Tweezers")) tweezers->SetActive(shown);
}

void ContactLensTool::OnSelectCallback(int index) {
  if (!layer || !host()) return;
  PrepareCase();
  Carry(false);
  Show(layer->lensLeft, false);
  Show(layer->lensRight, false);
  eng::tw::Kill(node());
  isReady = false;
  node()->SetPosition(startPos);
  ClearDotLineRect();
  eng::Prefs& prefs = world().prefs();
  // One choice serves both eyes, so the same index is stored for right and left.
  prefs.SetInt(SaveKeys::Variant(host()->CharacterName(), SaveKeys::Part::lensRight), index);
  prefs.SetInt(SaveKeys::Variant(host()->CharacterName(), SaveKeys::Part::lensLeft), index);
  prefs.Save();
  Rebind();
  HideBottomBar();
  if (eng::Node* parent = ToolParent()) node()->SetParent(parent, true);
  // Copied after Rebind, so the carried lens shows the sprite the right lens layer holds at that
  // point.
  if (Lens() && layer->lensRight) Lens()->sprite = layer->lensRight->sprite;
  // A count of 1 means the right eye already has a lens of the earlier choice, so the pair starts
  // again from the right eye. This must come before MoveIn, which captures the generation that
  // ResetSide raises.
  if (FinishCounter == 1) ResetSide();
  MoveIn();
}

void ContactLensTool::ResetSide() {
  FinishCounter = 0;
  Collided = false;
  // Disowns the steps still waiting in the chain of the first lens. They captured the old number,
  // say 0, and skip themselves once this is 1; otherwise they would move the view to the left eye
  // and clear Collided in the middle of the new move-in.
  ++generation_;
  if (!layer->eyeballRight) return;
  layer->eyeballRight->sprite = originalSprite;
  eng::Node* eye = layer->eyeballRight->node();
  eye->SetLocalScale({1, 1, 1});
  eye->SetLocalPosition(rightEyeRest_);
  // Finish turned this collider off when the first lens went in.
  tools::EnableCollider(eye, true);
}

void ContactLensTool::MoveIn() {
  node()->SetPosition(startPos);
  int gen = generation_;
  auto alive = [this, gen](auto fn) {
    return eng::WhileAlive(this, [this, gen, fn] {
      if (gen == generation_) fn();
    });
  };
  eng::Node* base = LevelBase();
  // An exact comparison, so a zoom still under way counts as not zoomed and gets the full second
  // of waiting. It is read when the chain is built, not when its steps run.
  bool zoomed = base && base->localScale().x == kEyeZoom;
  auto seq = eng::tw::NewSequence(world());
  seq.AppendCallback(alive([this] {
    if (LensCase && LensCase->HasAnimation("open")) LensCase->SetAnimation(0, "open", false);
    FocusResize(kEyeZoom, 1);
  }));
  if (!zoomed) seq.AppendInterval(1);
  seq.AppendCallback(alive([this] {
    if (layer->eyeWhiteRight) FocusOnLayer(layer->eyeWhiteRight->node(), 1, {}, true);
  }));
  seq.AppendInterval(1);
  seq.AppendCallback(alive([this] {
    node()->SetLocalScale({2.2f, 2.2f, 2.2f});
    // Started beside the chain, not appended to it, so the next step follows at once. From an
    // unzoomed view the tool is ready after 2 seconds and arrives after 3, and the player may grab
    // it in between.
    eng::tw::Move(node(), endPos, 1);
    Carry(true);
  }));
  seq.AppendCallback(alive([this] { isReady = true; }));
}

void ContactLensTool::Update() {
  if (!isReady || !ToolInputEnabled()) return;
  if (Pressed()) {
    isDragging = true;
    // The player's grab wins over the last stretch of the move-in.
    if (!Collided) eng::tw::Kill(node());
    // Taken after the move is killed, so the offset belongs to the place where the tool really
    // stopped.
    DragOffset = node()->position() - PointerWorld();
  }
  // From the contact on, the chain in Finish moves the node; following the pointer as well would
  // pull against its tweens.
  if (Collided) return;
  if (Held() && isDragging) FollowPointer(*this, PointerWorld(), DragOffset);
  if (Released()) isDragging = false;
}

void ContactLensTool::OnTriggerEnter2D(eng::Collider2D* other) {
  // One lens at a time, and only while one is carried.
  if (!isReady || Collided || !other || FinishCounter >= 2) return;
  // Counted before Finish, which reads it to pick the eye: 1 is the right, 2 the left and last.
  ++FinishCounter;
  collider = eng::Ref<eng::Node>(other->node());
  Collided = true;
  Finish();
  tools::PlaySoundOnce(sound);
}

void ContactLensTool::Finish() {
  // The eye that takes this lens is done with; the other one stays open for the next lens, so
  // the left eye can always take the second lens however the first one was dropped.
  tools::EnableCollider(LayerNode(FinishCounter == 1 ? layer->eyeballRight : layer->eyeballLeft),
                        false);
  // Contact can happen while the move-in is still running, and that tween would compete with the
  // glide below.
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
    seq.Append(eng::tw::Move(node(), LayerPosition(layer->lensRight), 0.4));
    seq.Append(eng::tw::Scale(node(), 1.8f, 0.8));
    seq.AppendCallback(alive([this] {
      if (layer->eyeballRight && layer->lensRight) {
        // The eyeball itself takes over the lens layer's place and sprite, so the tool's own lens
        // can be hidden in the same step without the eye losing it.
        layer->eyeballRight->node()->SetPosition(LayerPosition(layer->lensRight));
        layer->eyeballRight->sprite = layer->lensRight->sprite;
      }
      HalfOpenUpEye();
      // Parks the hidden tool at the starting point for the second lens; the scale is set back to
      // 2.2 from the 1.8 it shrank to.
      node()->SetPosition({-6.44f, -12.56f, 0});
      Carry(false);
      Vibration::VibrateOnce();
      node()->SetLocalScale({2.2f, 2.2f, 2.2f});
    }));
    seq.AppendCallback(alive([this] {
      if (layer->eyeWhiteLeft) FocusOnLayer(layer->eyeWhiteLeft->node(), 1, {}, true);
    }));
    seq.AppendInterval(1);
    seq.AppendCallback(alive([this] {
      OpenUpEye();
      if (LensCase && LensCase->HasAnimation("action1"))
        LensCase->SetAnimation(0, "action1", false);
    }));
    seq.AppendInterval(0.5);
    seq.AppendCallback(alive([this] {
      if (Lens() && layer->lensLeft) Lens()->sprite = layer->lensLeft->sprite;
      Carry(true);
      // The left eye's waiting place mirrors the right one's by negating x. The interval after it
      // matches the move's one second, since the chain does not wait for a tween started inside a
      // callback.
      eng::tw::Move(node(), eng::Vec3{-endPos.x, endPos.y, 0}, 1);
    }));
    seq.AppendInterval(1);
    // Contacts count again only now, about 3.7 seconds after the first one (0.4 + 0.8 + 1 + 0.5 +
    // 1), when the second lens has arrived.
    seq.AppendCallback(alive([this] { Collided = false; }));
    return;
  }
  // This was the last lens, so input stops for good, whereas after the first one isReady stays set
  // and Collided alone holds the tool.
  isReady = false;
  seq.Append(eng::tw::Move(node(), LayerPosition(layer->lensLeft), 0.4));
  seq.Append(eng::tw::Scale(node(), 1.8f, 0.8));
  seq.AppendCallback(alive([this] {
    if (layer->eyeballLeft && layer->lensLeft) {
      layer->eyeballLeft->node()->SetPosition(LayerPosition(layer->lensLeft));
      layer->eyeballLeft->sprite = layer->lensLeft->sprite;
    }
    Vibration::VibrateOnce();
    node()->SetPosition({-10, -12.56f, 0});
    Carry(false);
    node()->SetLocalScale({2.2f, 2.2f, 2.2f});
  }));
  seq.AppendInterval(0.5);
  seq.AppendCallback(alive([this] {
    OpenUpEye();
    ShowBottomBar();
    FocusReset(1);
    // The case hangs under the level base, so removing the tool's node would leave it behind.
    if (LensCase) world().Destroy(LensCase->node());
    if (ToolHost* h = host()) h->OnFinishTool();
  }));
}

// ---- brow trimmer -----------------------------------------------------------------------------

void BrowTrimmerBlade::Update() {
  if (!isReady || !ToolInputEnabled()) return;
  if (Pressed() && !OverUI()) {
    isDragging = true;
    DragOffset = node()->position() - PointerWorld();
  }
  // Repeats every frame from the contact until the chain clears Collided, so the half speed also
  // holds for the action1 animation that the chain starts 0.2 seconds later.
  if (Collided) {
    // Trimming: half speed, the trimmer's buzz, and it no longer follows the pointer.
    SetPlaybackSpeed(0.5f);
    tools::PlaySound(sound);
    return;
  }
  // Dragging is the permission to follow and isDragging the player's grab; a contact withdraws the
  // permission.
  if (!Dragging) return;
  if (Held() && isDragging) FollowPointer(*this, PointerWorld(), DragOffset);
  if (Released()) isDragging = false;
}

void BrowTrimmerBlade::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!isReady || Collided || !other) return;
  Collided = true;
  Dragging = false;
  // Keeps the touched hairs from reporting further contacts while the blade works on them.
  other->SetEnabled(false);
  float t = toolAnimation ? toolAnimation->AnimationDuration("action1") : 0.5f;
  eng::Ref<eng::Node> touched(other->node());
  auto seq = eng::tw::NewSequence(world());
  seq.AppendCallback(eng::WhileAlive(this, [this, touched] { MoveWhenCollided(touched.get()); }));
  seq.AppendInterval(0.2);
  seq.AppendCallback(eng::WhileAlive(this, [this, t] {
    StartRoutine(Vibration::VibrateAuto(t));
    Play("action1", false);
  }));
  // At half speed the animation lasts twice its length: one of 0.5 seconds needs 1 second here,
  // and Finish follows 1.2 seconds after the contact.
  seq.AppendInterval(2 * t);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    // Cleared before Collided, so Update is already shut when Collided drops and does not take up
    // the pointer again.
    isReady = false;
    Finish();
    Collided = false;
  }));
}

void BrowTrimmerBlade::MoveWhenCollided(eng::Node* touched) {
  // The blade goes onto the stray hairs it touched; without them, onto the brow.
  eng::Vec3 at = touched ? touched->position() : LayerPosition(Brow());
  // Aims the tip, not the node's origin, at the hairs. The move takes 0.2 seconds, the same as the
  // wait before the cutting animation.
  eng::Vec3 to = tools::ToolPosForTip(node(), at);
  eng::tw::Move(node(), eng::Vec3{to.x, to.y, 0}, 0.2).SetEase(eng::Ease::Linear);
}

TargetLayer::Layer BrowTrimmerTool::Brow() const {
  return layer ? layer->browRight : TargetLayer::Layer();
}

TargetLayer::Layer BrowTrimmerLeft::Brow() const {
  return layer ? layer->browLeft : TargetLayer::Layer();
}

void BrowTrimmerTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  isDragging = false;
  HideBottomBar();
  if (leftHalf) {
    leftHalf->SetActive(false);
    // Set apart from this node, which MoveOut destroys just as the left half begins its turn.
    if (eng::Node* parent = ToolParent()) leftHalf->SetParent(parent, true);
  }
  // Entry 0 holds the right brow's hairs and entry 1 the left's. Both are shown from the start,
  // but the left ones get their box when the left half is set up.
  for (size_t i = 0; i < 2 && i < layer->strayBrowHairs.size(); ++i)
    Show(layer->strayBrowHairs[i], true);
  if (!layer->strayBrowHairs.empty()) tools::FitBox(LayerNode(layer->strayBrowHairs[0]));
  MoveIn();
}

void BrowTrimmerTool::MoveIn() {
  node()->SetPosition(startPos);
  auto seq = eng::tw::NewSequence(world());
  seq.AppendCallback(eng::WhileAlive(this, [this] { FocusResize(kEyeZoom, 1); }));
  seq.AppendInterval(1);
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    if (layer->browRight) FocusOnLayer(layer->browRight->node(), 1, {}, true);
    Play("open", false);
    // Holds the opening animation still while the blade travels; the last step of the chain lets
    // it run.
    SetPlaybackSpeed(0);
  }));
  seq.AppendInterval(1);
  // Appended to the chain, unlike the lens tool's move, so the blade is not ready before it has
  // arrived, 3 seconds after the start.
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    isReady = true;
    SetPlaybackSpeed(1);
  }));
}

void BrowTrimmerTool::Finish() {
  // The blade must not touch anything on its way out.
  tools::EnableCollider(node(), false);
  if (ToolHost* h = host()) h->SetStepCount(1);
  MoveOut();
  if (!layer->strayBrowHairs.empty()) Show(layer->strayBrowHairs[0], false);
}

// The hand-over between the halves: once this blade is off, the left one is activated, then
// initialised with the same host, and this node goes last. The host is not told that the tool is
// finished, because the left half does that after its own turn.
void BrowTrimmerTool::MoveOut() {
  eng::tw::Move(node(), startPos, 1).OnComplete(eng::WhileAlive(this, [this] {
    if (leftHalf) {
      leftHalf->SetActive(true);
      if (auto* left = leftHalf->GetComponent<bb::BrowTrimmerLeft>(); left && host())
        left->InitTool(*host(), {});
    }
    world().Destroy(node());
  }));
}

void BrowTrimmerLeft::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  isDragging = false;
  HideBottomBar();
  node()->SetLocalScale({1.5f, 1.5f, 1.5f});
  if (layer->strayBrowHairs.size() > 1) tools::FitBox(LayerNode(layer->strayBrowHairs[1]));
  MoveIn();
}

// Shorter than the right half's entry, as the view is normally still zoomed from it: the blade
// sets off after 0.5 seconds, while the view is still sliding across, and is ready after 1.5.
void BrowTrimmerLeft::MoveIn() {
  node()->SetPosition(startPos);
  auto seq = eng::tw::NewSequence(world());
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    Play("open", false);
    SetPlaybackSpeed(0);
    if (layer->browLeft) FocusOnLayer(layer->browLeft->node(), 1, {}, true);
    FocusResize(kEyeZoom, 1);
  }));
  seq.AppendInterval(0.5);
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    isReady = true;
    SetPlaybackSpeed(1);
  }));
}

// As the second half, this one also closes the step: it brings the bottom bar back and resets the
// view during the second in which the blade leaves.
void BrowTrimmerLeft::Finish() {
  ClearDotLineRect();
  ShowBottomBar();
  tools::EnableCollider(node(), false);
  if (layer->strayBrowHairs.size() > 1) Show(layer->strayBrowHairs[1], false);
  FocusReset(1);
  MoveOut();
}

void BrowTrimmerLeft::MoveOut() {
  eng::tw::Move(node(), startPos, 1).OnComplete(eng::WhileAlive(this, [this] {
    world().Destroy(node());
    if (ToolHost* h = host()) h->OnFinishTool();
  }));
}

// ---- face roller ------------------------------------------------------------------------------

void FaceRollerTool::InitTool(ToolHost& host, const std::vector<std::any>& info) {
  ToolBase::InitTool(host, info);
  if (!layer) return;
  // The tool needs a box collider of its own; without one TouchCallback can never find a contact
  // and just keeps the roller in view.
  thisCollider = eng::Ref<eng::Collider2D>(node()->GetComponent<eng::BoxCollider2D>());
  Show(layer->fullerFace, true);
  targetCollider = eng::Ref<eng::Collider2D>(tools::FitBox(LayerNode(layer->fullerFace)));
  // The move-in is passed as a callback, so the roller waits for the host to run it rather than
  // starting together with the camera.
  host.ResetCamera(1, eng::WhileAlive(this, [this] { MoveIn(); }), 1, {0, 0, 0});
  HideBottomBar();
}

void FaceRollerTool::MoveIn() {
  auto seq = eng::tw::NewSequence(world());
  seq.Append(eng::tw::Move(node(), endPos, 1));
  seq.AppendCallback(eng::WhileAlive(this, [this] { isReady = true; }));
}

void FaceRollerTool::Update() {
  if (!isReady || !ToolInputEnabled()) return;
  eng::Vec3 p = PointerWorld();
  if (Pressed()) {
    eng::Vec3 pos = node()->position();
    // Pointer minus tool, the opposite sign to FollowPointer, and therefore subtracted below: with
    // the tool at x 1 and the pointer at 1.5, moving the pointer to 3 puts the tool at 2.5.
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

// Checks for contact by asking the two colliders, on every held frame and again at the release.
// With no contact, or with a collider gone, it only keeps the roller in view.
void FaceRollerTool::TouchCallback() {
  eng::Node* face = targetCollider ? targetCollider->node() : nullptr;
  if (!face || !thisCollider || !thisCollider->IsTouching(targetCollider.get())) {
    DragAreaControl();
    return;
  }
  // Both flags drop before the chain is built, so Update cannot come back here and start a second
  // one.
  isDragging = false;
  isReady = false;
  targetPos = face->position();
  auto seq = eng::tw::NewSequence(world());
  seq.Append(eng::tw::Move(node(), tools::ToolPosForTip(node(), targetPos), 0.5));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    tools::PlaySoundOnce(sound);
    Vibration::VibrateOnce();
    // Removes just the collider component; the layer's node stays and is hidden by the next call.
    if (targetCollider) world().Destroy(targetCollider.get());
    Show(layer->fullerFace, false);
  }));
  seq.AppendInterval(0.5);
  eng::Node* self = node();
  auto* sprite = node()->GetComponentInChildren<eng::SpriteRenderer>();
  if (sprite) {
    seq.Append(eng::tw::Float(
        world(), sprite, [sprite] { return sprite->color.a; },
        [sprite](float a) { sprite->color.a = a; }, 0, 1));
  } else {
    // Without a sprite to fade, an equal wait keeps the timing the same: the tool ends 2 seconds
    // after the contact either way (0.5 + 0.5 + 1).
    seq.AppendInterval(1);
  }
  seq.AppendCallback(eng::WhileAlive(this, [this, self] {
    world().Destroy(self);
    if (ToolHost* h = host()) h->OnFinishTool();
  }));
}

}  // namespace bb
