// The story pen picture's shader, registered by the game, drawn on a real headless GL context.
#include "game/paint/PenPictureShader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "support/GraphicsFixture.h"

namespace {

using PenPicture = eng::test::GraphicsTest;
using bb::PenPictureShader;
using eng::test::PixelNear;

TEST_F(PenPicture, HidesPaintedCanvasAndEverythingWhenAllClear) {
  auto builtins = eng::Shader::BuiltinNames();
  EXPECT_EQ(std::count(builtins.begin(), builtins.end(), PenPictureShader::kName), 0)
      << "the game's shader is not the engine's";
  AddCamera(eng::Color::Clear());
  auto* sr = AddSprite("Picture", Solid(10, 10, {0, 0, 255, 255}));
  // A 2 x 2 alpha canvas stored bottom row first: its bottom row is painted (0).
  auto lut =
      std::make_shared<eng::Texture>(2, 2, eng::TextureFormat::Alpha8, eng::FilterMode::Point);
  lut->SetAlpha({0, 0, 255, 255});
  auto shared = eng::Material::Named(PenPictureShader::kName);
  ASSERT_TRUE(shared);
  auto m = shared->Clone();
  m->SetTexture("_UserLut", lut);
  sr->SetMaterial(m);
  eng::Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(50, 46), {0, 0, 255, 255})) << "top half untouched";
  EXPECT_TRUE(PixelNear(img.At(50, 53), {0, 0, 0, 0})) << "bottom half painted away";
  m->SetInt("_AllClear", 1);
  img = Frame();
  EXPECT_TRUE(PixelNear(img.At(50, 46), {0, 0, 0, 0}));
}

}  // namespace
