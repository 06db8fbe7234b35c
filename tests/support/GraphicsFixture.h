// Shared set-up for tests that draw: a hidden offscreen GL context, a world with a renderer, and
// helpers that make small pictures and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"

namespace eng::test {

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Graphics::EnsureHeadless()) << "no offscreen GL context";
    world = std::make_unique<World>();
    world->MakeCurrent();
    renderer = std::make_unique<Renderer>(*world, 100, 100);
  }
  void TearDown() override {
    renderer.reset();
    world.reset();
  }

  // A camera at the origin with orthographic size 0.5 on the 100 x 100 screen: one world unit
  // across, so one screen pixel per sprite pixel at 100 pixels per unit.
  Camera* AddCamera(Color background = Color::Clear()) {
    Node* n = world->CreateNode("Camera");
    n->SetLocalPosition({0, 0, -10});
    auto* cam = n->AddComponent<Camera>();
    cam->orthographicSize = 0.5f;
    cam->backgroundColor = background;
    cam->isMain = true;
    return cam;
  }

  static std::shared_ptr<Texture> Solid(int w, int h, Pixel p) {
    return std::make_shared<Texture>(Image(w, h, p), FilterMode::Point);
  }

  SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<Texture> tex, Vec3 pos = {},
                            Node* parent = nullptr) {
    Node* n = world->CreateNode(name, parent);
    n->SetLocalPosition(pos);
    auto* sr = n->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::FromTexture(std::move(tex), name);
    return sr;
  }

  Image Frame() {
    world->Step(1.0 / 60);
    return renderer->Screenshot();
  }

  std::unique_ptr<World> world;
  std::unique_ptr<Renderer> renderer;
};

// Collects warnings while alive.
class LogCapture {
 public:
  LogCapture() {
    previous_ = SetLogSink([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Warning) warnings.emplace_back(text);
    });
  }
  ~LogCapture() { SetLogSink(previous_); }
  std::vector<std::string> warnings;

 private:
  LogSink previous_;
};

inline ::testing::AssertionResult PixelNear(Pixel got, Pixel want, int tolerance = 1) {
  auto d = [](int a, int b) { return std::abs(a - b); };
  if (d(got.r, want.r) <= tolerance && d(got.g, want.g) <= tolerance &&
      d(got.b, want.b) <= tolerance && d(got.a, want.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
         << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
         << int(want.a) << ")";
}

}  // namespace eng::test
