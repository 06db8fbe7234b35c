// The UI's drawing path: screen-pixel quads drawn after the world, in order, clipped and batched.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/UIDrawList.h"
#include "support/GraphicsFixture.h"

namespace eng::test {
namespace {

using UIDrawing = GraphicsTest;

// UI y counts up from the bottom and image rows count down from the top, so img.At(40, 60) is
// about y = 39 in UI terms, where both quads overlap.
TEST_F(UIDrawing, QuadsDrawOverTheWorldInSubmissionOrderWithYUp) {
  AddCamera(Color::Black());
  AddSprite("World", Solid(100, 100, {0, 0, 255, 255}))->sortingLayer = "Top";
  renderer->AddUIPainter([](UIDrawList& ui) {
    ui.AddQuad({0, 0, 50, 50}, {0, 0, 1, 1}, {1, 0, 0, 1}, Texture::White());  // bottom-left
    ui.AddQuad({25, 25, 50, 50}, {0, 0, 1, 1}, {0, 1, 0, 1}, Texture::White());
  });
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(10, 90), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(40, 60), {0, 255, 0, 255})) << "the later quad is on top";
  EXPECT_TRUE(PixelNear(img.At(90, 10), {0, 0, 255, 255})) << "the world shows elsewhere";
}

// The clip keeps y below 70, which removes image rows 0 to 29. The two-texel picture changes
// colour at row 50, so row 40 is still red and row 80 is blue.
TEST_F(UIDrawing, ClipRectangleCutsQuadsAndTexturesMapTopRowFirst) {
  Image two(1, 2, {0, 0, 255, 255});
  two.Set(0, 0, {255, 0, 0, 255});  // top row red
  auto tex = std::make_shared<Texture>(two, FilterMode::Point);
  renderer->AddUIPainter([&](UIDrawList& ui) {
    ui.SetClip(Rect{0, 0, 100, 70});
    ui.AddQuad({0, 0, 100, 100}, {0, 0, 1, 1}, Color::White(), tex);
  });
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(50, 20), {0, 0, 0, 255})) << "clipped away above y = 70";
  EXPECT_TRUE(PixelNear(img.At(50, 40), {255, 0, 0, 255})) << "upper half shows the top row";
  EXPECT_TRUE(PixelNear(img.At(50, 80), {0, 0, 255, 255}));
}

// Another texture joins the batch of the stock material; a material of its own or a clip ends it.
TEST_F(UIDrawing, CommandsBatchUntilMaterialOrClipChanges) {
  QuadBatch::SetSeveralTexturesPerDraw(true);  // as with a GPU driver
  // The switch is static and would outlast this test, so the destructor clears the override
  // however the body exits.
  struct Reset {
    ~Reset() { QuadBatch::SetSeveralTexturesPerDraw(std::nullopt); }
  } reset;
  auto atlas = Solid(8, 8, {255, 255, 255, 255});
  auto other = Solid(8, 8, {255, 255, 255, 255});
  // The clone is a separate material object, which is enough to end a batch even though nothing on
  // it was changed.
  auto tinted = Material::DefaultUI()->Clone();
  int expected = 0;
  renderer->AddUIPainter([&](UIDrawList& ui) {
    for (int i = 0; i < 50; ++i)
      ui.AddQuad({float(i), 0, 1, 1}, {0, 0, 1, 1}, Color::White(), atlas);
    ui.AddQuad({0, 0, 1, 1}, {0, 0, 1, 1}, Color::White(), other);
    ui.AddQuad({0, 0, 1, 1}, {0, 0, 1, 1}, Color::White(), other, tinted);
    ui.SetClip(Rect{0, 0, 10, 10});
    ui.AddQuad({0, 0, 1, 1}, {0, 0, 1, 1}, Color::White(), other, tinted);
    // The 50 quads and the first one with the other texture share a draw, the tinted quad takes a
    // second, and the same quad under a clip takes a third.
    expected = 3;
  });
  Frame();
  EXPECT_EQ(renderer->drawCalls(), expected);
}

// Three vertices make 2 the highest valid index. Wherever 7 and 60000 are clamped within the list,
// the second triangle cannot reach beyond the first, so the far corner must stay black.
TEST_F(UIDrawing, MeshIndicesOutOfRangeAreClampedNotRead) {
  std::vector<Vertex> v = {{{0, 0}, {0, 0}, {255, 255, 255, 255}},
                           {{100, 0}, {1, 0}, {255, 255, 255, 255}},
                           {{0, 100}, {0, 1}, {255, 255, 255, 255}}};
  renderer->AddUIPainter([&](UIDrawList& ui) {
    ui.AddMesh(v, {0, 1, 2, 0, 7, 60000}, Texture::White());
    // An empty vertex list leaves no vertex to clamp to, so this mesh must add nothing.
    ui.AddMesh({}, {0, 1, 2}, Texture::White());
  });
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(10, 80), {255, 255, 255, 255}));
  EXPECT_TRUE(PixelNear(img.At(90, 10), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace eng::test
