// The demo scene rendered on the GPU against a reference computed here on the CPU from the same
// sprites: a check of the whole path (scene file, sprites, transforms, sorting, sampling, tints,
// blending, read-back) with a small tolerance for filtering precision.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/harness/DemoArt.h"
#include "engine/render/Renderable.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "support/GraphicsFixture.h"

namespace eng::test {
namespace {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// GL_LINEAR with clamp-to-edge: texel centres at half-integers.
Rgba Bilinear(const Image& img, float u, float v) {
  float tx = u * float(img.width()) - 0.5f, ty = v * float(img.height()) - 0.5f;
  int x0 = int(std::floor(tx)), y0 = int(std::floor(ty));
  float fx = tx - float(x0), fy = ty - float(y0);
  auto at = [&](int x, int y) {
    Pixel p = img.At(std::clamp(x, 0, img.width() - 1), std::clamp(y, 0, img.height() - 1));
    return Rgba{p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
  };
  Rgba a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  auto mix = [&](float p, float q, float r, float s) {
    return (p * (1 - fx) + q * fx) * (1 - fy) + (r * (1 - fx) + s * fx) * fy;
  };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
          mix(a.a, b.a, c.a, d.a)};
}

Image Reference(Renderer& renderer, const Camera& cam) {
  int w = renderer.screenWidth(), h = renderer.screenHeight();
  std::vector<SpriteRenderer*> sprites;
  for (Renderable* r : renderer.CollectSorted())
    if (auto* s = dynamic_cast<SpriteRenderer*>(r)) sprites.push_back(s);
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color bg = cam.backgroundColor;
      Rgba acc{bg.r, bg.g, bg.b, bg.a};
      Vec3 world = cam.ScreenToWorld({x + 0.5f, float(h) - (y + 0.5f)});
      for (SpriteRenderer* s : sprites) {
        Vec3 l = s->node()->InverseTransformPoint(world);
        Rect b = s->sprite->localBounds();
        float u = (l.x - b.x) / b.w, v = 1 - (l.y - b.y) / b.h;
        if (u < 0 || u > 1 || v < 0 || v > 1) continue;
        Rect uv = s->sprite->uvRect();
        Rgba t = Bilinear(s->sprite->texture->image(), uv.x + u * uv.w, uv.y + v * uv.h);
        Color c = s->color;
        float a = t.a * c.a;
        acc = {t.r * c.r * a + acc.r * (1 - a), t.g * c.g * a + acc.g * (1 - a),
               t.b * c.b * a + acc.b * (1 - a), a + acc.a * (1 - a)};
      }
      out.Set(x, y, Pixel::From({acc.r, acc.g, acc.b, acc.a}));
    }
  return out;
}

using DemoScene = GraphicsTest;

TEST_F(DemoScene, MatchesAReferenceRenderedOnTheCpu) {
  renderer->SetScreenSize(135, 240);
  DemoArt::Provide(world->resources());
  auto doc = world->resources().LoadJson("Scenes/Demo");
  ASSERT_TRUE(doc);
  ASSERT_TRUE(LoadScene(*world, *doc, "Scenes/Demo"));
  // Particles and the line are not sprites; the reference covers sprites only.
  world->Find("Sparkles")->SetActive(false);
  world->Find("Smile")->SetActive(false);
  Image gpu = Frame();
  Camera* cam = Camera::Main(*world);
  ASSERT_TRUE(cam);
  Image cpu = Reference(*renderer, *cam);
  int off = 0, worst = 0;
  for (int y = 0; y < gpu.height(); ++y)
    for (int x = 0; x < gpu.width(); ++x) {
      Pixel g = gpu.At(x, y), c = cpu.At(x, y);
      int d = std::max({std::abs(g.r - c.r), std::abs(g.g - c.g), std::abs(g.b - c.b)});
      worst = std::max(worst, d);
      if (d > 4) ++off;
    }
  // Only pixels whose centre sits on a sprite's very edge may round the other way.
  EXPECT_LT(off, gpu.width() * gpu.height() / 500) << "worst channel difference " << worst;
  // The face is where the scene puts it: skin at the centre of the face disc.
  Vec2 face = cam->WorldToScreen({0, 1, 0});
  Pixel skin = gpu.At(int(face.x), 240 - int(face.y) - 8);
  EXPECT_GT(skin.r, 200);
  EXPECT_LT(skin.b, 200);
}

}  // namespace
}  // namespace eng::test
