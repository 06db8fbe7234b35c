// An orthographic camera: it sees orthographicSize world units above and below its node's
// position, and aspect times that to each side. Screen points are pixels of the game view with
// the origin at the bottom-left and y up; a camera with a target uses the target's pixels.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class RenderTarget;

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  bool isMain = false;
  // Draw order among cameras that render to the same target (lower first).
  int depth = 0;
  // False: draw over what the target already holds (a second camera on the same screen).
  bool clearBackground = true;
  // When set, the frame renders into this target instead of the screen.
  std::shared_ptr<RenderTarget> targetTexture;
  // Width / height; 0 follows the target (or the screen).
  float aspect = 0;

  // The main camera among those of the world's renderer: the first active one (in hierarchy
  // order) with isMain, else the first active camera; nullptr without a renderer.
  static Camera* Main(World& world);

  float Aspect() const;
  // Pixel size of what this camera draws into (target or screen).
  Vec2 PixelSize() const;
  Vec2 ViewSizeWorld() const;  // (width, height) in world units
  Vec3 ScreenToWorld(Vec2 screen) const;
  Vec2 WorldToScreen(Vec3 world) const;
  // The column-major projection of world units to clip space, y up.
  Mat4 ViewProjection() const;

  // Renders the world once, now, into targetTexture (or the screen), then runs the post-render
  // hooks with the target that was drawn.
  void Render();
  using PostRender = std::function<void(Camera&, RenderTarget& rendered)>;
  int AddPostRender(PostRender hook);
  void RemovePostRender(int id);
  void RunPostRender(RenderTarget& rendered);

 protected:
  // Active cameras are listed with the world's renderer.
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::pair<int, PostRender>> postRender_;
  int nextHook_ = 1;
};

}  // namespace eng
