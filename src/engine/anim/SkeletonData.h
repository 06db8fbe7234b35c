// The data of a skeletal animation, read from a JSON resource:
//
//   {"animations": {"idle": {"duration": 1.2,
//                            "events": [{"time": 0.5, "name": "on"}],
//                            "bones": {"Body/Arm": {"position": [{"time": 0, "value": [0, 1]}],
//                                                   "rotation": [{"time": 0, "value": 30}],
//                                                   "scale": [{"time": 0, "value": [1, 1]}],
//                                                   "sprite": [{"time": 0, "value":
//                                                   "Art/arm"}]}}}},
//    "skins": {"default": {"Body/Arm": "Art/arm"}, "red": {"Body/Arm": "Art/arm_red"}}}
//
// Bones are child nodes by path below the animated node. Position (local x, y), rotation (local
// z, degrees) and scale (local x, y; a number scales both) are interpolated linearly between keys
// unless a key says "curve": "stepped"; sprite keys always step. A skin names the setup picture
// of children; "default" applies under every other skin. A missing duration is the time of the
// last key or event. Damaged parts are skipped with a warning; a damaged file is an empty skeleton.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Json.h"

namespace eng {

class Resources;

struct AnimationEvent {
  float time = 0;  // seconds from the animation's start
  std::string name;
};

template <class T>
struct Keyframe {
  float time = 0;
  T value{};
  bool stepped = false;  // hold this value until the next key
};

struct BoneTimeline {
  std::string path;
  std::vector<Keyframe<Vec2>> position;
  std::vector<Keyframe<float>> rotation;
  std::vector<Keyframe<Vec2>> scale;
  std::vector<Keyframe<std::string>> sprite;
};

struct Animation {
  std::string name;
  float duration = 0;                  // seconds
  std::vector<AnimationEvent> events;  // sorted by time
  std::vector<BoneTimeline> bones;
  const BoneTimeline* FindBone(std::string_view path) const;
};

// Child path → sprite resource name ("" hides the picture).
using Skin = std::map<std::string, std::string, std::less<>>;

class SkeletonData {
 public:
  // What the data drives on one child: the union over all animations and skins.
  struct Target {
    std::string path;
    bool position = false, rotation = false, scale = false, sprite = false;
  };

  // Never nullptr: a damaged document gives an empty skeleton (with warnings).
  static std::shared_ptr<SkeletonData> Parse(const Json& doc, std::string name);
  // By resource name; a missing or damaged resource gives an empty skeleton (with a warning).
  static std::shared_ptr<SkeletonData> Load(Resources& resources, const std::string& name);
  static void RegisterLoader(Resources& resources);

  const std::string& name() const { return name_; }
  const Animation* FindAnimation(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const std::map<std::string, Animation, std::less<>>& animations() const { return animations_; }
  const std::map<std::string, Skin, std::less<>>& skins() const { return skins_; }
  const std::vector<Target>& targets() const { return targets_; }

 private:
  void ParseAnimation(const std::string& name, const Json& j);
  void ParseBone(Animation& animation, const std::string& path, const Json& j);
  void ParseSkin(const std::string& name, const Json& j);
  void CollectTargets();
  template <class... Args>
  void Warn(const Args&... args) const;

  std::string name_;
  std::map<std::string, Animation, std::less<>> animations_;
  std::map<std::string, Skin, std::less<>> skins_;
  std::vector<Target> targets_;
};

// The value of a timeline at a time (clamped to its first and last keys). Timelines must not be
// empty.
Vec2 SampleKeys(const std::vector<Keyframe<Vec2>>& keys, float time);
float SampleKeys(const std::vector<Keyframe<float>>& keys, float time);
const std::string& SampleKeys(const std::vector<Keyframe<std::string>>& keys, float time);

}  // namespace eng
