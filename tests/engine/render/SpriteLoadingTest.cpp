// Pictures from files: PNG round trips, sprite sidecars, and what broken files fall back to.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "engine/scene/Resources.h"
#include "support/GraphicsFixture.h"
#include "support/TempDir.h"

namespace eng::test {
namespace {

using SpriteLoading = GraphicsTest;

void WritePng(const bbtest::TempDir& dir, const std::string& rel, const Image& img) {
  auto bytes = img.EncodePng();
  dir.Write(rel, std::string(bytes.begin(), bytes.end()));
}

TEST_F(SpriteLoading, PngRoundTripKeepsEveryPixelAndRowOrder) {
  Image img(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      img.Set(x, y, {uint8_t(x * 80), uint8_t(y * 200), 7, uint8_t(100 + x)});
  auto bytes = img.EncodePng();
  Image back = Image::Decode(bytes.data(), bytes.size());
  ASSERT_EQ(back.width(), 3);
  ASSERT_EQ(back.height(), 2);
  EXPECT_EQ(back.pixels(), img.pixels());
  EXPECT_TRUE(Image::Decode(bytes.data(), 10).empty()) << "a truncated file is no picture";
  EXPECT_TRUE(Image::Decode(nullptr, 0).empty());
}

// A small file may claim a huge picture in its header: it is refused before anything is decoded,
// at the engine's limit and at the tighter one a caller gives.
TEST_F(SpriteLoading, PicturesBeyondTheLimitsAreNotDecoded) {
  auto bytes = Image(2, 2, {9, 9, 9, 255}).EncodePng();
  auto claiming = [&](uint32_t w, uint32_t h) {
    auto b = bytes;  // IHDR width and height sit at bytes 16..23, big-endian
    for (int i = 0; i < 4; ++i) {
      b[16 + i] = uint8_t(w >> (24 - 8 * i));
      b[20 + i] = uint8_t(h >> (24 - 8 * i));
    }
    return b;
  };
  auto huge = claiming(16384, 16384);
  EXPECT_TRUE(Image::Decode(huge.data(), huge.size()).empty());
  auto wide = claiming(5000, 2);
  EXPECT_TRUE(Image::Decode(wide.data(), wide.size()).empty());
  EXPECT_EQ(Image::Decode(bytes.data(), bytes.size()).width(), 2);
  auto big = Image(600, 300).EncodePng();
  EXPECT_TRUE(Image::Decode(big.data(), big.size(), {512, 512 * 512}).empty());
  EXPECT_EQ(Image::Decode(big.data(), big.size()).width(), 600);
}

// Found by fuzzing: an empty IDAT chunk before the picture's data made the decoder copy from a
// null buffer (undefined behaviour, which the sanitizer build stops on).
TEST_F(SpriteLoading, EmptyImageDataChunksDecodeCleanly) {
  Image img(3, 2, {10, 20, 30, 255});
  img.Set(1, 1, {200, 0, 0, 255});
  auto bytes = img.EncodePng();
  auto idat = std::search(bytes.begin(), bytes.end(), std::begin("IDAT"), std::end("IDAT") - 1);
  ASSERT_NE(idat, bytes.end());
  const uint8_t empty[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};
  bytes.insert(idat - 4, std::begin(empty), std::end(empty));
  bytes.insert(bytes.end() - 12, std::begin(empty), std::end(empty));  // and one before IEND
  Image back = Image::Decode(bytes.data(), bytes.size());
  ASSERT_EQ(back.width(), 3);
  EXPECT_EQ(back.pixels(), img.pixels());
}

// The fuzzer's JPEG: a start of image, then a Huffman table whose code counts add up past 256.
std::string JpegWithBadHuffmanTable() {
  const unsigned char bytes[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
                                 0xd8, 0xff, 0xff, 0xc4, 0xe0, 0x60, 0x00, 0x07, 0xff,
                                 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Found by fuzzing: a chunk that claims 2 GB in a file of a few bytes made the decoder reserve
// the claimed size; a file whose chunks run past its end is no picture. A truncated one neither.
TEST_F(SpriteLoading, ChunksLongerThanTheFileAreRefused) {
  auto bytes = Image(2, 2, {1, 2, 3, 255}).EncodePng();
  auto idat = std::search(bytes.begin(), bytes.end(), std::begin("IDAT"), std::end("IDAT") - 1);
  ASSERT_NE(idat, bytes.end());
  auto claiming = bytes;
  std::fill(claiming.begin() + (idat - bytes.begin()) - 4,
            claiming.begin() + (idat - bytes.begin()), 0x7f);
  EXPECT_TRUE(Image::Decode(claiming.data(), claiming.size()).empty());
  EXPECT_TRUE(Image::Decode(bytes.data(), bytes.size() - 13).empty()) << "cut inside IDAT";
  EXPECT_EQ(Image::Decode(bytes.data(), bytes.size()).width(), 2);
}

// Found by fuzzing: a PNM header with a long number overflowed an int in the decoder, and a
// JPEG Huffman table whose code counts add up past 256 was written out of bounds. Only PNG is
// read.
TEST_F(SpriteLoading, OtherFormatsAreNotRead) {
  for (std::string bytes : {std::string("P66666666666666666666666666666665\n1\n255\n") + "xyz",
                            std::string("P6\n2 1\n255\n") + std::string(6, '\x7f'),
                            std::string("BM") + std::string(60, '\0'), JpegWithBadHuffmanTable()}) {
    auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    EXPECT_TRUE(Image::Decode(data, bytes.size()).empty()) << bytes.substr(0, 8);
  }
}

TEST_F(SpriteLoading, ShrunkToFitAveragesWholeBoxes) {
  Image img(4, 2, {0, 0, 0, 255});
  img.Set(0, 0, {200, 100, 0, 255});
  Image small = img.ShrunkToFit(2, 2);
  ASSERT_EQ(small.width(), 2);
  ASSERT_EQ(small.height(), 1);
  EXPECT_EQ(small.At(0, 0), (Pixel{50, 25, 0, 255}));
  EXPECT_EQ(small.At(1, 0), (Pixel{0, 0, 0, 255}));
  EXPECT_EQ(img.ShrunkToFit(8, 8).width(), 4) << "a picture that fits stays as it is";
}

TEST_F(SpriteLoading, SidecarSetsPivotScaleBorderAndFilter) {
  bbtest::TempDir dir;
  WritePng(dir, "Art/Box.png", Image(40, 20, {255, 255, 255, 255}));
  dir.Write("Art/Box.sprite.json",
            R"({"pivot":[0,1],"pixelsPerUnit":40,"border":[4,3,2,1],"filter":"Point"})");
  WritePng(dir, "Art/Plain.png", Image(50, 50, {255, 255, 255, 255}));
  dir.Write("Art/Bad.png", "not a png");
  WritePng(dir, "Art/BadSide.png", Image(10, 10, {255, 255, 255, 255}));
  dir.Write("Art/BadSide.sprite.json", "{ broken");
  world->resources().SetRoots({dir.path()});
  LogCapture log;

  auto box = Sprite::Load(world->resources(), "Art/Box");
  ASSERT_TRUE(box && !box->placeholder);
  EXPECT_EQ(box->pivot, Vec2(0, 1));
  EXPECT_EQ(box->pixelsPerUnit, 40);
  EXPECT_EQ(box->border, Vec4(4, 3, 2, 1));
  EXPECT_EQ(box->texture->filter(), FilterMode::Point);
  EXPECT_EQ(box->worldSize(), Vec2(1, 0.5f));
  EXPECT_EQ(box->localBounds(), (Rect{0, -0.5f, 1, 0.5f}));

  auto plain = Sprite::Load(world->resources(), "Art/Plain");
  EXPECT_EQ(plain->pivot, Vec2(0.5f, 0.5f));
  EXPECT_EQ(plain->pixelsPerUnit, 100);
  EXPECT_EQ(plain->border, Vec4());
  EXPECT_TRUE(log.warnings.empty());

  EXPECT_TRUE(Sprite::Load(world->resources(), "Art/Bad")->placeholder);
  auto badSide = Sprite::Load(world->resources(), "Art/BadSide");
  EXPECT_FALSE(badSide->placeholder);
  EXPECT_EQ(badSide->pixelsPerUnit, 100);
  EXPECT_EQ(log.warnings.size(), 3u) << "unreadable picture (2 lines) and malformed sidecar";
  EXPECT_EQ(Sprite::Load(world->resources(), ""), nullptr);
}

// A smoothly sampled picture's transparent border takes the colour of the shape it borders, so
// an edge fades into the background rather than through black; a point-sampled one is kept as is.
TEST_F(SpriteLoading, SmoothPicturesCarryEdgeColourIntoTransparentPixels) {
  bbtest::TempDir dir;
  Image img(4, 1);
  img.Set(1, 0, {200, 100, 50, 255});
  img.Set(2, 0, {100, 100, 150, 128});
  WritePng(dir, "Art/Edge.png", img);
  WritePng(dir, "Art/Pixel.png", img);
  dir.Write("Art/Pixel.sprite.json", R"({"filter":"Point"})");
  world->resources().SetRoots({dir.path()});

  auto smooth = Sprite::Load(world->resources(), "Art/Edge");
  ASSERT_TRUE(smooth && !smooth->placeholder);
  const Image& px = smooth->texture->image();
  EXPECT_EQ(px.At(0, 0), (Pixel{200, 100, 50, 0})) << "one visible neighbour";
  EXPECT_EQ(px.At(3, 0), (Pixel{100, 100, 150, 0}));
  EXPECT_EQ(px.At(1, 0), img.At(1, 0)) << "visible pixels unchanged";
  EXPECT_EQ(px.At(2, 0), img.At(2, 0));

  Image both(3, 1);
  both.Set(0, 0, {200, 0, 0, 255});
  both.Set(2, 0, {0, 0, 100, 255});
  both.BleedIntoTransparent();
  EXPECT_EQ(both.At(1, 0), (Pixel{100, 0, 50, 0})) << "the mean of the visible neighbours";

  // Diagonal neighbours count; a pixel coloured by the bleed is still transparent, so it passes
  // nothing on to the next one.
  Image corner(3, 2);
  corner.Set(0, 0, {200, 0, 0, 255});
  corner.BleedIntoTransparent();
  for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {1, 1}})
    EXPECT_EQ(corner.At(x, y), (Pixel{200, 0, 0, 0})) << x << "," << y;
  EXPECT_EQ(corner.At(2, 0), (Pixel{0, 0, 0, 0}));
  EXPECT_EQ(corner.At(2, 1), (Pixel{0, 0, 0, 0}));

  auto point = Sprite::Load(world->resources(), "Art/Pixel");
  EXPECT_EQ(point->texture->image().At(0, 0), (Pixel{0, 0, 0, 0}));
}

// Pictures are decoded when first drawn or read, not as they load: the size is known at once
// from the header, the first frame that draws one shows it, and a file whose header is sound but
// whose picture data is not gives the missing-picture checker at that size, with one warning.
TEST_F(SpriteLoading, PicturesAreDecodedWhenFirstDrawnOrRead) {
  bbtest::TempDir dir;
  WritePng(dir, "Art/Red.png", Image(20, 10, {255, 0, 0, 255}));
  WritePng(dir, "Art/Blue.png", Image(3, 2, {0, 0, 255, 255}));
  auto damaged = Image(4, 4, {0, 255, 0, 255}).EncodePng();
  auto idat = std::search(damaged.begin(), damaged.end(), std::begin("IDAT"), std::end("IDAT") - 1);
  ASSERT_NE(idat, damaged.end());
  const size_t length = size_t(idat[-2]) << 8 | size_t(idat[-1]);
  std::fill(idat + 4, idat + 4 + ptrdiff_t(length), uint8_t(0));  // no longer a zlib stream
  dir.Write("Art/Damaged.png", std::string(damaged.begin(), damaged.end()));
  world->resources().SetRoots({dir.path()});
  LogCapture log;

  auto red = Sprite::Load(world->resources(), "Art/Red");
  ASSERT_TRUE(red && !red->placeholder);
  EXPECT_EQ(red->rect, (Rect{0, 0, 20, 10}));
  EXPECT_FALSE(red->texture->decoded());
  AddCamera(Color::Black());
  world->CreateNode("Red")->AddComponent<SpriteRenderer>()->sprite = red;
  Image first = Frame();
  EXPECT_TRUE(PixelNear(first.At(50, 50), {255, 0, 0, 255})) << "shown on the first frame";
  EXPECT_FALSE(red->texture->decoded()) << "a picture only drawn is kept once, in its texture";

  auto blue = Sprite::Load(world->resources(), "Art/Blue");
  EXPECT_FALSE(blue->texture->decoded());
  EXPECT_EQ(blue->texture->image().pixels(), Image(3, 2, {0, 0, 255, 255}).pixels());

  auto broken = Sprite::Load(world->resources(), "Art/Damaged");
  ASSERT_TRUE(broken && !broken->placeholder);
  EXPECT_TRUE(log.warnings.empty());
  const Image& checker = broken->texture->image();
  ASSERT_EQ(checker.width(), 4);
  EXPECT_EQ(checker.At(0, 0), (Pixel{255, 0, 255, 255}));
  EXPECT_EQ(log.warnings.size(), 1u);
}

// Every transparent pixel of a speckled picture (edges, corners, lone dots) takes the mean of its
// visible neighbours, read one by one here; the others keep what they were.
TEST_F(SpriteLoading, BleedTakesTheMeanOfTheVisibleNeighbours) {
  std::mt19937 rng(5);
  Image img(37, 23);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      img.Set(x, y,
              {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng() % 3 ? 0 : rng())});
  Image bled = img;
  bled.BleedIntoTransparent();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      Pixel want = img.At(x, y);
      int r = 0, g = 0, b = 0, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (Pixel q = img.At(x + dx, y + dy); q.a != 0) r += q.r, g += q.g, b += q.b, ++n;
      if (want.a == 0 && n > 0) want = {uint8_t(r / n), uint8_t(g / n), uint8_t(b / n), 0};
      ASSERT_EQ(bled.At(x, y), want) << x << "," << y;
    }
}

TEST_F(SpriteLoading, TextureRegionUpdatesReachTheGpu) {
  AddCamera(Color::Black());
  auto tex = std::make_shared<Texture>(Image(10, 10, {255, 0, 0, 255}), FilterMode::Point);
  AddSprite("Canvas", tex);
  Frame();
  tex->Update(Image(5, 10, {0, 0, 255, 255}), 5, 0);  // the right half turns blue
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(46, 50), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(53, 50), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace eng::test
