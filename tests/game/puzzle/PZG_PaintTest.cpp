// The story pen element and the canvas beside it: its start builds the canvas and painting works,
// a release that paints enough ends the element after the picture has cleared, and every start,
// a refused one too, hands the player a fresh canvas.
#include "game/puzzle/PZG_Paint.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"
#include "game/puzzle/PZG__Component.h"

namespace bbtest {

using bb::GameState;
using bb::PenCanvas;
using bb::PZG_Paint;

constexpr double kPaintFrame = 1.0 / 60;

// Counts its activations and notes how the canvas looked at the last one.
class PenProbe : public bb::PZG__Component {
 public:
  int runs = 0;
  bool canvasPainting = false;
  int allClear = 0;

  void ActiveStuff(eng::Node* n) override {
    PZG__Component::ActiveStuff(n);
    ++runs;
    auto* pen = node()->GetComponent<PenCanvas>();
    canvasPainting = pen && pen->canPaint;
    const eng::MaterialPtr& mat = node()->GetComponent<eng::SpriteRenderer>()->material();
    allClear = mat ? mat->GetInt("_AllClear") : -1;
  }
};

class PZG_PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    physics = std::make_unique<eng::Physics>(world);
    // 96 pixels per world unit on a 540 x 960 screen, the world origin at its centre.
    eng::Node* cam = world.CreateNode("Camera");
    cam->SetLocalPosition({0, 0, -10});
    cam->AddComponent<eng::Camera>()->isMain = true;
    renderer = std::make_unique<eng::Renderer>(world);
    input = std::make_unique<eng::Input>(world);
    events = std::make_unique<eng::EventSystem>(world, *input);
    Build();
  }
  void TearDown() override {
    events.reset();
    input.reset();
  }

  // The node as a story scene carries it: the picture, its collider, the element starting itself,
  // its components, and the canvas after them. A 300 x 300 opaque picture, 3 world units across:
  // a 100 x 100 canvas.
  void Build() {
    eng::Node* n = world.CreateNode("Cover");
    n->SetActive(false);
    n->AddComponent<eng::SpriteRenderer>()->sprite = eng::Sprite::FromTexture(
        std::make_shared<eng::Texture>(eng::Image(300, 300, {90, 60, 200, 255})));
    n->AddComponent<eng::BoxCollider2D>()->SetSize({3, 3});
    element = n->AddComponent<PZG_Paint>();
    element->autoStart = true;
    onStart = n->AddComponent<PenProbe>();
    onEnd = n->AddComponent<PenProbe>();
    onEnd->activeState = GameState::End;
    pen = n->AddComponent<PenCanvas>();
    n->SetActive(true);
  }

  static eng::Vec2 Screen(float wx, float wy) { return {270 + wx * 96, 480 + wy * 96}; }
  // A touch at one world point, lifted in the next frame (the release is judged).
  void Tap(float wx, float wy) {
    input->SimulatePress(Screen(wx, wy));
    world.Step(kPaintFrame);
    input->SimulateRelease();
    world.Step(kPaintFrame);
  }
  int PaintedCount() const {
    int n = 0;
    for (const auto& p : pen->canvas()->image().pixels())
      n += p.a == 0;
    return n;
  }
  void PaintAll() { pen->ColourPixels({50, 50}, 50, eng::Color::Clear()); }

  eng::World world;
  std::unique_ptr<eng::Physics> physics;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::Input> input;
  std::unique_ptr<eng::EventSystem> events;
  PZG_Paint* element = nullptr;
  PenProbe *onStart = nullptr, *onEnd = nullptr;
  PenCanvas* pen = nullptr;
};

TEST_F(PZG_PaintTest, TheFirstFrameStartsTheElementAndItsCanvas) {
  EXPECT_EQ(pen->canvas(), nullptr);
  EXPECT_FALSE(pen->canPaint);
  world.Step(kPaintFrame);
  EXPECT_EQ(element->gameState, GameState::Start);
  EXPECT_EQ(onStart->runs, 1);
  EXPECT_EQ(element->canvas(), pen);
  ASSERT_NE(pen->canvas(), nullptr);
  EXPECT_EQ(pen->canvas()->width(), 100);
  EXPECT_TRUE(pen->canPaint);
  // A touch on the picture's centre paints a dot there, and so little is no win.
  Tap(0, 0);
  const auto& img = pen->canvas()->image();
  EXPECT_EQ(img.pixels()[size_t(img.width()) * 50 + 50].a, 0);
  EXPECT_GT(PaintedCount(), 0);
  EXPECT_EQ(element->gameState, GameState::Start);
  EXPECT_EQ(onEnd->runs, 0);
}

TEST_F(PZG_PaintTest, AWinningReleaseEndsTheElementOnceThePictureHasCleared) {
  world.Step(kPaintFrame);
  PaintAll();
  Tap(0, 0);
  EXPECT_EQ(element->gameState, GameState::End);
  EXPECT_EQ(onEnd->runs, 1);
  EXPECT_FALSE(onEnd->canvasPainting) << "painting stops before the end is dispatched";
  EXPECT_EQ(onEnd->allClear, 1) << "the picture clears before the end is dispatched";
  // The won canvas judges no further release.
  Tap(0, 0);
  EXPECT_EQ(onEnd->runs, 1);
}

TEST_F(PZG_PaintTest, EveryStartBuildsAFreshCanvasAlsoWhenTheStartIsRefused) {
  struct Case {
    const char* what;
    bool wonFirst;       // the element has ended before the new start
    GameState before;    // the element's state at the new start
    int startRunsAfter;  // Start passes in all, counting the first frame's
  };
  const Case cases[] = {
      {"refused: already started", false, GameState::Start, 1},
      {"after the win", true, GameState::End, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.Destroy(element->node());
    Build();  // a node of its own for each case
    world.Step(kPaintFrame);
    if (c.wonFirst) PaintAll();
    Tap(0, 0);
    ASSERT_EQ(element->gameState, c.before);
    const std::shared_ptr<eng::Texture> old = pen->canvas();
    element->PZG_Start();
    EXPECT_EQ(element->gameState, GameState::Start);
    EXPECT_EQ(onStart->runs, c.startRunsAfter);
    EXPECT_NE(pen->canvas(), old);
    EXPECT_EQ(PaintedCount(), 0);
    EXPECT_TRUE(pen->canPaint);
    // The fresh canvas is won again, and ends the element again.
    PaintAll();
    Tap(0, 0);
    EXPECT_EQ(element->gameState, GameState::End);
    EXPECT_EQ(onEnd->runs, c.wonFirst ? 2 : 1);
  }
}

TEST_F(PZG_PaintTest, AnElementWithoutACanvasStillStarts) {
  auto* lone = world.CreateNode("Bare")->AddComponent<PZG_Paint>();
  lone->PZG_Start();
  EXPECT_EQ(lone->gameState, GameState::Start);
  EXPECT_EQ(lone->canvas(), nullptr);
}

}  // namespace bbtest
