// Paint canvas costs: a brush stamp (with its draw calls counted) and the coverage measurement of
// a 1024 x 1024 mask against a memcpy of the same 4 MB, both measured in the same run. A
// measurement reads back only the rows stamped since the last one: the ratio is that of a release
// after a stroke; whole_us is a measurement of the whole mask (after it changed by other means).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchFigures.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "game/paint/PaintCanvas.h"

namespace {

constexpr int kMaskSide = 1024;
constexpr size_t kMaskBytes = size_t(kMaskSide) * kMaskSide * 4;

// A world with one paintable layer of the given size and a canvas prepared on it.
struct Scene {
  explicit Scene(int side) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ready = eng::Graphics::EnsureHeadless();
    world.MakeCurrent();
    layer = world.CreateNode("Layer")->AddComponent<eng::SpriteRenderer>();
    layer->sprite = eng::Sprite::FromTexture(
        std::make_shared<eng::Texture>(eng::Image(side, side, {200, 40, 40, 255})));
    canvas = world.CreateNode("Tool")->AddComponent<bb::PaintCanvas>();
    canvas->drawMode = bb::DrawMode::Draw;
    canvas->brushTex = std::make_shared<eng::Texture>(eng::Image(32, 32, {255, 255, 255, 255}));
    canvas->InitPaint(layer);
  }
  eng::World world;
  eng::SpriteRenderer* layer = nullptr;
  bb::PaintCanvas* canvas = nullptr;
  bool ready = false;
};

void BM_Memcpy4MB(benchmark::State& state) {
  std::vector<char> src(kMaskBytes, 1), dst(kMaskBytes);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kMaskBytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMaskBytes));
}
BENCHMARK(BM_Memcpy4MB);

// The whole mask each time: its version changes as if something else had drawn into it.
void BM_Coverage1024(benchmark::State& state) {
  Scene s(kMaskSide);
  if (!s.ready) return state.SkipWithError("no GL context");
  for (auto _ : state) {
    s.canvas->mask()->texture()->MarkChanged();
    benchmark::DoNotOptimize(s.canvas->GetPaintPercent());
  }
}
BENCHMARK(BM_Coverage1024);

// Interleaved in one loop, so that all see the same machine load: a memcpy of 4 MB, the
// measurement after a stroke of eight stamps (as eight frames of painting leave it; the stamps
// are drawn and finished outside the timed parts), and a measurement of the whole mask.
void BM_CoverageOverMemcpy(benchmark::State& state) {
  Scene s(kMaskSide);
  if (!s.ready) return state.SkipWithError("no GL context");
  std::vector<char> src(kMaskBytes, 1), dst(kMaskBytes);
  using Clock = std::chrono::steady_clock;
  Clock::duration copy{}, cover{}, whole{};
  float x = -3, y = 3;
  // The release before: the counts a release after a stroke starts from.
  s.canvas->GetPaintPercent();
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i, x += 0.1f)
      s.canvas->PaintAt({x, y, 0});
    if (x > 3) x = -3, y = y < -3 ? 3 : y - 0.4f;
    eng::Graphics::WaitForDrawing();
    auto t0 = Clock::now();
    std::memcpy(dst.data(), src.data(), kMaskBytes);
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(s.canvas->GetPaintPercent());
    auto t2 = Clock::now();
    s.canvas->mask()->texture()->MarkChanged();
    auto t3 = Clock::now();
    benchmark::DoNotOptimize(s.canvas->GetPaintPercent());
    auto t4 = Clock::now();
    copy += t1 - t0;
    cover += t2 - t1;
    whole += t4 - t3;
  }
  const double n = double(state.iterations());
  auto us = [n](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / n;
  };
  state.counters["memcpy_us"] = us(copy);
  state.counters["coverage_us"] = us(cover);
  state.counters["whole_us"] = us(whole);
  state.counters["ratio"] = double(cover.count()) / double(std::max<Clock::rep>(copy.count(), 1));
  state.counters["ratio_whole"] =
      double(whole.count()) / double(std::max<Clock::rep>(copy.count(), 1));
  bbbench::CheckLimit(state, "ratio", 1.5);
}
BENCHMARK(BM_CoverageOverMemcpy);

void BM_BrushStamp(benchmark::State& state) {
  Scene s(kMaskSide);
  if (!s.ready) return state.SkipWithError("no GL context");
  const int before = bb::PaintCanvas::stampDrawCalls();
  float x = 0;
  for (auto _ : state) {
    s.canvas->PaintAt({x, 0, 0});
    x = x > 3 ? -3 : x + 0.05f;
  }
  state.counters["drawCallsPerStamp"] =
      double(bb::PaintCanvas::stampDrawCalls() - before) / double(state.iterations());
}
BENCHMARK(BM_BrushStamp);

}  // namespace
