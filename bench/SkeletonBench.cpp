// Frame cost of 100 puppets animated from data (four keyed children each: a position, a rotation,
// a scale and a picture swap, plus an event) against the same motion written by hand-coded
// components, measured in turn in the same run: "ratio" is what the data-driven stand-in costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BenchFigures.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/SpriteSwap.h"
#include "engine/scene/World.h"

namespace {

class NullSwap : public eng::Component, public eng::SpriteSwapTarget {
 public:
  void SwapSprite(const std::string&) override {}
};

// The same pose as "idle", computed directly.
class HandPose : public eng::Component {
 protected:
  void Start() override {
    for (const char* name : {"A", "B", "C", "D"})
      parts_.push_back(node()->Find(name));
    swap_ = parts_[3]->GetComponent<NullSwap>();
  }
  void Update() override {
    t_ = std::fmod(t_ + world().deltaTime(), 1.0f);
    parts_[0]->SetLocalPosition({t_, t_, 0});
    parts_[1]->SetLocalEulerAngles({0, 0, 90 * t_});
    parts_[2]->SetLocalScale({1 + t_, 1 + t_, 1});
    const char* sprite = t_ < 0.5f ? "a" : "b";
    if (sprite != shown_) swap_->SwapSprite(shown_ = sprite);
  }

 private:
  std::vector<eng::Node*> parts_;
  NullSwap* swap_ = nullptr;
  float t_ = 0;
  std::string shown_;
};

std::shared_ptr<const eng::SkeletonData> PuppetData() {
  return eng::SkeletonData::Parse(eng::Json::parse(R"({"animations": {"idle": {"duration": 1,
      "events": [{"time": 0.5, "name": "step"}], "bones": {
      "A": {"position": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [1, 1]}]},
      "B": {"rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
      "C": {"scale": [{"time": 0, "value": 1}, {"time": 1, "value": 2}]},
      "D": {"sprite": [{"time": 0, "value": "a"}, {"time": 0.5, "value": "b"}]}}}}})"),
                                  "puppet");
}

void BuildScene(eng::World& world, bool animated) {
  auto data = PuppetData();
  for (int i = 0; i < 100; ++i) {
    eng::Node* root = world.CreateNode("Puppet" + std::to_string(i));
    for (const char* name : {"A", "B", "C"})
      world.CreateNode(name, root);
    world.CreateNode("D", root)->AddComponent<NullSwap>();
    if (!animated) {
      root->AddComponent<HandPose>();
      continue;
    }
    auto* skeleton = root->AddComponent<eng::SkeletonAnimation>();
    skeleton->SetSkeletonData(data);
    skeleton->SetAnimation(0, "idle", true);
  }
}

// Each iteration steps both worlds by 16 frames: the hand-written one is the baseline of "ratio".
void BM_PuppetsSkeletonOverHandWritten(benchmark::State& state) {
  eng::World hand, animated;
  BuildScene(hand, false);
  BuildScene(animated, true);
  auto frames = [](eng::World& world) {
    return [&world] {
      for (int i = 0; i < 16; ++i)
        world.Step(1.0 / 60);
    };
  };
  bbbench::PairedRatio(state, frames(hand), frames(animated));
}
BENCHMARK(BM_PuppetsSkeletonOverHandWritten);

}  // namespace
