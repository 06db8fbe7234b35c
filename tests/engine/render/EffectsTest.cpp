// Line strips and particle effects.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "support/GraphicsFixture.h"

namespace eng::test {
namespace {

using Effects = GraphicsTest;

TEST_F(Effects, LineStripIsABandOfItsWidthAroundThePoints) {
  AddCamera(Color::Black());
  auto* line = world->CreateNode("Line")->AddComponent<LineRenderer>();
  // One unit is 100 px and y grows upward, so the strip runs on screen from (10, 50) to (50, 50)
  // and then up to (50, 10).
  line->points = {{-0.4f, 0, 0}, {0, 0, 0}, {0, 0.4f, 0}};  // right, then up: a corner
  line->width = 0.1f;                                       // 10 px
  line->color = {0, 1, 0, 1};
  Image img = Frame();
  // A 10 px band reaches 5 px to each side of the path: row 46 is inside the horizontal arm, row
  // 42 is not. (50, 50) checks that the corner is filled.
  struct Probe {
    int x, y;
    bool on;
  } probes[] = {{20, 50, true}, {20, 46, true},  {20, 42, false}, {20, 58, false}, {50, 20, true},
                {46, 20, true}, {40, 20, false}, {50, 50, true},  {30, 30, false}, {70, 70, false}};
  for (auto& p : probes)
    EXPECT_TRUE(PixelNear(img.At(p.x, p.y), p.on ? Pixel{0, 255, 0, 255} : Pixel{0, 0, 0, 255}))
        << p.x << "," << p.y;
  line->useWorldSpace = false;
  line->node()->SetLocalPosition({0.3f, 0, 0});
  img = Frame();
  // The shifted vertical arm stands at x = 80, a column the first frame left black.
  EXPECT_TRUE(PixelNear(img.At(80, 20), {0, 255, 0, 255})) << "local points follow the node";
}

class Particles : public GraphicsTest {
 protected:
  // One full run emits at most about 5 + 30 * 0.5 = 20 particles, and the last of them dies about
  // 1.5 s after Play.
  ParticleEffect* Make(World& w) {
    auto* p = w.CreateNode("Fx")->AddComponent<ParticleEffect>();
    p->burst = 5;
    p->rate = 30;
    p->loop = false;
    p->duration = 0.5f;
    p->lifetime = 1;
    return p;
  }
  void Run(World& w, double seconds) {
    // Adding 0.5 rounds to the nearest whole step, so a product just below an integer loses none:
    // 1.1 s is 66 steps.
    for (int i = 0; i < int(seconds * 60 + 0.5); ++i)
      w.Step(1.0 / 60);
  }
};

TEST_F(Particles, EmitsForItsDurationThenLiveParticlesFinish) {
  ParticleEffect* fx = Make(*world);
  EXPECT_FALSE(fx->isPlaying());
  fx->Play();
  // The burst appears in Play itself, before any step.
  EXPECT_EQ(fx->particleCount(), 5);
  Run(*world, 0.25);
  EXPECT_NEAR(fx->particleCount(), 5 + 30 * 0.25, 1);
  Run(*world, 0.5);
  EXPECT_FALSE(fx->isEmitting());
  int live = fx->particleCount();
  EXPECT_GT(live, 0);
  EXPECT_TRUE(fx->isPlaying());
  // 1.85 s have now passed, beyond the last particle's end at about 1.5 s.
  Run(*world, 1.1);
  EXPECT_EQ(fx->particleCount(), 0);
  EXPECT_FALSE(fx->isPlaying());
}

TEST_F(Particles, StopEndsEmissionButKeepsLiveParticlesAndClearRemovesThem) {
  ParticleEffect* fx = Make(*world);
  // Looping keeps emission from ending by itself at 0.5 s, so only Stop can explain the result.
  // The 0.8 s in total stay below the 1 s lifetime, so particles must still be alive.
  fx->loop = true;
  fx->Play();
  Run(*world, 0.3);
  fx->Stop();
  int atStop = fx->particleCount();
  Run(*world, 0.5);
  EXPECT_FALSE(fx->isEmitting());
  EXPECT_GT(fx->particleCount(), 0);
  EXPECT_LE(fx->particleCount(), atStop) << "no new particles after Stop";
  fx->Clear();
  EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(Particles, SameSeedSameParticles) {
  auto bounds = [&](uint32_t seed) {
    // A fresh world for each call means that only the seed can make the bounds differ.
    World w;
    w.Seed(seed);
    ParticleEffect* fx = Make(w);
    fx->Play();
    Run(w, 0.4);
    return *fx->WorldBounds();
  };
  world->MakeCurrent();
  Rect a = bounds(42), b = bounds(42), c = bounds(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace eng::test
