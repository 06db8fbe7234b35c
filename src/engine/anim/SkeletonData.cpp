/*
 * Parses skeleton JSON into animations, skins and the list of child paths they drive, and samples
 * key lists at a given time. Parse reads the animations and skins first, because CollectTargets
 * merges the paths of both. A damaged key, event, bone or animation is dropped with a warning
 * while the rest is kept, and a failed load gives an empty skeleton instead of null. Keys are
 * sorted while parsing, which the binary search in the sampling functions depends on.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace {

// Fails for anything but a finite number. The output may already be overwritten when this returns
// false, so callers must discard it.
bool ReadFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return std::isfinite(out);
}

// With numberScalesBoth, 2 reads as {2, 2}; without it a plain number fails. Elements past the
// second are ignored, so [1, 2, 3] reads as {1, 2}.
bool ReadVec2(const Json& j, Vec2& out, bool numberScalesBoth) {
  float f = 0;
  if (numberScalesBoth && ReadFloat(j, f)) {
    out = {f, f};
    return true;
  }
  return j.is_array() && j.size() >= 2 && ReadFloat(j[0], out.x) && ReadFloat(j[1], out.y);
}

// Null is a valid value and reads as an empty name, whereas a key with no value at all is rejected
// by ParseBone.
bool ReadSprite(const Json& j, std::string& out) {
  if (j.is_null()) {
    out.clear();
    return true;
  }
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

template <class T>
T Lerp(const T& a, const T& b, float f) {
  return a + (b - a) * f;
}

// Keys around time: the last key at or before it and the one after it.
template <class T>
const T& SampleStepped(const std::vector<Keyframe<T>>& keys, float time) {
  // Finds the first key after time, so a key exactly at time already applies. With keys at 0, 1
  // and 2, time 1 gives the second value; a time before the first key gives the first value. The
  // list must not be empty.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
  return next == keys.begin() ? keys.front().value : std::prev(next)->value;
}

template <class T>
T SampleLinear(const std::vector<Keyframe<T>>& keys, float time) {
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const auto& prev = *std::prev(next);
  float span = next->time - prev.time;
  // The stepped flag belongs to the key that opens the span and holds its value until the next key
  // is reached.
  if (prev.stepped || span <= 0) return prev.value;
  return Lerp(prev.value, next->value, (time - prev.time) / span);
}

}  // namespace

Vec2 SampleKeys(const std::vector<Keyframe<Vec2>>& keys, float time) {
  return SampleLinear(keys, time);
}
float SampleKeys(const std::vector<Keyframe<float>>& keys, float time) {
  return SampleLinear(keys, time);
}
// Names cannot be blended, so these keys step whatever their curve says. The result refers into
// the list and must not outlive it.
const std::string& SampleKeys(const std::vector<Keyframe<std::string>>& keys, float time) {
  return SampleStepped(keys, time);
}

// The returned pointer refers into bones, so it is valid only while the animation lives and its
// bone list is unchanged.
const BoneTimeline* Animation::FindBone(std::string_view path) const {
  for (auto& b : bones)
    if (b.path == path) return &b;
  return nullptr;
}

template <class... Args>
void SkeletonData::Warn(const Args&... args) const {
  LogWarning("skeleton data '", name_, "': ", args...);
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : &it->second;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
  auto it = skins_.find(name);
  return it == skins_.end() ? nullptr : &it->second;
}

std::shared_ptr<SkeletonData> SkeletonData::Parse(const Json& doc, std::string name) {
  auto data = std::make_shared<SkeletonData>();
  // The name is set before any parsing, because Warn puts it in each message.
  data->name_ = std::move(name);
  if (!doc.is_object()) {
    data->Warn("not a JSON object; the skeleton is empty");
    return data;
  }
  if (auto it = doc.find("animations"); it != doc.end()) {
    if (it->is_object()) {
      for (auto& [key, value] : it->items())
        data->ParseAnimation(key, value);
    } else {
      data->Warn("\"animations\" is not an object");
    }
  }
  if (auto it = doc.find("skins"); it != doc.end()) {
    if (it->is_object()) {
      for (auto& [key, value] : it->items())
        data->ParseSkin(key, value);
    } else {
      data->Warn("\"skins\" is not an object");
    }
  }
  data->CollectTargets();
  return data;
}

void SkeletonData::ParseAnimation(const std::string& name, const Json& j) {
  if (!j.is_object()) {
    Warn("animation '", name, "' is not an object; skipped");
    return;
  }
  Animation a;
  a.name = name;
  // Gathers the latest event or key time, which becomes the duration when the document gives none:
  // an event at 0.5 and a last key at 1.2 give 1.2 seconds.
  float last = 0;
  if (auto ev = j.find("events"); ev != j.end() && ev->is_array()) {
    for (auto& e : *ev) {
      AnimationEvent event;
      // A non-object gives the end iterator for both lookups, so the single test below covers it
      // together with missing members, and neither iterator is read before that test.
      auto t = e.is_object() ? e.find("time") : e.end();
      auto n = e.is_object() ? e.find("name") : e.end();
      if (t == e.end() || n == e.end() || !ReadFloat(*t, event.time) || !n->is_string()) {
        Warn("animation '", name, "' has an event without a time and a name; skipped");
        continue;
      }
      // A pass starts at 0 and would skip an earlier event, so -0.5 becomes 0.
      event.time = std::max(0.0f, event.time);
      event.name = n->get<std::string>();
      last = std::max(last, event.time);
      a.events.push_back(std::move(event));
    }
    // AnimationState::FirePass stops at the first event beyond its range and so needs them in time
    // order. The stable sort keeps events with equal times in document order.
    std::stable_sort(a.events.begin(), a.events.end(),
                     [](auto& x, auto& y) { return x.time < y.time; });
  }
  if (auto bones = j.find("bones"); bones != j.end() && bones->is_object()) {
    for (auto& [path, timelines] : bones->items())
      ParseBone(a, path, timelines);
  }
  for (auto& b : a.bones) {
    for (auto& k : b.position)
      last = std::max(last, k.time);
    for (auto& k : b.rotation)
      last = std::max(last, k.time);
    for (auto& k : b.scale)
      last = std::max(last, k.time);
    for (auto& k : b.sprite)
      last = std::max(last, k.time);
  }
  a.duration = last;
  // A valid duration wins even over later keys. With the last key at 1.2, a duration of 2 holds
  // the final values for 0.8 seconds, while a duration of 1 cuts off the last 0.2.
  if (auto d = j.find("duration"); d != j.end()) {
    float duration = 0;
    if (ReadFloat(*d, duration) && duration >= 0) {
      a.duration = duration;
    } else {
      Warn("animation '", name, "' has a bad duration; using ", last);
    }
  }
  animations_[name] = std::move(a);
}

void SkeletonData::ParseBone(Animation& animation, const std::string& path, const Json& j) {
  if (!j.is_object()) {
    Warn("bone '", path, "' of '", animation.name, "' is not an object; skipped");
    return;
  }
  BoneTimeline bone;
  bone.path = path;
  // Shared by the four channels, each with its own value reader. A missing property leaves its
  // list empty, which PoseBone and ApplyPose treat as not keyed.
  auto parseKeys = [&](const char* property, auto& keys, auto read) {
    auto it = j.find(property);
    if (it == j.end()) return;
    if (!it->is_array()) {
      Warn("\"", property, "\" of '", path, "' in '", animation.name, "' is not a key list");
      return;
    }
    for (auto& k : *it) {
      typename std::decay_t<decltype(keys)>::value_type key;
      auto t = k.is_object() ? k.find("time") : k.end();
      auto v = k.is_object() ? k.find("value") : k.end();
      if (t == k.end() || v == k.end() || !ReadFloat(*t, key.time) || !read(*v, key.value)) {
        Warn("a \"", property, "\" key of '", path, "' in '", animation.name, "' is damaged");
        continue;
      }
      auto curve = k.find("curve");
      // A missing curve, or any value other than "stepped", means linear.
      key.stepped =
          curve != k.end() && curve->is_string() && curve->get<std::string>() == "stepped";
      keys.push_back(std::move(key));
    }
    // Of several keys at the same time, the stable sort leaves the last one in the document as the
    // one that applies from that time on.
    std::stable_sort(keys.begin(), keys.end(), [](auto& x, auto& y) { return x.time < y.time; });
  };
  parseKeys("position", bone.position,
            [](const Json& v, Vec2& out) { return ReadVec2(v, out, false); });
  parseKeys("rotation", bone.rotation, ReadFloat);
  parseKeys("scale", bone.scale, [](const Json& v, Vec2& out) { return ReadVec2(v, out, true); });
  parseKeys("sprite", bone.sprite, ReadSprite);
  // A bone with no usable keys is added too; its path then becomes a target with no channel set.
  animation.bones.push_back(std::move(bone));
}

void SkeletonData::ParseSkin(const std::string& name, const Json& j) {
  if (!j.is_object()) {
    Warn("skin '", name, "' is not an object; skipped");
    return;
  }
  // The skin is created before its entries are read, so FindSkin finds it even if none of them is
  // usable.
  Skin& skin = skins_[name];
  for (auto& [path, sprite] : j.items()) {
    std::string value;
    if (ReadSprite(sprite, value)) {
      skin[path] = value;
    } else {
      Warn("skin '", name, "' has a bad sprite for '", path, "'");
    }
  }
}

// Merges the channels of each path over the whole document: if one animation keys the position of
// "arm" and another its rotation, the single target has both flags. PoseBone can then return a
// channel to rest when the current animation does not key it, and leaves alone the channels that
// no animation keys. Bones point to these targets, so the list must be complete before the data is
// bound.
void SkeletonData::CollectTargets() {
  auto target = [this](const std::string& path) -> Target& {
    for (auto& t : targets_)
      if (t.path == path) return t;
    targets_.push_back(Target{path});
    return targets_.back();
  };
  for (auto& [name, animation] : animations_)
    for (auto& b : animation.bones) {
      Target& t = target(b.path);
      t.position |= !b.position.empty();
      t.rotation |= !b.rotation.empty();
      t.scale |= !b.scale.empty();
      t.sprite |= !b.sprite.empty();
    }
  // A path with a skin picture needs the sprite flag even if no animation keys it, because
  // ApplyPose skips pictures on targets without it.
  for (auto& [name, skin] : skins_)
    for (auto& [path, sprite] : skin)
      target(path).sprite = true;
}

void SkeletonData::RegisterLoader(Resources& resources) {
  resources.RegisterLoader<SkeletonData>(
      {".json", ""},
      [](const std::string& path, const std::string& name) -> std::shared_ptr<SkeletonData> {
        auto text = files::ReadText(path);
        // Parsing accepts comments and does not throw; a syntax error gives a discarded value,
        // which is tested next along with an unreadable file.
        Json doc = text ? Json::parse(*text, nullptr, false, true) : Json();
        if (!text || doc.is_discarded()) {
          LogWarning("skeleton data '", name, "' is not valid JSON; the skeleton is empty");
          auto empty = std::make_shared<SkeletonData>();
          empty->name_ = name;
          return empty;
        }
        return Parse(doc, name);
      });
}

std::shared_ptr<SkeletonData> SkeletonData::Load(Resources& resources, const std::string& name) {
  // Registering here spares callers a set-up step before their first load.
  RegisterLoader(resources);
  if (auto data = resources.Load<SkeletonData>(name)) return data;
  LogWarning("skeleton data '", name, "' not found; the skeleton is empty");
  auto empty = std::make_shared<SkeletonData>();
  // Even empty data carries the requested name, because Skeleton::Bind compares names and would
  // load again on a mismatch.
  empty->name_ = name;
  return empty;
}

}  // namespace eng
