// Story pen brush on a 1024 x 1024 picture (a 341 x 341 canvas): one brush call with the upload of
// only the rectangle it changed, against the same call followed by the whole-canvas round trip
// (read every canvas value, write them all back, upload the whole canvas). Both run interleaved in
// one loop so they see the same machine load; "ratio" is full time over rectangle time.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/World.h"
#include "game/paint/PenCanvas.h"

namespace {

constexpr int kPictureSide = 1024;

struct PenScene {
  PenScene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ready = eng::Graphics::EnsureHeadless();
    world.MakeCurrent();
    eng::Node* n = world.CreateNode("Picture");
    auto* sr = n->AddComponent<eng::SpriteRenderer>();
    sr->sprite = eng::Sprite::FromTexture(
        std::make_shared<eng::Texture>(eng::Image(kPictureSide, kPictureSide, {90, 60, 200, 255})));
    pen = n->AddComponent<bb::PenCanvas>();
    pen->StartPaint();
    // The first upload creates the GL texture; every later one is an update.
    pen->canvas()->Bind(0);
    glFinish();
  }
  // World point of canvas column cx on the middle row.
  static eng::Vec2 WorldOfColumn(int cx) {
    return {(float(cx * bb::PenCanvas::divNum) - kPictureSide * 0.5f) / 100.0f, 0};
  }
  eng::World world;
  bb::PenCanvas* pen = nullptr;
  bool ready = false;
};

// One brush call: the pen moves one canvas pixel per call along the middle row.
void Brush(PenScene& s, int& column) {
  column = column >= 300 ? 40 : column + 1;
  s.pen->PenBrush(PenScene::WorldOfColumn(column));
}

void Flush(const eng::Texture& canvas) {
  canvas.Bind(0);
  glFinish();
}

void BM_PenBrushRectOverFull(benchmark::State& state) {
  PenScene s;
  if (!s.ready) return state.SkipWithError("no GL context");
  eng::Texture& canvas = *s.pen->canvas();
  std::vector<uint8_t> all(size_t(canvas.width()) * size_t(canvas.height()));
  using Clock = std::chrono::steady_clock;
  Clock::duration rect{}, full{};
  int column = 40;
  for (auto _ : state) {
    auto t0 = Clock::now();
    Brush(s, column);
    Flush(canvas);
    auto t1 = Clock::now();
    Brush(s, column);
    for (size_t i = 0; i < all.size(); ++i)
      all[i] = canvas.image().pixels()[i].a;
    canvas.SetAlpha(all);
    Flush(canvas);
    auto t2 = Clock::now();
    rect += t1 - t0;
    full += t2 - t1;
  }
  const double n = double(state.iterations());
  state.counters["rect_us"] = std::chrono::duration<double, std::micro>(rect).count() / n;
  state.counters["full_us"] = std::chrono::duration<double, std::micro>(full).count() / n;
  state.counters["ratio"] = double(full.count()) / double(std::max<Clock::rep>(rect.count(), 1));
}
BENCHMARK(BM_PenBrushRectOverFull);

}  // namespace
