// Camera conversions, rendering once into a target with its post-render hooks, and render targets.
#include <gtest/gtest.h>

#include "engine/render/QuadBatch.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Prefab.h"
#include "support/GraphicsFixture.h"

namespace eng::test {
namespace {

using Cameras = GraphicsTest;

TEST_F(Cameras, ScreenAndWorldPointsConvertBothWays) {
  renderer->SetScreenSize(100, 200);
  Camera* cam = AddCamera();
  cam->node()->SetLocalPosition({1, 2, -10});
  cam->orthographicSize = 5;  // 10 units tall, aspect 0.5: 5 units wide
  struct Case {
    Vec2 screen;
    Vec3 world;
  } cases[] = {{{0, 0}, {-1.5f, -3, 0}},
               {{50, 100}, {1, 2, 0}},
               {{100, 200}, {3.5f, 7, 0}},
               {{25, 150}, {-0.25f, 4.5f, 0}}};
  for (auto& c : cases) {
    Vec3 w = cam->ScreenToWorld(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
    Vec2 s = cam->WorldToScreen(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
  }
  EXPECT_FLOAT_EQ(cam->Aspect(), 0.5f);
  cam->aspect = 2;  // a fixed aspect wins over the screen's
  EXPECT_FLOAT_EQ(cam->ViewSizeWorld().x, 20);
}

TEST_F(Cameras, MainIsTheFlaggedCameraElseTheFirst) {
  EXPECT_EQ(Camera::Main(*world), nullptr);
  auto* first = world->CreateNode("First")->AddComponent<Camera>();
  auto* flagged = world->CreateNode("Flagged")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(*world), first);
  flagged->isMain = true;
  EXPECT_EQ(Camera::Main(*world), flagged);
  flagged->node()->SetActive(false);
  EXPECT_EQ(Camera::Main(*world), first);
}

TEST_F(Cameras, RenderOnceIntoATargetRunsTheHookBeforeReturning) {
  Camera* cam = AddCamera(Color::Clear());
  AddSprite("Red", Solid(10, 10, {255, 0, 0, 255}), {0, 0.1f, 0});
  // A capture the way the finishing screen takes it: a wide target, its own aspect and size.
  auto target = std::make_shared<RenderTarget>(40, 20, true);
  cam->targetTexture = target;
  cam->aspect = 2;
  cam->orthographicSize = 0.25f;  // 0.5 units tall in 20 px: 40 px per unit
  Image captured;
  int calls = 0;
  int id = cam->AddPostRender([&](Camera&, RenderTarget& rendered) {
    ++calls;
    captured = rendered.ReadPixels();
  });
  cam->Render();
  EXPECT_EQ(calls, 1);
  ASSERT_EQ(captured.width(), 40);
  ASSERT_EQ(captured.height(), 20);
  // The sprite spans 4 x 4 px around world (0, 0.1): x 18..21, y 4..7 from the top.
  EXPECT_TRUE(PixelNear(captured.At(20, 5), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(captured.At(20, 15), {0, 0, 0, 0}));
  cam->RemovePostRender(id);
  cam->targetTexture = nullptr;
  cam->Render();
  EXPECT_EQ(calls, 1);
}

TEST_F(Cameras, RenderTargetsClearDrawInTopLeftPixelsAndReadBack) {
  RenderTarget rt(8, 4, false);
  rt.Clear({0, 0, 1, 1});
  DrawTexture(rt, {2, 1, 3, 2}, *Texture::White(), nullptr, {1, 0, 0, 1});
  Image all = rt.ReadPixels();
  EXPECT_TRUE(PixelNear(all.At(2, 1), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(all.At(4, 2), {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(all.At(5, 2), {0, 0, 255, 255}));
  EXPECT_TRUE(PixelNear(all.At(2, 3), {0, 0, 255, 255}));
  Image part = rt.ReadPixels(2, 1, 3, 2);
  EXPECT_EQ(part.width(), 3);
  for (auto& p : part.pixels())
    EXPECT_TRUE(PixelNear(p, {255, 0, 0, 255}));
  // Off the edge reads as transparent black rather than failing.
  Image edge = rt.ReadPixels(6, 2, 4, 4);
  EXPECT_TRUE(PixelNear(edge.At(0, 0), {0, 0, 255, 255}));
  EXPECT_TRUE(PixelNear(edge.At(3, 3), {0, 0, 0, 0}));
  // The active target is restored after drawing.
  EXPECT_EQ(RenderTarget::Active(), nullptr);
}

TEST_F(Cameras, ATargetsTextureCanBeDrawnAsASprite) {
  AddCamera(Color::Black());
  auto rt = std::make_shared<RenderTarget>(10, 10, false);
  rt->Clear(Color::Clear());
  DrawTexture(*rt, {0, 0, 10, 5}, *Texture::White(), nullptr, {0, 1, 0, 1});  // top half
  AddSprite("FromTarget", rt->texture());
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(50, 46), {0, 255, 0, 255}));
  EXPECT_TRUE(PixelNear(img.At(50, 53), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST_F(Cameras, SceneFieldsAcceptIntegersForFloatValues) {
  Json doc = Json::parse(R"({"nodes":[{"name":"Cam","components":[{"type":"Camera",
      "orthographicSize":10,"backgroundColor":"#fff6ec","isMain":true,"depth":-1}]}]})");
  ASSERT_TRUE(LoadScene(*world, doc, "test"));
  auto* cam = world->Find("Cam")->GetComponent<Camera>();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->orthographicSize, 10);
  EXPECT_TRUE(cam->isMain);
  EXPECT_EQ(cam->depth, -1);
  EXPECT_EQ(cam->backgroundColor, Color::FromBytes(0xff, 0xf6, 0xec));
}

}  // namespace
}  // namespace eng::test

namespace eng::test {
namespace {

TEST_F(Cameras, ASecondCameraThatKeepsTheBackgroundDrawsOverTheFirst) {
  Camera* back = AddCamera(Color::Black());
  AddSprite("Red", Solid(10, 10, {255, 0, 0, 255}));
  Camera* front = world->CreateNode("Front")->AddComponent<Camera>();
  front->orthographicSize = 0.5f;
  front->node()->SetLocalPosition({0.3f, 0, -10});  // sees the sprite 30 px further left
  front->depth = 1;
  front->clearBackground = false;
  Image img = Frame();
  EXPECT_TRUE(PixelNear(img.At(50, 50), {255, 0, 0, 255})) << "the first camera's picture";
  EXPECT_TRUE(PixelNear(img.At(20, 50), {255, 0, 0, 255})) << "the second camera's, on top";
  back->depth = 2;  // the clearing camera now comes last and wipes what the other one drew
  img = Frame();
  EXPECT_TRUE(PixelNear(img.At(20, 50), {0, 0, 0, 255}));
}

// Headless runs draw the screen only when it is looked at; what a screenshot shows must still be
// the current frame, and cameras that feed their own targets keep drawing every frame.
TEST_F(Cameras, OnDemandScreenDrawsForScreenshotsAndKeepsTargetCamerasLive) {
  renderer->SetScreenOnDemand(true);
  AddCamera(Color::Black());
  SpriteRenderer* red = AddSprite("Red", Solid(10, 10, {255, 0, 0, 255}));
  Node* photoNode = world->CreateNode("Photo");
  photoNode->SetLocalPosition({0, 0, -10});
  auto* photo = photoNode->AddComponent<Camera>();
  photo->orthographicSize = 0.5f;
  photo->backgroundColor = Color::Black();
  photo->targetTexture = std::make_shared<RenderTarget>(20, 20, true);

  world->Step(1.0 / 60);
  EXPECT_EQ(renderer->drawCalls(), 0) << "the screen was drawn though nobody looked";
  EXPECT_TRUE(PixelNear(photo->targetTexture->ReadPixels().At(10, 10), {255, 0, 0, 255}));

  red->node()->SetLocalPosition({0.3f, 0, 0});
  world->Step(1.0 / 60);
  Image shot = renderer->Screenshot();
  EXPECT_TRUE(PixelNear(shot.At(50, 50), {0, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(shot.At(80, 50), {255, 0, 0, 255}));
  EXPECT_GT(renderer->drawCalls(), 0);
}

}  // namespace
}  // namespace eng::test
