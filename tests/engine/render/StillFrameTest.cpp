// Frames that draw only when the picture changes (as windows draw): a still screen is not
// rasterised again, a change of any kind is, and a full-screen opaque picture hides what lies
// under it from the rasteriser without changing a pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GraphicsFixture.h"

namespace eng::test {
namespace {

class Mover : public Component {
 public:
  void Go(int frames) {
    StartRoutine([](Node* n, int count) -> Routine {
      for (int i = 0; i < count; ++i) {
        co_await NextFrame();
        n->SetLocalPosition(n->localPosition() + Vec3{0.01f, 0, 0});
      }
    }(node(), frames));
  }
};

// A world sprite, a UI image and a UI text on a 100 x 100 screen, skipping unchanged frames.
class StillFrames : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    renderer->SetSkipUnchangedFrames(true);
    camera = AddCamera(Color{0.1f, 0.1f, 0.1f, 1});
    texture = Solid(20, 20, {200, 40, 40, 255});
    sprite = AddSprite("Face", texture, {0.2f, 0, 0});
    Node* c = world->CreateNode("Canvas");
    c->AddComponent<Canvas>()->referenceResolution = {100, 100};
    Canvas::Install(*renderer);
    Font::RegisterLoader(world->resources());
    image = AddUI("Badge", {-30, 30}, {20, 20})->AddComponent<UIImage>();
    text = AddUI("Label", {0, -30}, {100, 30})->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "ab";
  }
  Node* AddUI(const char* name, Vec2 pos, Vec2 size) {
    Node* n = world->CreateNode(name, world->Find("Canvas"));
    auto* rt = n->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return n;
  }
  // Steps frames and returns how many of them rasterised the screen.
  int64_t Draws(int frames) {
    const int64_t before = renderer->screenDraws();
    for (int i = 0; i < frames; ++i)
      world->Step(1.0 / 60);
    return renderer->screenDraws() - before;
  }

  Camera* camera = nullptr;
  std::shared_ptr<Texture> texture;
  SpriteRenderer* sprite = nullptr;
  UIImage* image = nullptr;
  Text* text = nullptr;
};

TEST_F(StillFrames, AStillScreenIsDrawnOnceAndShownAsDrawn) {
  EXPECT_EQ(Draws(1), 1);
  const Image drawn = renderer->Screenshot();
  EXPECT_TRUE(renderer->screenRedrawn());
  EXPECT_EQ(Draws(30), 0);
  EXPECT_FALSE(renderer->screenRedrawn());
  EXPECT_EQ(renderer->Screenshot().pixels(), drawn.pixels());
  // Drawing every frame again (a benchmark's frames) draws a still screen too.
  renderer->SetSkipUnchangedFrames(false);
  EXPECT_EQ(Draws(3), 3);
}

TEST_F(StillFrames, EveryKindOfChangeDrawsOnceAndTheScreenShowsIt) {
  auto other = Solid(20, 20, {40, 200, 40, 255});
  auto target = std::make_shared<RenderTarget>(20, 20, false);
  struct Case {
    std::string name;
    std::function<void()> change;
  } cases[] = {
      {"node moved",
       [&] {
         sprite->node()->SetLocalPosition({-0.2f, 0, 0});
       }},
      {"node scaled",
       [&] {
         sprite->node()->SetLocalScale({2, 1, 1});
       }},
      {"sprite colour",
       [&] {
         sprite->color = {0.5f, 0.5f, 1, 1};
       }},
      {"sprite swapped", [&] { sprite->sprite = Sprite::FromTexture(other, "Other"); }},
      {"sprite hidden", [&] { sprite->node()->SetActive(false); }},
      {"sprite shown", [&] { sprite->node()->SetActive(true); }},
      {"pixels of a picture",
       [&] {
         other->Update(Image(4, 4, {0, 0, 255, 255}), 3, 3);
       }},
      {"material property",
       [&] {
         sprite->material()->SetColor("_Color", {1, 1, 0, 1});
       }},
      {"render target drawn into",
       [&] {
         sprite->sprite = Sprite::FromTexture(target->texture(), "Target");
         world->Step(1.0 / 60);
         DrawTexture(*target, {0, 0, 20, 20}, *other);
       }},
      {"camera moved",
       [&] {
         camera->node()->SetLocalPosition({0.1f, 0, -10});
       }},
      {"camera zoomed", [&] { camera->orthographicSize = 0.7f; }},
      {"camera background",
       [&] {
         camera->backgroundColor = {0, 0, 0.5f, 1};
       }},
      {"UI colour",
       [&] {
         image->color = {0, 1, 0, 1};
       }},
      {"UI moved",
       [&] {
         RectTransform::Of(image->node())->anchoredPosition = {30, 30};
       }},
      {"UI text", [&] { text->text = "abc"; }},
      {"UI text colour",
       [&] {
         text->color = {1, 0, 1, 1};
       }},
      {"screen size", [&] { renderer->SetScreenSize(120, 120); }},
  };
  EXPECT_EQ(Draws(2), 1);
  for (auto& c : cases) {
    const Image before = renderer->Screenshot();
    c.change();
    EXPECT_EQ(Draws(1), 1) << c.name;
    const Image after = renderer->Screenshot();
    EXPECT_NE(after.pixels(), before.pixels()) << c.name;
    // Only the changed part may have been drawn again: it must be what a whole frame shows.
    renderer->SetSkipUnchangedFrames(false);
    Draws(1);
    EXPECT_EQ(renderer->Screenshot().pixels(), after.pixels()) << c.name << ": as drawn whole";
    renderer->SetSkipUnchangedFrames(true);
    EXPECT_EQ(Draws(3), 0) << c.name << ": still again";
  }
}

TEST_F(StillFrames, TweensAndRoutinesDrawEveryFrameWhileTheyMoveSomething) {
  Draws(2);
  tw::LocalMove(sprite->node(), {-0.3f, 0, 0}, 10.0 / 60).SetEase(Ease::Linear);
  EXPECT_EQ(Draws(9), 9);
  const Image moved = renderer->Screenshot();
  renderer->SetSkipUnchangedFrames(false);
  renderer->OnRender();
  EXPECT_EQ(renderer->Screenshot().pixels(), moved.pixels()) << "the moves drawn in parts";
  renderer->SetSkipUnchangedFrames(true);
  Draws(3);  // the tween ends
  EXPECT_EQ(Draws(5), 0);
  sprite->node()->AddComponent<Mover>()->Go(6);
  EXPECT_EQ(Draws(6), 6);
  Draws(2);
  EXPECT_EQ(Draws(5), 0);
}

// A quad over the whole screen with opaque pixels hides the world and the UI drawn before it; the
// picture is the same as if they were drawn.
TEST_F(StillFrames, AnOpaqueFullScreenPictureLeavesWhatIsUnderItUndrawn) {
  auto hole = std::make_shared<Texture>(Image(8, 8, {255, 255, 255, 255}), FilterMode::Point);
  Image holed(8, 8, {255, 255, 255, 255});
  holed.Set(3, 3, {255, 255, 255, 0});
  hole->Update(holed);
  struct Case {
    const char* name;
    Rect rect;
    Color color;
    std::shared_ptr<Texture> texture;
    bool covers;
  } cases[] = {
      {"opaque white", {0, 0, 100, 100}, Color::White(), nullptr, true},
      {"opaque picture, larger than the screen",
       {-5, -5, 110, 110},
       Color::White(),
       Solid(4, 4, {10, 120, 200, 255}),
       true},
      {"translucent colour", {0, 0, 100, 100}, {1, 1, 1, 0.5f}, nullptr, false},
      {"picture with a hole", {0, 0, 100, 100}, Color::White(), hole, false},
      {"short of an edge", {0, 0, 100, 99}, Color::White(), nullptr, false},
  };
  renderer->SetSkipUnchangedFrames(false);
  Draws(1);
  const int uncovered = renderer->drawCalls();
  for (auto& c : cases) {
    int id = renderer->AddUIPainter([&c](UIDrawList& ui) {
      ui.AddQuad(c.rect, {0, 0, 1, 1}, c.color, c.texture);
    });
    Draws(1);
    const Image shown = renderer->Screenshot();
    if (c.covers) {
      EXPECT_EQ(renderer->drawCalls(), 1) << c.name << ": only the cover is drawn";
      // What the cover shows, drawn alone over a cleared screen.
      sprite->node()->SetActive(false);
      image->node()->SetActive(false);
      text->node()->SetActive(false);
      Draws(1);
      EXPECT_EQ(renderer->Screenshot().pixels(), shown.pixels()) << c.name;
      sprite->node()->SetActive(true);
      image->node()->SetActive(true);
      text->node()->SetActive(true);
    } else {
      EXPECT_EQ(renderer->drawCalls(), uncovered + 1) << c.name << ": everything is drawn";
    }
    renderer->RemoveUIPainter(id);
  }
}

}  // namespace
}  // namespace eng::test
