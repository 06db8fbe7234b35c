// Drawing costs: draw calls of a typical screen, frame CPU time against an empty frame, and
// render-target read-back against a plain memory copy. Ratios are measured in the same loop so
// machine speed cancels out.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// A world with a renderer and a main camera; with sprites, 200 of them in four runs of one
// texture each plus 50 UI quads from one atlas.
struct Scene {
  explicit Scene(bool populated) : renderer(world, 540, 960) {
    auto* cam = world.CreateNode("Camera")->AddComponent<eng::Camera>();
    cam->orthographicSize = 10;
    cam->isMain = true;
    if (!populated) return;
    for (int run = 0; run < 4; ++run) {
      auto tex = std::make_shared<eng::Texture>(eng::Image(64, 64, {255, 255, 255, 255}));
      for (int i = 0; i < 50; ++i) {
        eng::Node* n = world.CreateNode("S");
        n->SetLocalPosition({float(i % 10) - 5, float(run * 5 + i / 10) - 10, 0});
        auto* sr = n->AddComponent<eng::SpriteRenderer>();
        sr->sprite = eng::Sprite::FromTexture(tex);
      }
    }
    atlas = std::make_shared<eng::Texture>(eng::Image(256, 256, {255, 255, 255, 255}));
    renderer.AddUIPainter([this](eng::UIDrawList& ui) {
      for (int i = 0; i < 50; ++i)
        ui.AddQuad({float(i % 10) * 50, float(i / 10) * 50, 40, 40}, {0, 0, 0.5f, 0.5f},
                   eng::Color::White(), atlas);
    });
  }
  void Frame() { world.Step(kFrame); }

  eng::World world;
  eng::Renderer renderer;
  std::shared_ptr<eng::Texture> atlas;
};

void BM_SceneDrawCalls(benchmark::State& state) {
  eng::Graphics::EnsureHeadless();
  Scene scene(true);
  for (auto _ : state) {
    scene.Frame();
    glFinish();
  }
  state.counters["drawCalls"] = scene.renderer.drawCalls();
}
BENCHMARK(BM_SceneDrawCalls)->Unit(benchmark::kMillisecond);

// CPU time of a frame of the scene over that of an empty frame (GPU work is finished outside the
// timed parts).
void BM_SceneFrameRatio(benchmark::State& state) {
  eng::Graphics::EnsureHeadless();
  Scene empty(false), busy(true);
  double emptyTime = 0, busyTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    empty.Frame();
    auto t1 = Clock::now();
    glFinish();
    auto t2 = Clock::now();
    busy.Frame();
    auto t3 = Clock::now();
    glFinish();
    emptyTime += Seconds(t1 - t0);
    busyTime += Seconds(t3 - t2);
    state.SetIterationTime(Seconds(t3 - t2));
  }
  state.counters["ratio"] = busyTime / emptyTime;
  state.counters["empty_us"] = emptyTime / double(state.iterations()) * 1e6;
  state.counters["scene_us"] = busyTime / double(state.iterations()) * 1e6;
}
BENCHMARK(BM_SceneFrameRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One glReadPixels of a 1024 x 1024 target over a memcpy of the same 4 MB.
void BM_ReadbackRatio(benchmark::State& state) {
  eng::Graphics::EnsureHeadless();
  eng::RenderTarget target(1024, 1024, false);
  target.Clear({0.2f, 0.4f, 0.6f, 1});
  glFinish();
  std::vector<eng::Pixel> a(1024 * 1024), b(1024 * 1024, {1, 2, 3, 4}), out(1024 * 1024);
  double copyTime = 0, readTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::memcpy(a.data(), b.data(), b.size() * sizeof(eng::Pixel));
    benchmark::DoNotOptimize(a.data());
    auto t1 = Clock::now();
    target.ReadPixelsInto(out.data(), 0, 0, 1024, 1024);
    benchmark::DoNotOptimize(out.data());
    auto t2 = Clock::now();
    copyTime += Seconds(t1 - t0);
    readTime += Seconds(t2 - t1);
    state.SetIterationTime(Seconds(t2 - t1));
  }
  state.counters["ratio"] = readTime / copyTime;
  state.counters["memcpy_us"] = copyTime / double(state.iterations()) * 1e6;
}
BENCHMARK(BM_ReadbackRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
