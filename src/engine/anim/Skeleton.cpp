/*
 * Binds skeleton data to the child nodes of a component and writes the playing animation's pose to
 * them. Bind resolves each target path to a node and records its rest transform; ApplyPose then
 * samples the current entry's timelines at that entry's time. Names set before Awake are held
 * until it binds the data and starts the animation. Bones hold raw pointers into the data and the
 * animation, so they are cleared before the data is replaced, and posedEntry_ keeps the timelines
 * alive.
 */
#include "engine/anim/Skeleton.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteSwap.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// Picks the first component that can swap pictures; a second one on the same node is not reached.
SpriteSwapTarget* FindSwapTarget(const Node& node) {
  for (auto& c : node.components())
    if (auto* t = dynamic_cast<SpriteSwapTarget*>(c.get())) return t;
  return nullptr;
}

}  // namespace

// Starts with empty data, so data_ can be dereferenced before anything is loaded.
Skeleton::Skeleton() : data_(std::make_shared<SkeletonData>()) {}

void Skeleton::SetSkeletonData(const std::string& resourceName) {
  Unbind();
  dataName_ = resourceName;
  if (awake_) Bind();
}

// Null becomes empty data with an empty name. Since dataName_ is taken from the data itself, Bind
// sees matching names and keeps this object instead of loading one.
void Skeleton::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  Unbind();
  dataName_ = data ? data->name() : std::string();
  data_ = data ? std::move(data) : std::make_shared<SkeletonData>();
  state_.SetData(data_);
  if (awake_) Bind();
}

void Skeleton::Awake() {
  awake_ = true;
  // Binding comes before playing, because SetAnimation looks the name up in the bound data and
  // poses the bones found here.
  Bind();
  if (!pendingAnimation_.empty()) SetAnimation(0, std::exchange(pendingAnimation_, {}), loop);
}

// Gives the children back their setup pose before other data takes them over, so the new data
// finds them as they were authored (the bones point into the old data: they go first).
void Skeleton::Unbind() {
  SetToSetupPose();
  bones_.clear();
  posedEntry_.reset();
}

// Takes the data, finds the children it drives and remembers their setup transforms.
void Skeleton::Bind() {
  // On a repeated bind this restores the old pose first, so the transforms recorded below are the
  // authored ones and not those of an animation in progress.
  Unbind();
  if (!dataName_.empty() && data_->name() != dataName_)
    data_ = SkeletonData::Load(world().resources(), dataName_);
  // This also clears the tracks, so whatever was playing ends when data is bound.
  state_.SetData(data_);
  for (const auto& target : data_->targets()) {
    Bone bone;
    bone.target = &target;
    Node* n = node()->Find(target.path);
    if (!n) {
      LogWarning(kind(), " on '", node()->Path(), "': no child '", target.path, "' to animate");
    } else {
      bone.node = n;
      bone.restPosition = n->localPosition();
      bone.restEuler = n->localEulerAngles();
      bone.restScale = n->localScale();
    }
    // A target without a node still gets a bone; PoseBone and ShowSprite skip it.
    bones_.push_back(std::move(bone));
  }
  skin_.clear();
  if (data_->FindSkin(initialSkin))
    skin_ = initialSkin;
  else if (!initialSkin.empty())
    LogWarning(kind(), " on '", node()->Path(), "': no skin '", initialSkin, "'");
  PrepareSkin();
  SetToSetupPose();
}

// Resolves each bone's setup picture: the chosen skin wins, then "default", and a path in neither
// gets none. If the chosen skin has only "arm" and the default has "arm" and "leg", the arm comes
// from the chosen skin and the leg from the default.
void Skeleton::PrepareSkin() {
  const Skin* chosen = data_->FindSkin(skin_);
  const Skin* fallback = data_->FindSkin("default");
  for (auto& bone : bones_) {
    bone.setupSprite.reset();
    for (const Skin* s : {chosen, fallback}) {
      if (!s) continue;
      if (auto it = s->find(bone.target->path); it != s->end()) {
        bone.setupSprite = it->second;
        break;
      }
    }
  }
}

void Skeleton::SetSkin(const std::string& name) {
  if (!data_->FindSkin(name)) {
    LogWarning(kind(), " on '", node()->Path(), "': no skin '", name, "'");
    return;
  }
  skin_ = name;
  PrepareSkin();
  SetToSetupPose();
  ApplyPose();
}

void Skeleton::SetToSetupPose() {
  // The timelines are set to null below, so the posed entry must be forgotten too; otherwise
  // ApplyPose would see the same entry and leave them null.
  posedEntry_.reset();
  for (auto& bone : bones_) {
    bone.timeline = nullptr;
    // Without a timeline each channel uses its rest value, so the time passed here has no effect.
    PoseBone(bone, 0);
    bone.shown.reset();  // the next swap is forced, whatever the picture shows now
    if (bone.setupSprite) ShowSprite(bone, *bone.setupSprite);
  }
}

bool Skeleton::CheckTrack(int track) const {
  if (track == 0) return true;
  LogWarning(kind(), " on '", node()->Path(), "': only track 0 exists (asked for ", track, ")");
  return false;
}

TrackEntryPtr Skeleton::SetAnimation(int track, const std::string& name, bool looping) {
  if (!CheckTrack(track)) return nullptr;
  auto entry = state_.SetAnimation(name, looping);
  ApplyPose();  // a frozen animation shows its first frame at once
  return entry;
}

TrackEntryPtr Skeleton::AddAnimation(int track, const std::string& name, bool looping,
                                     float delay) {
  if (!CheckTrack(track)) return nullptr;
  bool wasEmpty = !state_.current();
  auto entry = state_.AddAnimation(name, looping, delay);
  // Only an entry added to an empty track becomes current; a queued one leaves the pose alone
  // until its turn.
  if (wasEmpty) ApplyPose();
  return entry;
}

void Skeleton::ClearTracks() {
  state_.ClearTracks();
}

std::string Skeleton::animationName() const {
  if (!awake_) return pendingAnimation_;
  return state_.current() ? state_.current()->animationName() : std::string();
}

void Skeleton::SetAnimationName(const std::string& name) {
  if (!awake_) {
    pendingAnimation_ = name;
    return;
  }
  if (name.empty()) {
    ClearTracks();
    return;
  }
  SetAnimation(0, name, loop);
}

void Skeleton::Update() {
  Ref<Component> self(this);  // a callback may delete this component outright
  state_.Update(world().deltaTime() * timeScale);
  if (self) ApplyPose();
}

void Skeleton::ApplyPose() {
  const TrackEntry* entry = state_.current();
  if (!entry) return;  // nothing plays: the last pose stays
  if (state_.currentPtr() != posedEntry_) {
    // Holding the entry keeps its animation, and so these timeline pointers, alive.
    posedEntry_ = state_.currentPtr();
    // Paths are searched once per entry, not on each update. A target this animation lacks gets
    // null, which returns it to rest.
    for (auto& bone : bones_)
      bone.timeline = entry->animation().FindBone(bone.target->path);
  }
  float time = entry->AnimationTime();
  for (auto& bone : bones_) {
    PoseBone(bone, time);
    if (!bone.target->sprite) continue;
    // A keyed picture wins over the skin's; with neither, the node keeps the picture it has.
    if (bone.timeline && !bone.timeline->sprite.empty())
      ShowSprite(bone, SampleKeys(bone.timeline->sprite, time));
    else if (bone.setupSprite)
      ShowSprite(bone, *bone.setupSprite);
  }
}

// Writes only what changed, so an idle skeleton does not bump its children's transforms.
void Skeleton::PoseBone(Bone& bone, float time) {
  static const BoneTimeline kUnkeyed;
  Node* n = bone.node.get();
  if (!n) return;
  const auto& target = *bone.target;
  const BoneTimeline& keys = bone.timeline ? *bone.timeline : kUnkeyed;
  if (target.position) {
    // Only x and y are driven. The node's current z is written back, so depth set by other code is
    // kept.
    Vec2 p = keys.position.empty() ? bone.restPosition.xy() : SampleKeys(keys.position, time);
    Vec3 now = n->localPosition();
    if (now.x != p.x || now.y != p.y) n->SetLocalPosition({p.x, p.y, now.z});
  }
  if (target.rotation) {
    float z = keys.rotation.empty() ? bone.restEuler.z : SampleKeys(keys.rotation, time);
    Vec3 now = n->localEulerAngles();
    if (now.z != z) n->SetLocalEulerAngles({now.x, now.y, z});
  }
  if (target.scale) {
    Vec2 sc = keys.scale.empty() ? bone.restScale.xy() : SampleKeys(keys.scale, time);
    Vec3 now = n->localScale();
    if (now.x != sc.x || now.y != sc.y) n->SetLocalScale({sc.x, sc.y, now.z});
  }
}

void Skeleton::ShowSprite(Bone& bone, const std::string& sprite) {
  // Compares with the last picture swapped in here, not with what the node shows, so a change made
  // elsewhere stays until the name differs or the setup pose clears this record.
  if (bone.shown && *bone.shown == sprite) return;
  Node* n = bone.node.get();
  SpriteSwapTarget* target = n ? FindSwapTarget(*n) : nullptr;
  // Returning before shown is set means the swap is tried again on the next pose, should a target
  // be added later.
  if (!target) return;
  target->SwapSprite(sprite);
  bone.shown = sprite;
}

// Before waking, the two name setters only store their values, so loop and initialSkin may be set
// after them and still take effect.
ENG_REGISTER(Skeleton) {
  t.Property<std::string>(
       "skeletonData", [](const Skeleton& s) { return s.skeletonDataName(); },
       [](Skeleton& s, const std::string& v) { s.SetSkeletonData(v); })
      .Property<std::string>(
          "animationName", [](const Skeleton& s) { return s.animationName(); },
          [](Skeleton& s, const std::string& v) { s.SetAnimationName(v); })
      .Field("loop", &Skeleton::loop)
      .Field("timeScale", &Skeleton::timeScale)
      .Field("initialSkin", &Skeleton::initialSkin);
}

ENG_REGISTER(SkeletonAnimation) {
  t.Base<Skeleton>();
}
ENG_REGISTER(SkeletonGraphic) {
  t.Base<Skeleton>();
}

}  // namespace eng
