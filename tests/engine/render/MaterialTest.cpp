// Built-in shaders and material state, read back as exact pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/UIDrawList.h"
#include "support/GraphicsFixture.h"

namespace eng::test {
namespace {

using Materials = GraphicsTest;

// A 10 x 10 mask whose top-left 5 x 5 quadrant is fully painted.
std::shared_ptr<RenderTarget> QuadrantMask() {
  auto mask = std::make_shared<RenderTarget>(10, 10, false);
  // The three quadrants left unpainted need alpha 0, which this clear gives them.
  mask->Clear(Color::Clear());
  DrawTexture(*mask, {0, 0, 5, 5}, *Texture::White());
  return mask;
}

TEST_F(Materials, MaskedSpriteShowsWherePaintedOrTheReverse) {
  struct Case {
    int maskReverse;
    uint8_t topLeftAlpha, bottomRightAlpha;
  } cases[] = {{0, 255, 0}, {1, 0, 255}};
  auto mask = QuadrantMask();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maskReverse);
    // The renderer is built on the world, so it goes before the world it was given is replaced.
    // Starting both anew also keeps the previous case's sprite and camera out of the picture.
    renderer.reset();
    world = std::make_unique<World>();
    world->MakeCurrent();
    renderer = std::make_unique<Renderer>(*world, 100, 100);
    AddCamera(Color::Clear());
    // The sprite fills pixels 45..54 in both directions; its texture's top-left quadrant is the
    // mask's painted quadrant, so painted = the sprite's upper-left on screen.
    auto* sr = AddSprite("Layer", Solid(10, 10, {0, 255, 0, 255}));
    // The mask settings go on a clone, so the material found by name keeps its own values for
    // other users.
    auto m = Material::Named("Sprites/Masked")->Clone();
    m->SetTexture("_MaskTex", mask->texture());
    m->SetInt("_MaskReverse", c.maskReverse);
    sr->SetMaterial(m);
    Image img = Frame();
    // Blending over a clear target leaves colour x alpha.
    auto shown = [](uint8_t a) { return Pixel{0, a, 0, a}; };
    // Pixel 46 lies in the painted half, 45..49, and pixel 53 in the unpainted half, 50..54. With
    // _MaskReverse 0 they read opaque green and fully clear; with 1 they swap.
    EXPECT_TRUE(PixelNear(img.At(46, 46), shown(c.topLeftAlpha)));
    EXPECT_TRUE(PixelNear(img.At(53, 53), shown(c.bottomRightAlpha)));
  }
}

TEST_F(Materials, BrushStampsAccumulateIntoTheTargetAlpha) {
  auto target = std::make_shared<RenderTarget>(4, 4, false);
  target->Clear(Color::Clear());
  auto brush = Material::Named("Brush/Stamp")->Clone();
  brush->SetFloat("_Alpha", 0.3f);
  // A brush opaque on its left column only: the right column must stay unpainted.
  Image tip(2, 1, {255, 255, 255, 0});
  tip.Set(0, 0, {255, 255, 255, 255});
  // Stretched over the 4 x 4 target with point sampling, the two texels stay apart: columns 0 and
  // 1 get the opaque one, columns 2 and 3 the transparent one.
  Texture tipTex(tip, FilterMode::Point);
  float expected = 0;
  for (int stamp = 1; stamp <= 4; ++stamp) {
    DrawTexture(*target, {0, 0, 4, 4}, tipTex, brush.get());
    // The expected alpha runs 0.3, 0.51, 0.657, 0.76, or about 77, 130, 168 and 194 of 255. It
    // rises towards 1 without passing it, however many stamps follow.
    expected = 0.3f + expected * 0.7f;  // each stamp covers 30% of what is left
    Image img = target->ReadPixels();
    // The target is read back in whole steps of 1/255 after each stamp, and the rounding carries
    // into the next one, hence the tolerance.
    EXPECT_NEAR(img.At(0, 0).a, expected * 255, 1.5) << "after stamp " << stamp;
    EXPECT_EQ(img.At(3, 3).a, 0) << "after stamp " << stamp;
  }
}

TEST_F(Materials, RegisteredShadersAreFoundByNameLikeBuiltIns) {
  // Shows the texture's blue as red, so the picture proves which program drew it.
  std::string swap = std::string(Shader::StandardFragmentHeader()) +
                     "void main() { gl_FragColor = texture2D(_MainTex, v_uv).bgra * v_color; }";
  ASSERT_TRUE(Shader::Register("Test/Swap", Shader::StandardVertexSource(), swap));
  EXPECT_TRUE(Shader::Register("Test/Swap", Shader::StandardVertexSource(), swap))
      << "the same program again is harmless";
  {
    // Both refusals are about names already taken: one by a different program, the other by a
    // built-in, which cannot be replaced. Each logs one warning. The inner scope ends the capture
    // before the drawing below.
    LogCapture log;
    EXPECT_FALSE(Shader::Register("Test/Swap", Shader::StandardVertexSource(), "other"));
    EXPECT_FALSE(Shader::Register("Sprites/Default", Shader::StandardVertexSource(), swap));
    EXPECT_EQ(log.warnings.size(), 2u);
  }
  auto names = Shader::BuiltinNames();
  // A registered shader can be found by name but is not listed among the built-ins.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Test/Swap"), 0);
  for (const auto& name : names)
    EXPECT_TRUE(Shader::Find(name)) << name;

  AddCamera(Color::Clear());
  // The swizzle moves the blue 255 into the red channel, so the stock sprite shader would show
  // blue here and only Test/Swap gives red.
  auto* sr = AddSprite("Picture", Solid(10, 10, {0, 0, 255, 255}));
  auto m = Material::Named("Test/Swap");
  ASSERT_TRUE(m);
  sr->SetMaterial(m->Clone());
  EXPECT_TRUE(PixelNear(Frame().At(50, 50), {255, 0, 0, 255}));
}

TEST_F(Materials, SeeThroughStencilDrawsEverywhereExceptTheMask) {
  auto writeMask = Material::DefaultUI()->Clone();
  writeMask->SetInt("_StencilComp", 8);
  writeMask->SetInt("_StencilOp", 2);
  writeMask->SetInt("_Stencil", 1);
  // With this at 0 the white quad changes no colour and only marks the stencil; otherwise (50, 50)
  // would read white instead of the background.
  writeMask->SetInt("_ColorMask", 0);
  auto seeThrough = Material::Named("UI/SeeThrough");
  ASSERT_TRUE(seeThrough);
  EXPECT_EQ(seeThrough->GetInt("_StencilComp"), 6);
  // The painter runs inside Frame() and captures both materials by reference, so they must live
  // until the last frame is drawn. The mask quad has to be added first, because the full-screen
  // quad tests the marks it leaves over pixels 40..59.
  renderer->AddUIPainter([&](UIDrawList& ui) {
    ui.AddQuad({40, 40, 20, 20}, {0, 0, 1, 1}, Color::White(), Texture::White(), writeMask);
    ui.AddQuad({0, 0, 100, 100}, {0, 0, 1, 1}, {1, 0, 0, 1}, Texture::White(), seeThrough);
  });
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(10, 10), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(50, 50), {0, 0, 0, 255})) << "the hole shows the background";
}

// The named mask material leaves the colour alone and lets a see-through picture show the
// background where it drew.
TEST_F(Materials, TheNamedStencilWriterMakesTheHole) {
  auto writeMask = Material::Named("UI/StencilWrite");
  auto seeThrough = Material::Named("UI/SeeThrough");
  ASSERT_TRUE(writeMask && seeThrough);
  renderer->AddUIPainter([&](UIDrawList& ui) {
    // Green underneath tells the outcomes apart at (50, 50): white would mean that the mask wrote
    // colour, red that the stencil did not hold the last quad back.
    ui.AddQuad({0, 0, 100, 100}, {0, 0, 1, 1}, {0, 1, 0, 1}, Texture::White(), nullptr);
    ui.AddQuad({40, 40, 20, 20}, {0, 0, 1, 1}, Color::White(), Texture::White(), writeMask);
    ui.AddQuad({0, 0, 100, 100}, {0, 0, 1, 1}, {1, 0, 0, 1}, Texture::White(), seeThrough);
  });
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(10, 10), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(50, 50), {0, 255, 0, 255}));
}

TEST_F(Materials, AskingForTheMaterialCopiesItOnceAndLeavesTheSharedOneAlone) {
  auto shared = Material::Named("Sprites/Masked")->Clone();
  auto* a = AddSprite("A", Solid(2, 2, {255, 255, 255, 255}));
  auto* b = AddSprite("B", Solid(2, 2, {255, 255, 255, 255}));
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // The first call to material() gives the sprite a private copy, and later calls return that same
  // one. Code that wants to change every user of a material has to go through the shared one
  // instead.
  const MaterialPtr& own = a->material();
  EXPECT_NE(own.get(), shared.get());
  EXPECT_EQ(a->material().get(), own.get()) << "the copy is made only once";
  own->SetInt("_MaskReverse", 1);
  EXPECT_EQ(shared->GetInt("_MaskReverse"), 0);
  // Neither the copy nor the write to it reaches b, which still draws with the shared material,
  // while a goes on reporting the shared one it was given.
  EXPECT_EQ(b->drawMaterial(), shared.get());
  EXPECT_EQ(a->sharedMaterial().get(), shared.get());
}

TEST_F(Materials, UnknownNamesAndBrokenShadersFailSoftly) {
  LogCapture log;
  EXPECT_EQ(Material::Named("No/Such"), nullptr);
  EXPECT_EQ(log.warnings.size(), 1u);
  // The fragment source cannot compile, so this material has no usable program when the sprite
  // comes to be drawn.
  auto broken = std::make_shared<Shader>("Broken", "void main() {}", "not glsl");
  Material m(broken);
  AddCamera(Color::Black());
  auto* sr = AddSprite("S", Solid(4, 4, {255, 255, 255, 255}));
  sr->SetMaterial(std::make_shared<Material>(m));
  // SetLogSink hands back the sink it replaces; quiet holds that one while the frame's messages
  // are dropped, and it is put back right after the frame.
  LogSink quiet = SetLogSink([](LogLevel, std::string_view) {});
  Image img = Frame();  // the draw is skipped, nothing crashes
  SetLogSink(quiet);
  // The white 4 x 4 sprite would cover pixels 48..51, so black at the centre shows that it was
  // left out while the camera's background was still drawn.
  EXPECT_TRUE(PixelNear(img.At(50, 50), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace eng::test
