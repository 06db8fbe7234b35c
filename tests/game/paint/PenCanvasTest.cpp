// The story pen canvas driven by the pointer: a quick stroke paints one continuous band, a lifted
// finger or a touch off the picture breaks the stroke, the win needs strictly more than the
// finish share and is reported once, a won canvas ignores further touches, and a finger on the
// interface over the picture paints nothing. No graphics context is needed: the canvas is painted
// on the processor.
#include "game/paint/PenCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace bbtest {

using bb::PenCanvas;

constexpr double kPenFrame = 1.0 / 60;

class PenCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    physics = std::make_unique<eng::Physics>(world);
    // The camera sees a 540 x 960 screen: 96 pixels per world unit, the
    // world origin at the screen centre.
    eng::Node* cam = world.CreateNode("Camera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->isMain = true;
    renderer = std::make_unique<eng::Renderer>(world);
    input = std::make_unique<eng::Input>(world);
    events = std::make_unique<eng::EventSystem>(world, *input);
    // A 300 x 300 opaque picture, 3 world units across: a 100 x 100 canvas.
    eng::Node* n = world.CreateNode("Picture");
    auto* sr = n->AddComponent<eng::SpriteRenderer>();
    sr->sprite = eng::Sprite::FromTexture(
        std::make_shared<eng::Texture>(eng::Image(300, 300, {90, 60, 200, 255})));
    n->AddComponent<eng::BoxCollider2D>()->SetSize({3, 3});
    pen = n->AddComponent<PenCanvas>();
    pen->AddPaintedListener([this] { ++reports; });
    pen->StartPaint();
  }
  void TearDown() override {
    events.reset();
    input.reset();
  }

  static eng::Vec2 Screen(float wx, float wy) { return {270 + wx * 96, 480 + wy * 96}; }
  void Press(float wx, float wy) {
    input->SimulatePress(Screen(wx, wy));
    world.Step(kPenFrame);
  }
  void MoveTo(float wx, float wy) {
    input->SimulateMove(Screen(wx, wy));
    world.Step(kPenFrame);
  }
  void Release() {
    input->SimulateRelease();
    world.Step(kPenFrame);
  }
  bool Painted(int x, int y) const {
    const auto& img = pen->canvas()->image();
    return img.pixels()[size_t(img.width()) * size_t(y) + size_t(x)].a == 0;
  }
  int PaintedCount() const {
    int n = 0;
    for (const auto& p : pen->canvas()->image().pixels())
      n += p.a == 0;
    return n;
  }

  eng::World world;
  std::unique_ptr<eng::Physics> physics;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::Input> input;
  std::unique_ptr<eng::EventSystem> events;
  PenCanvas* pen = nullptr;
  int reports = 0;  // wins the canvas reported
};

TEST_F(PenCanvasTest, AQuickStrokePaintsOneContinuousBand) {
  ASSERT_TRUE(pen->canPaint);
  ASSERT_EQ(pen->canvas()->width(), 100);
  // World x -1.2 and 1.2 are canvas columns 10 and 90; y 0 is row 50.
  Press(-1.2f, 0);
  MoveTo(1.2f, 0);
  for (int x = 10; x <= 90; ++x)
    ASSERT_TRUE(Painted(x, 50)) << "gap at column " << x;
  // The band's cross-section: every row whose distance from the centre line is under the radius.
  int rows = 0;
  for (int y = 0; y < 100; ++y)
    rows += Painted(50, y);
  EXPECT_EQ(rows, 2 * PenCanvas::Pen_Width - 1);
  EXPECT_TRUE(Painted(50, 50 - (PenCanvas::Pen_Width - 1)));
  EXPECT_FALSE(Painted(50, 50 - PenCanvas::Pen_Width));
}

TEST_F(PenCanvasTest, ALiftedFingerOrATouchOffThePictureBreaksTheStroke) {
  struct Case {
    const char* what;
    bool lift;      // release and press again before reaching the end
    bool offImage;  // pass through a point outside the picture's collider
    bool joined;    // the point half-way is painted
  };
  const Case cases[] = {
      {"held on the picture", false, false, true},
      {"finger lifted", true, false, false},
      {"touch leaves the picture", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pen->StartPaint();  // a fresh canvas each time
    ASSERT_EQ(PaintedCount(), 0);
    // Canvas columns 10 and 90 on row 83: 80 pixels apart, more than two radii.
    Press(-1.2f, 1);
    if (c.lift) {
      Release();
      input->SimulatePress(Screen(1.2f, 1));
      world.Step(kPenFrame);
    } else {
      if (c.offImage) MoveTo(0, 2.5f);
      MoveTo(1.2f, 1);
    }
    EXPECT_TRUE(Painted(10, 83));
    EXPECT_TRUE(Painted(90, 83));
    EXPECT_EQ(Painted(50, 83), c.joined);
    Release();
  }
}

TEST_F(PenCanvasTest, WinsOnlyAboveTheFinishShareAndThenIgnoresTouches) {
  // 2000 samples (every fifth of 10000 pixels), all opaque in the picture. Rows 0..72 hold 1460
  // samples: exactly 0.73. Two more samples on row 73 make 0.731.
  struct Case {
    const char* what;
    int extraSamples;
    bool wins;
  };
  const Case cases[] = {{"exactly 0.73", 0, false}, {"0.731", 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pen->StartPaint();
    reports = 0;
    pen->ColourPixels({50, 22}, 50, eng::Color::Clear());
    for (int k = 0; k < c.extraSamples; ++k)
      pen->ColourPixels({float(5 * k), 73}, 0, eng::Color::Clear());
    pen->JudgeWin();
    EXPECT_EQ(reports, c.wins ? 1 : 0);
    EXPECT_EQ(pen->canPaint, !c.wins);
  }
  // Won: a further stroke paints nothing and its release does not judge again.
  const int before = PaintedCount();
  Press(0, 1.2f);
  MoveTo(1, 1.2f);
  Release();
  EXPECT_EQ(PaintedCount(), before);
  EXPECT_EQ(reports, 1) << "the release judged again";
}

// What lies over the picture on the screen: a panel (a plain image that takes hits), a button,
// or the settings screen's gate over the whole game.
TEST_F(PenCanvasTest, AFingerOnTheInterfaceOverThePicturePaintsNothing) {
  eng::Node* ui = world.CreateNode("UI");
  ui->AddComponent<eng::RectTransform>();
  ui->AddComponent<eng::Canvas>();
  eng::Node* over = world.CreateNode("Over", ui);
  auto* rt = over->AddComponent<eng::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->SetSizeDelta({0, 0});
  over->AddComponent<eng::UIImage>();
  struct Case {
    const char* what;
    bool panel, button, gate;
    bool paints;
  };
  const Case cases[] = {
      {"nothing over it", false, false, false, true},
      {"a panel", true, false, false, false},
      {"a button", true, true, false, false},
      {"the gate", false, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pen->StartPaint();
    over->SetActive(c.panel);
    if (c.button && !over->GetComponent<eng::Button>()) over->AddComponent<eng::Button>();
    events->SetGate(c.gate);
    Press(-1, 0);
    MoveTo(1, 0);
    Release();
    EXPECT_EQ(PaintedCount() > 0, c.paints);
    events->SetGate(false);
  }
}

TEST_F(PenCanvasTest, APictureWithoutOpaquePartsNeverWins) {
  auto* sr = pen->node()->GetComponent<eng::SpriteRenderer>();
  sr->sprite =
      eng::Sprite::FromTexture(std::make_shared<eng::Texture>(eng::Image(300, 300, {0, 0, 0, 0})));
  pen->StartPaint();
  pen->ColourPixels({50, 50}, 50, eng::Color::Clear());
  pen->JudgeWin();
  EXPECT_TRUE(pen->canPaint);
  EXPECT_EQ(reports, 0);
}

}  // namespace bbtest
