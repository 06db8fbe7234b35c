// The paint canvas on a real headless GL context: coverage read back from the mask, the win and
// its fill per mode, stamp placement at the tool tip, accumulation, re-initialisation, and what
// happens with missing pieces.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"
#include "game/common/ResMgr.h"
#include "game/paint/PaintCanvas.h"
#include "support/GraphicsFixture.h"

namespace bbtest {

using bb::DrawMode;
using bb::PaintCanvas;
using eng::Pixel;

class PaintCanvasTest : public eng::test::GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // Ten world units across the 100 x 100 screen; the screen centre is the world origin.
    Node* cam = world->CreateNode("Camera");
    cam->SetLocalPosition({0, 0, -10});
    auto* c = cam->AddComponent<eng::Camera>();
    c->orthographicSize = 5;
    c->isMain = true;
    c->backgroundColor = eng::Color::Clear();
    input = std::make_unique<eng::Input>(*world);
    events = std::make_unique<eng::EventSystem>(*world, *input);
  }
  void TearDown() override {
    events.reset();
    input.reset();
    GraphicsTest::TearDown();
  }
  using Node = eng::Node;

  // A canvas on a tool node, set to paint a layer whose texture is size x size pixels.
  PaintCanvas* MakeCanvas(int size, DrawMode mode = DrawMode::Draw) {
    layer = AddSprite("Layer", Solid(size, size, {200, 40, 40, 255}));
    auto* d = world->CreateNode("Tool")->AddComponent<PaintCanvas>();
    d->drawMode = mode;
    d->brushTex = Solid(4, 4, {255, 255, 255, 255});
    d->InitPaint(layer);
    return d;
  }

  // Writes an exact alpha into a rectangle of the mask (pixels, top row first).
  static void Fill(eng::RenderTarget& rt, int x, int y, int w, int h, uint8_t alpha) {
    eng::ScopedTarget scope(&rt);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(0, 0, 0, alpha / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }

  static std::vector<uint8_t> Alphas(const eng::RenderTarget& rt) {
    std::vector<uint8_t> out;
    const eng::Image img = rt.ReadPixels();
    for (const Pixel& p : img.pixels())
      out.push_back(p.a);
    return out;
  }

  std::unique_ptr<eng::Input> input;
  std::unique_ptr<eng::EventSystem> events;
  eng::SpriteRenderer* layer = nullptr;
};

TEST_F(PaintCanvasTest, CoverageCountsEveryFifthPixelAtAlphaElevenOrMore) {
  // A 100 x 100 mask has 2000 samples, 20 in each row (columns 0, 5, ..., 95).
  struct Case {
    const char* what;
    void (*paint)(eng::RenderTarget&);
    float percent;
    bool win;
  };
  const Case cases[] = {
      {"fresh mask", [](eng::RenderTarget&) {}, 0.0f, false},
      {"full mask",
       [](eng::RenderTarget& rt) {
         rt.Clear({0, 0, 0, 1});
       },
       1.0f, true},
      {"exactly 73% is not above the threshold",
       [](eng::RenderTarget& rt) { Fill(rt, 0, 0, 100, 73, 255); }, 0.73f, false},
      {"73.1% wins",
       [](eng::RenderTarget& rt) {
         Fill(rt, 0, 0, 100, 73, 255);
         Fill(rt, 0, 73, 6, 1, 255);  // two more samples: columns 0 and 5
       },
       0.731f, true},
      {"alpha 10 is unpainted", [](eng::RenderTarget& rt) { Fill(rt, 0, 0, 100, 100, 10); }, 0.0f,
       false},
      {"alpha 11 is painted", [](eng::RenderTarget& rt) { Fill(rt, 0, 0, 100, 100, 11); }, 1.0f,
       true},
      {"pixels between the samples do not count",
       [](eng::RenderTarget& rt) {
         for (int x = 1; x < 100; x += 5)
           Fill(rt, x, 0, 4, 100, 255);
       },
       0.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PaintCanvas* d = MakeCanvas(100);
    ASSERT_TRUE(d->canPaint);
    c.paint(*d->mask());
    EXPECT_FLOAT_EQ(d->GetPaintPercent(), c.percent);
    EXPECT_EQ(d->JudgeWin(), c.win);
    EXPECT_EQ(d->canPaint, !c.win);
    world->DestroyImmediate(d->node());
    world->DestroyImmediate(layer->node());
  }
}

TEST_F(PaintCanvasTest, OnlyReferenceSamplesAtAlphaNinetyOrMoreCount) {
  PaintCanvas* d = MakeCanvas(100);
  Fill(*d->mask(), 0, 0, 100, 50, 255);  // top half painted
  std::vector<Pixel> reference(100 * 100, Pixel{0, 0, 0, 255});
  for (int i = 0; i < 100 * 100; ++i)
    reference[i].a = i < 100 * 50 ? 89 : 90;  // only the unpainted bottom half counts
  d->SetReference(reference);
  EXPECT_FLOAT_EQ(d->GetPaintPercent(), 0.0f);

  // No sample qualifies: the share is undefined and counts as unpainted, never as a win.
  d->SetReference(std::vector<Pixel>(100 * 100, Pixel{0, 0, 0, 89}));
  d->mask()->Clear({0, 0, 0, 1});
  EXPECT_EQ(d->GetPaintPercent(), 0.0f);
  EXPECT_FALSE(d->JudgeWin());
  EXPECT_TRUE(d->canPaint);
}

TEST_F(PaintCanvasTest, AWinFillsTheMaskByModeAndStopsPainting) {
  struct Case {
    DrawMode mode;
    uint8_t filled;   // mask alpha after the win
    bool freshShows;  // the layer shows through a fresh mask
  };
  for (const Case c : {Case{DrawMode::Draw, 255, false}, Case{DrawMode::Erase, 0, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    PaintCanvas* d = MakeCanvas(100, c.mode);
    layer->node()->SetLocalScale({10, 10, 1});  // fills the screen
    Pixel centre = Frame().At(50, 50);
    EXPECT_EQ(centre.a > 200, c.freshShows) << int(centre.a);

    d->mask()->Clear({0, 0, 0, 1});
    ASSERT_TRUE(d->JudgeWin());
    for (uint8_t a : Alphas(*d->mask()))
      ASSERT_EQ(a, c.filled);
    // The layer is whole after a win in either mode.
    EXPECT_GT(Frame().At(50, 50).a, 200);

    // Late frames of the drag leave the finished mask alone.
    d->PaintAt({0, 0, 0});
    EXPECT_EQ(Alphas(*d->mask())[50 * 100 + 50], c.filled);
    world->DestroyImmediate(d->node());
    world->DestroyImmediate(layer->node());
  }
}

TEST_F(PaintCanvasTest, AStampLandsAtTheToolTipInTheLayersLocalSpace) {
  // The tool is at (2, 1): with the default brush offset its tip is at (0.5, -0.5).
  struct Case {
    const char* what;
    eng::Vec3 layerPos;
    float layerScale;
    eng::Vec2 brushSize;
    int x, y, w, h;  // expected stamp in mask pixels (400 x 400 mask, centre 200, 200)
  };
  const Case cases[] = {
      {"layer at the origin", {0, 0, 0}, 1, {1, 1}, 250, 250, 4, 4},
      {"layer moved by the focus", {1, 0, 0}, 1, {1, 1}, 150, 250, 4, 4},
      {"layer zoomed by the focus", {0, 0, 0}, 2, {1, 1}, 225, 225, 4, 4},
      {"default brush size", {0, 0, 0}, 1, {3, 3}, 250, 250, 12, 12},
      {"uneven brush size", {0, 0, 0}, 1, {2, 1}, 250, 250, 8, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PaintCanvas* d = MakeCanvas(400);
    EXPECT_EQ(d->brushOffset, (eng::Vec3{-1.5f, -1.5f, 0}));
    layer->node()->SetLocalPosition(c.layerPos);
    layer->node()->SetLocalScale({c.layerScale, c.layerScale, 1});
    d->alphaValue = 1;
    d->brushSize = c.brushSize;
    const eng::Vec3 tool{2, 1, 0};
    const int calls = PaintCanvas::stampDrawCalls();
    d->PaintAt(tool + d->brushOffset);
    EXPECT_EQ(PaintCanvas::stampDrawCalls() - calls, 1);

    std::vector<uint8_t> a = Alphas(*d->mask());
    int painted = 0, inside = 0;
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 400; ++x) {
        if (a[y * 400 + x] == 0) continue;
        ++painted;
        inside += x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
      }
    EXPECT_EQ(painted, c.w * c.h);
    EXPECT_EQ(inside, c.w * c.h);
    EXPECT_EQ(a[c.y * 400 + c.x], 255);
    world->DestroyImmediate(d->node());
    world->DestroyImmediate(layer->node());
  }
}

TEST_F(PaintCanvasTest, StampsAccumulateAndReInitStartsOver) {
  PaintCanvas* d = MakeCanvas(100);
  auto first = d->mask();
  auto alphaAt = [&] { return Alphas(*d->mask())[60 * 100 + 60]; };
  // The tip at local (0.1, -0.1) puts the stamp's corner at mask pixel (60, 60).
  d->PaintAt({0.1f, -0.1f, 0});
  const int one = alphaAt();
  EXPECT_NEAR(one, 0.3 * 255, 2);
  d->PaintAt({0.1f, -0.1f, 0});
  const int two = alphaAt();
  EXPECT_NEAR(two, 255 * (1 - 0.7 * 0.7), 3);
  EXPECT_GT(d->GetPaintPercent(), 0.0f);

  d->InitPaint();
  EXPECT_NE(d->mask(), first);
  EXPECT_EQ(d->GetPaintPercent(), 0.0f);
  EXPECT_EQ(alphaAt(), 0);
  EXPECT_EQ(layer->drawMaterial()->GetTexture("_MaskTex"), d->mask()->texture());
  EXPECT_EQ(layer->drawMaterial()->GetInt("_MaskReverse", -1), 0);
}

// A measurement reads back only the rows stamped since the last one; it must count what a whole
// recount counts, after stamps anywhere and after drawing into the mask by other means.
TEST_F(PaintCanvasTest, MeasuringAfterStampsCountsWhatAWholeRecountCounts) {
  PaintCanvas* d = MakeCanvas(100);
  d->brushSize = {3, 3};
  const std::vector<Pixel> everyone(100 * 100, Pixel{0, 0, 0, 255});
  auto whole = [&] {
    d->SetReference(everyone);  // forgets the counts
    return d->GetPaintPercent();
  };
  EXPECT_EQ(d->GetPaintPercent(), 0.0f);
  const eng::Vec3 tips[] = {{0.1f, -0.1f, 0}, {-0.45f, 0.45f, 0}, {0.3f, 0.2f, 0},
                            {0.1f, -0.1f, 0}, {-0.2f, -0.48f, 0}, {0.48f, 0.48f, 0}};
  float last = 0;
  for (const eng::Vec3& tip : tips) {
    d->PaintAt(tip);
    const float measured = d->GetPaintPercent();
    eng::Rect missing, wholeMissing;
    const bool anyMissing = d->MissingBounds(missing);
    EXPECT_GE(measured, last);
    EXPECT_FLOAT_EQ(measured, whole()) << "stamp at " << tip.x << ", " << tip.y;
    // The outline of what is still unpainted comes from the same counts.
    EXPECT_EQ(d->MissingBounds(wholeMissing), anyMissing);
    EXPECT_EQ(missing, wholeMissing) << "stamp at " << tip.x << ", " << tip.y;
    last = measured;
  }
  // Another writer: rows no stamp touched, then a stamp elsewhere.
  Fill(*d->mask(), 0, 90, 100, 10, 255);
  d->PaintAt({0.1f, -0.1f, 0});
  const float measured = d->GetPaintPercent();
  EXPECT_GT(measured, last + 0.09f);
  EXPECT_FLOAT_EQ(measured, whole());
}

// Each release keeps the mask as that stroke left it: undo puts back the one before (the fresh
// mask before the first stroke), with its coverage, once per stroke; a stroke that painted nothing
// does not count; a won mask cannot be undone, nor can a layer started afresh.
TEST_F(PaintCanvasTest, UndoPutsBackTheMaskBeforeTheLastStrokeOnly) {
  PaintCanvas* d = MakeCanvas(100);
  auto& rt = *d->mask();
  EXPECT_FALSE(d->UndoStroke()) << "no stroke yet";
  EXPECT_FALSE(d->JudgeWin());
  EXPECT_FALSE(d->canUndo()) << "a stroke that painted nothing";
  Fill(rt, 0, 0, 100, 20, 255);  // first stroke: 20%
  EXPECT_FALSE(d->JudgeWin());
  const std::vector<uint8_t> afterFirst = Alphas(rt);
  Fill(rt, 0, 20, 100, 30, 255);  // second stroke: 50%
  EXPECT_FALSE(d->JudgeWin());
  EXPECT_TRUE(d->canUndo());
  EXPECT_FALSE(d->JudgeWin());  // a stroke beside the layer: the second stays the last
  EXPECT_TRUE(d->UndoStroke());
  EXPECT_EQ(Alphas(rt), afterFirst);
  EXPECT_FLOAT_EQ(d->lastPercent(), 0.2f);
  EXPECT_FALSE(d->canUndo());
  EXPECT_FALSE(d->UndoStroke()) << "one stroke only";
  EXPECT_EQ(Alphas(rt), afterFirst);
  // The stroke after an undo is taken back to the state the undo left: here the first stroke.
  Fill(rt, 0, 50, 100, 10, 255);
  EXPECT_FALSE(d->JudgeWin());
  EXPECT_TRUE(d->UndoStroke());
  EXPECT_EQ(Alphas(rt), afterFirst);

  PaintCanvas* fresh = MakeCanvas(50);
  Fill(*fresh->mask(), 0, 0, 50, 10, 255);
  EXPECT_FALSE(fresh->JudgeWin());
  EXPECT_TRUE(fresh->UndoStroke());
  EXPECT_EQ(Alphas(*fresh->mask()), std::vector<uint8_t>(50 * 50, 0)) << "the fresh mask";
  EXPECT_FLOAT_EQ(fresh->lastPercent(), 0);

  Fill(rt, 0, 0, 100, 90, 255);
  EXPECT_TRUE(d->JudgeWin());
  EXPECT_FALSE(d->UndoStroke()) << "a won mask stays won";
  Fill(rt, 0, 0, 100, 20, 255);
  d->JudgeWin();
  d->InitPaint(layer);
  EXPECT_FALSE(d->canUndo()) << "a layer started afresh";
}

TEST_F(PaintCanvasTest, EachCanvasPaintsWithItsOwnCopyOfTheScenesMaskMaterial) {
  auto* res = world->CreateNode("ResMgr")->AddComponent<bb::ResMgr>();
  res->spriteMask = eng::Material::Named("Sprites/Masked")->Clone();
  res->spriteMask->SetFloat("_Tint", 7);
  PaintCanvas* a = MakeCanvas(10, DrawMode::Erase);
  eng::SpriteRenderer* first = layer;
  MakeCanvas(10, DrawMode::Draw);
  const eng::Material* ma = first->drawMaterial();
  const eng::Material* mb = layer->drawMaterial();
  EXPECT_NE(ma, res->spriteMask.get());
  EXPECT_NE(ma, mb);
  EXPECT_EQ(ma->GetFloat("_Tint"), 7);
  EXPECT_EQ(ma->GetInt("_MaskReverse", -1), 1);
  EXPECT_EQ(mb->GetInt("_MaskReverse", -1), 0);
  EXPECT_EQ(ma->GetTexture("_MaskTex"), a->mask()->texture());
  EXPECT_FALSE(res->spriteMask->HasProperty("_MaskTex"));
}

TEST_F(PaintCanvasTest, MissingPiecesLeaveTheCanvasIdleWithAWarning) {
  eng::test::LogCapture log;
  auto* d = world->CreateNode("Tool")->AddComponent<PaintCanvas>();
  // Nothing prepared yet: no mask, nothing measured, nothing stamped.
  EXPECT_EQ(d->GetPaintPercent(), 0.0f);
  EXPECT_FALSE(d->JudgeWin());
  d->PaintAt({0, 0, 0});
  d->ClearRenderTexture();

  d->InitPaint(nullptr);
  EXPECT_FALSE(d->canPaint);
  auto* bare = world->CreateNode("Bare")->AddComponent<eng::SpriteRenderer>();
  d->InitPaint(bare);
  EXPECT_FALSE(d->canPaint);
  EXPECT_EQ(log.warnings.size(), 2u);

  // A layer but no brush image: painting is accepted but stamps nothing, warning once.
  bare->sprite = eng::Sprite::FromTexture(Solid(50, 50, {255, 255, 255, 255}));
  d->InitPaint(bare);
  ASSERT_TRUE(d->canPaint);
  d->PaintAt({0, 0, 0});
  d->PaintAt({0, 0, 0});
  EXPECT_EQ(log.warnings.size(), 3u);
  EXPECT_EQ(d->GetPaintPercent(), 0.0f);
}

}  // namespace bbtest
