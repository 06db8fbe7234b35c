// Pictures that share atlas pages: fewer draw calls, the same pixels as on their own textures,
// pages that go with their pictures.
#include "engine/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/Material.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"
#include "support/GraphicsFixture.h"

namespace eng::test {
namespace {

using Atlas = GraphicsTest;

// A smoothly sampled picture in the group (empty: kept on its own).
std::shared_ptr<Texture> Picture(Image image, const std::string& group) {
  auto t = std::make_shared<Texture>(std::move(image), FilterMode::Bilinear);
  t->SetAtlasGroup(group);
  return t;
}

// Hard edges, a gradient and a transparent corner: what a border or a wrong slot would smear.
Image Pattern() {
  Image img(9, 7);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.Set(x, y,
              {uint8_t(x * 28), uint8_t(y % 2 ? 255 : 0), uint8_t(200 - y * 25),
               uint8_t(x + y < 3 ? 0 : 255)});
  return img;
}

int LargestDifference(const Image& a, const Image& b) {
  int largest = 0;
  for (size_t i = 0; i < a.pixels().size(); ++i) {
    const Pixel p = a.pixels()[i], q = b.pixels()[i];
    for (int d : {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a})
      largest = std::max(largest, std::abs(d));
  }
  return largest;
}

void Restart(std::unique_ptr<World>& world, std::unique_ptr<Renderer>& renderer) {
  renderer.reset();
  world = std::make_unique<World>();
  world->MakeCurrent();
  renderer = std::make_unique<Renderer>(*world, 100, 100);
}

TEST_F(Atlas, PicturesOfAGroupDrawnInARowShareADrawCall) {
  struct Case {
    const char* groups;  // one letter per sprite, left to right: its group ('-': none)
    int drawCalls;
  } cases[] = {{"aaaa", 1}, {"aabb", 2}, {"abab", 4}, {"a-a", 3}, {"----", 4}};
  auto colour = [](int i) {
    return Pixel{uint8_t(40 + 50 * i), uint8_t(250 - 40 * i), uint8_t(i * 90 % 256), 255};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groups);
    Restart(world, renderer);
    AddCamera();
    float x = -0.45f;
    for (int i = 0; c.groups[i]; ++i, x += 0.1f) {
      std::string group, name = "Sprite";
      if (c.groups[i] != '-') group.push_back(c.groups[i]);
      name.push_back(char('0' + i));
      AddSprite(name, Picture(Image(10, 10, colour(i)), group), {x, 0, 0});
    }
    Image img = Frame();
    EXPECT_EQ(renderer->drawCalls(), c.drawCalls);
    for (int i = 0; c.groups[i]; ++i)
      EXPECT_TRUE(PixelNear(img.At(5 + 10 * i, 50), colour(i))) << "sprite " << i;
  }
}

// Scaled up and down, at fractions of a pixel, a picture on a page shows what it shows on its
// own texture (to the rounding of the filter).
TEST_F(Atlas, APictureOnAPageLooksAsOnItsOwnTexture) {
  struct Case {
    float scale, x, y;
  } cases[] = {{1, 0, 0}, {7.3f, 0.013f, -0.021f}, {0.6f, 0.0031f, 0.0047f}, {3, -0.3f, 0.28f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Image shots[2];
    for (int grouped = 0; grouped < 2; ++grouped) {
      Restart(world, renderer);
      AddCamera(Color::Black());
      // A neighbour on the page first, so the picture does not sit at the page's corner.
      AddSprite("Neighbour", Picture(Image(5, 3, {255, 255, 0, 255}), grouped ? "g" : ""),
                {0.4f, 0.4f, 0});
      auto* sr = AddSprite("Picture", Picture(Pattern(), grouped ? "g" : ""), {c.x, c.y, 0});
      sr->node()->SetLocalScale({c.scale, c.scale, 1});
      shots[grouped] = Frame();
      EXPECT_EQ(renderer->drawCalls(), grouped ? 1 : 2);
    }
    EXPECT_LE(LargestDifference(shots[0], shots[1]), 1);
  }
}

TEST_F(Atlas, APageGoesWithItsLastPictureAndChangedPixelsAreUploadedAgain) {
  AddCamera(Color::Black());
  auto* a = AddSprite("A", Picture(Image(10, 10, {255, 0, 0, 255}), "lifetime"), {-0.2f, 0, 0});
  auto* b = AddSprite("B", Picture(Image(10, 10, {0, 0, 255, 255}), "lifetime"), {0.2f, 0, 0});
  Frame();
  EXPECT_EQ(TextureAtlas::pageCount("lifetime"), 1);

  a->sprite->texture->Update(Image(10, 10, {0, 255, 0, 255}));
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(30, 50), {0, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(70, 50), {0, 0, 255, 255}));

  a->sprite.reset();
  EXPECT_EQ(TextureAtlas::pageCount("lifetime"), 1) << "B still draws from the page";
  b->sprite.reset();
  EXPECT_EQ(TextureAtlas::pageCount("lifetime"), 0);
}

TEST_F(Atlas, PicturesThatCannotShareKeepTheirOwnTexture) {
  struct Case {
    const char* name;
    int width;
    FilterMode filter;
    bool maskedMaterial;
    float uvWidth;  // of the sprite's rectangle, in picture widths
  } cases[] = {
      {"larger than a page takes", TextureAtlas::kMaxPicture + 1, FilterMode::Bilinear, false, 1},
      {"point sampled", 10, FilterMode::Point, false, 1},
      {"drawn with a material of its own program", 10, FilterMode::Bilinear, true, 1},
      {"coordinates past the picture's edge", 10, FilterMode::Bilinear, false, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart(world, renderer);
    AddCamera(Color::Black());
    auto texture = std::make_shared<Texture>(Image(c.width, 10, {0, 255, 0, 255}), c.filter);
    texture->SetAtlasGroup("alone");
    auto* sr = AddSprite("Alone", texture);
    sr->sprite->rect.w *= c.uvWidth;
    sr->node()->SetLocalScale({10.0f / float(c.width), 1, 1});
    if (c.maskedMaterial) {
      // A mask painted all over: the program samples both textures at the same coordinates.
      auto mask = std::make_shared<Texture>(Image(10, 10, {255, 255, 255, 255}));
      auto m = Material::Named("Sprites/Masked")->Clone();
      m->SetTexture("_MaskTex", mask);
      sr->SetMaterial(m);
    }
    Image img = Frame();
    EXPECT_EQ(TextureAtlas::pageCount("alone"), 0);
    EXPECT_TRUE(PixelNear(img.At(50, 50), {0, 255, 0, 255}));
  }
  // A picture without pixels takes no page (and draws nothing to speak of).
  auto empty = std::make_shared<Texture>(Image(), FilterMode::Bilinear);
  empty->SetAtlasGroup("alone");
  RenderTarget target(4, 4, false);
  DrawTexture(target, {0, 0, 4, 4}, *empty);
  EXPECT_EQ(TextureAtlas::pageCount("alone"), 0);
}

}  // namespace
}  // namespace eng::test
