// What the tween and routine schedulers cost on top of the work they drive. Each benchmark
// advances 10,000 animated values on nodes by one 1/60 s frame per iteration. The baseline is a
// plain loop that evaluates the same eases and writes the same values through the same node
// setters; the "Ratio" benchmarks time the baseline and the engine alternately in one run and
// report engine time / baseline time as the counter "ratio" (targets: tweens <= 1.5, routines
// <= 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/Ease.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"

namespace {

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60;
constexpr double kLong = 1e6;  // long enough that nothing finishes while measuring
constexpr eng::Ease kEases[] = {eng::Ease::Linear,  eng::Ease::OutQuad,   eng::Ease::InSine,
                                eng::Ease::OutSine, eng::Ease::InOutSine, eng::Ease::OutBack,
                                eng::Ease::InBack};

// Even entries animate a node's whole local position (Vec3), odd ones only its x (a float).
struct Animated {
  eng::Node* node;
  eng::Ease ease;
  bool vec3;
  eng::Vec3 from, to;
  double elapsed = 0;  // each value keeps its own clock, as each tween does
  double duration = kLong;
};

std::vector<Animated> MakeScene(eng::World& world) {
  std::vector<Animated> out;
  out.reserve(kCount);
  for (int i = 0; i < kCount; ++i) {
    eng::Node* n = world.CreateNode("N");
    eng::Vec3 to{static_cast<float>(i % 97), static_cast<float>(i % 13), 0};
    out.push_back({n, kEases[i % std::size(kEases)], i % 2 == 0, {}, to});
  }
  return out;
}

// The same work with no scheduler: elapsed time, eased progress, one write per value.
struct PlainLoop {
  std::vector<Animated>* items;
  void Step() {
    for (Animated& a : *items) {
      a.elapsed += kFrame;
      float t = static_cast<float>(std::min(a.elapsed / a.duration, 1.0));
      float e = eng::EvaluateEase(a.ease, t);
      if (a.vec3) {
        a.node->SetLocalPosition(eng::Lerp(a.from, a.to, e));
      } else {
        eng::Vec3 p = a.node->localPosition();
        p.x = eng::Lerp(a.from.x, a.to.x, e);
        a.node->SetLocalPosition(p);
      }
    }
  }
};

void StartTweens(eng::World& world, std::vector<Animated>& items) {
  for (Animated& a : items) {
    auto h = a.vec3 ? eng::tw::LocalMove(a.node, a.to, kLong)
                    : eng::tw::LocalMoveX(a.node, a.to.x, kLong);
    h.SetEase(a.ease);
  }
  world.tweens().BeginFrame();
  world.tweens().Update(kFrame, kFrame);  // starts them all: from-values taken
}

class Owner : public eng::Component {};

eng::Routine Animate(const Animated* a, eng::World* world) {
  double start = world->time();
  for (;;) {
    float e = eng::EvaluateEase(a->ease, static_cast<float>((world->time() - start) / kLong));
    if (a->vec3) {
      a->node->SetLocalPosition(eng::Lerp(a->from, a->to, e));
    } else {
      eng::Vec3 p = a->node->localPosition();
      p.x = eng::Lerp(a->from.x, a->to.x, e);
      a->node->SetLocalPosition(p);
    }
    co_await eng::NextFrame();
  }
}

// The routines live on 100 owner components, a hundred each.
void StartRoutines(eng::World& world, std::vector<Animated>& items) {
  std::vector<Owner*> owners;
  for (int i = 0; i < 100; ++i)
    owners.push_back(world.CreateNode("Owner")->AddComponent<Owner>());
  for (size_t i = 0; i < items.size(); ++i)
    owners[i % owners.size()]->StartRoutine(Animate(&items[i], &world));
  world.Step(kFrame);
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

template <class Engine>
void Alternate(benchmark::State& state, PlainLoop& loop, Engine&& engineStep) {
  using Clock = std::chrono::steady_clock;
  double loopTime = 0, engineTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    loop.Step();
    auto t1 = Clock::now();
    engineStep();
    auto t2 = Clock::now();
    loopTime += Seconds(t1 - t0);
    engineTime += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  state.counters["ratio"] = engineTime / loopTime;
  state.counters["loop_us"] = loopTime / static_cast<double>(state.iterations()) * 1e6;
}

void BM_PlainLoop(benchmark::State& state) {
  eng::World world;
  auto items = MakeScene(world);
  PlainLoop loop{&items};
  for (auto _ : state)
    loop.Step();
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

void BM_Tweens(benchmark::State& state) {
  eng::World world;
  auto items = MakeScene(world);
  StartTweens(world, items);
  for (auto _ : state)
    world.tweens().Update(kFrame, kFrame);
}
BENCHMARK(BM_Tweens)->Unit(benchmark::kMicrosecond);

void BM_Routines(benchmark::State& state) {
  eng::World world;
  auto items = MakeScene(world);
  StartRoutines(world, items);
  for (auto _ : state)
    world.Step(kFrame);
}
BENCHMARK(BM_Routines)->Unit(benchmark::kMicrosecond);

void BM_TweensRatio(benchmark::State& state) {
  eng::World world;
  auto baseline = MakeScene(world);
  auto tweened = MakeScene(world);
  PlainLoop loop{&baseline};
  StartTweens(world, tweened);
  Alternate(state, loop, [&] { world.tweens().Update(kFrame, kFrame); });
}
BENCHMARK(BM_TweensRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole frame runs: the routine phase is most of it, the rest is what a frame with 100
// components costs anyway.
void BM_RoutinesRatio(benchmark::State& state) {
  eng::World world;
  auto baseline = MakeScene(world);
  auto driven = MakeScene(world);
  PlainLoop loop{&baseline};
  StartRoutines(world, driven);
  Alternate(state, loop, [&] { world.Step(kFrame); });
}
BENCHMARK(BM_RoutinesRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
