/*
 * Computes pictures pixel by pixel and registers them as textures that are drawn on demand. Apart
 * from the plain gradient, each drawing function works out a distance for the pixel's centre and
 * turns it into alpha through Smooth, so edges fade instead of stepping; Mix blends the outline
 * colour over the fill in the same way. Provide passes Add one draw function per picture, so
 * registering them draws nothing.
 */
#include "engine/harness/DemoArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {

// The art direction's warm outline colour.
constexpr Pixel kOutline{0x5a, 0x3a, 0x3a, 255};

// Eases from 0 at edge0 to 1 at edge1, flat at both ends: Smooth(0, 1, 0.25) is 0.0625 * 2.5 =
// 0.156. The edges must differ, since their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Needs t within 0..1; beyond that a channel could leave the range of uint8_t.
Pixel Mix(Pixel a, Pixel b, float t) {
  auto m = [t](uint8_t x, uint8_t y) {
    return static_cast<uint8_t>(std::lround(float(x) + (float(y) - float(x)) * t));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// The pictures are drawn the first time they are shown: a run of another scene never pays for them.
void Add(Resources& res, const std::string& name, int w, int h, std::function<Image()> draw,
         float ppu) {
  auto tex = std::make_shared<Texture>(w, h, std::move(draw), FilterMode::Bilinear);
  tex->SetName(name);
  res.Provide<Sprite>(name, Sprite::FromTexture(tex, name, {0.5f, 0.5f}, ppu));
  res.Provide<Texture>(name, tex);
}

}  // namespace

Image DemoArt::Backdrop(int w, int h) {
  Image img(w, h);
  Pixel top{0xff, 0xd6, 0xe4, 255}, bottom{0xff, 0xf6, 0xec, 255};
  // Dividing by h - 1 makes the last row exactly the bottom colour; the max keeps a one-row image
  // from dividing by zero.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.Set(x, y, Mix(top, bottom, float(y) / float(std::max(1, h - 1))));
  return img;
}

Image DemoArt::Disc(int size, float outline) {
  Image img(size, size);
  // The 1.5 pixel margin leaves room for the soft rim: size 256 gives c = 128 and r = 126.5.
  float c = size / 2.0f, r = c - 1.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - c, dy = y + 0.5f - c, d = std::sqrt(dx * dx + dy * dy);
      // One soft shade toward the lower right and one highlight at the upper left.
      float shade = 1 - 0.12f * Smooth(-r, r, dx + dy);
      float hl = 1 - Smooth(0, r * 0.35f, std::hypot(dx + r * 0.4f, dy + r * 0.4f));
      // The clamp is needed because the highlight overshoots: at its centre the sum is about 254 +
      // 40.
      uint8_t v = static_cast<uint8_t>(std::clamp(255 * shade + 40 * hl, 0.0f, 255.0f));
      Pixel fill{v, v, v, 255};
      // With r = 126.5 and outline 6, the fill turns to outline between 119.5 and 120.5, and alpha
      // fades out between 125.5 and 126.5.
      Pixel p = Mix(fill, kOutline, Smooth(r - outline - 1, r - outline, d));
      p.a = static_cast<uint8_t>(255 * (1 - Smooth(r - 1, r, d)));
      img.Set(x, y, p);
    }
  return img;
}

Image DemoArt::Glow(int size) {
  Image img(size, size);
  float c = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Scaled so that 1 is the middle of a side; the corners lie beyond it and stay fully clear.
      float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      img.Set(x, y, {255, 255, 255, static_cast<uint8_t>(255 * (1 - Smooth(0, 1, d)))});
    }
  return img;
}

Image DemoArt::Star(int size) {
  Image img(size, size);
  float c = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = x + 0.5f - c, dy = c - (y + 0.5f);
      // Rows run downward, hence the flipped dy; taking off a quarter turn puts angle 0, and so
      // one point, straight up.
      float a = std::atan2(dy, dx) - kPi / 2, d = std::hypot(dx, dy) / c;
      // Radius of a five-pointed star at this angle: points at 0.95, valleys at 0.4.
      float k = std::fabs(std::fmod(std::fabs(a) * 5 / (2 * kPi) + 0.5f, 1.0f) - 0.5f) * 2;
      // k is 0 at a point and 1 in a valley. Squaring pulls the sides inward: halfway, at 18
      // degrees, k = 0.5 gives 0.5375, not the 0.675 of a straight blend.
      float edge = 0.4f + 0.55f * (1 - k) * (1 - k);
      float inside = 1 - Smooth(edge - 0.03f, edge, d);
      Pixel p = Mix(Pixel{255, 255, 255, 255}, kOutline, Smooth(edge - 0.1f, edge - 0.06f, d));
      p.a = static_cast<uint8_t>(255 * inside);
      img.Set(x, y, p);
    }
  return img;
}

Image DemoArt::Panel(int w, int h, int radius) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // qx and qy measure how far the pixel lies outside the rectangle shrunk by radius, so d is
      // negative inside the rounded shape. This holds while radius is at most half the shorter
      // side.
      float qx = std::max(0.0f, std::fabs(x + 0.5f - w / 2.0f) - (w / 2.0f - radius));
      float qy = std::max(0.0f, std::fabs(y + 0.5f - h / 2.0f) - (h / 2.0f - radius));
      float d = std::hypot(qx, qy) - radius;
      img.Set(x, y, {255, 255, 255, static_cast<uint8_t>(255 * (1 - Smooth(-1, 0, d)))});
    }
  return img;
}

void DemoArt::Provide(Resources& res) {
  // Backdrop: 11.25 x 20 units, the whole view.
  Add(
      res, "Demo/Backdrop", 90, 160, [] { return Backdrop(90, 160); }, 8);
  // The size appears twice in each call, for the texture and inside the draw function; keep the
  // two equal.
  Add(
      res, "Demo/Disc", 256, 256, [] { return Disc(256, 6); }, 100);
  Add(
      res, "Demo/Glow", 128, 128, [] { return Glow(128); }, 100);
  Add(
      res, "Demo/Star", 128, 128, [] { return Star(128); }, 100);
  Add(
      res, "Demo/Panel", 256, 128, [] { return Panel(256, 128, 24); }, 100);
}

}  // namespace eng
