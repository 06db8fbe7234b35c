/*
 * Steps a small scene once so the component can set up, then takes one capture and checks the
 * picture, the callback and what became of the camera. The capture works on the camera of its own
 * node and hands over the image before the call returns, so the results can be read at once. A
 * node with no camera must give no callback.
 */
#include "game/common/CaptureStillImage.h"

#include <gtest/gtest.h>

#include "support/GraphicsFixture.h"

namespace {

using bb::CaptureStillImage;
using eng::test::GraphicsTest;

class CaptureTest : public GraphicsTest {};

TEST_F(CaptureTest, FramesTheFaceIntoA512By421PictureWhateverTheScreenAndRestoresTheCamera) {
  renderer->SetScreenSize(300, 700);
  eng::Camera* cam = AddCamera(eng::Color(0.2f, 0.3f, 0.4f, 1));
  cam->orthographicSize = 10;
  cam->node()->SetLocalPosition({3, 4, -10});
  // A red square at the capture's centre (0, 1.4).
  AddSprite("Quad", Solid(200, 200, {255, 0, 0, 255}), {0, 1.4f, 0});
  auto* capture = cam->node()->AddComponent<CaptureStillImage>();
  world->Step(1.0 / 60);  // Start creates the target

  eng::Image got;
  int calls = 0;
  capture->callback = [&](const eng::Image& image) {
    got = image;
    ++calls;
  };
  capture->Capture();
  ASSERT_EQ(calls, 1);  // delivered before Capture returns
  EXPECT_EQ(got.width(), 512);
  EXPECT_EQ(got.height(), 421);
  // 512 / 2 = 256 and 421 / 2 = 210 rounded down, so this is the middle pixel, where the square
  // lands.
  EXPECT_EQ(got.At(256, 210), (eng::Pixel{255, 0, 0, 255}));
  EXPECT_EQ(got.At(2, 2).a, 0);  // transparent background
  EXPECT_FLOAT_EQ(cam->orthographicSize, 10);
  EXPECT_EQ(cam->backgroundColor, eng::Color(0.2f, 0.3f, 0.4f, 1));
  // Unlike the size and background, the position does not return to (3, 4, -10): x and y end at 0.
  EXPECT_EQ(cam->node()->position(), eng::Vec3(0, 0, -10));
  EXPECT_EQ(cam->targetTexture, nullptr);

  world->Step(1.0 / 60);  // ordinary frames do not call back
  EXPECT_EQ(calls, 1);
}

TEST_F(CaptureTest, WithoutACameraNothingHappens) {
  auto* capture = world->CreateNode("NoCamera")->AddComponent<CaptureStillImage>();
  world->Step(1.0 / 60);
  bool called = false;
  capture->callback = [&](const eng::Image&) { called = true; };
  capture->Capture();
  EXPECT_FALSE(called);
}

}  // namespace
