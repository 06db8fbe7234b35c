#include <gtest/gtest.h>

#include "GraphicsFixture.h"

namespace eng::test {
namespace {

using SpriteDrawing = GraphicsTest;

TEST_F(SpriteDrawing, SpriteCoversItsPixelsWithThePivotAtTheNode) {
  AddCamera(Color::Black());
  // 20 x 10 px red sprite, centred 0.2 units right of the origin: pixels x 60..79, y 45..54.
  AddSprite("Red", Solid(20, 10, {255, 0, 0, 255}), {0.2f, 0, 0});
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(60, 45), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(79, 54), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(59, 50), {0, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(80, 50), {0, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(70, 44), {0, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(70, 55), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace eng::test
