/*
 * Converts between pixels and world units for an orthographic view and leaves the drawing to the
 * world's Renderer. PixelSize chooses the surface, Aspect and ViewSizeWorld derive the visible
 * area from it, and both point conversions and ViewProjection build on that area, so they agree
 * with each other. Only the node's position matters; its rotation and scale are not read.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace eng {
Camera* Camera::Main(World& world) {
  Renderer* r = world.system<Renderer>();
  return r ? r->mainCamera() : nullptr;
}

void Camera::OnEnable() {
  if (Renderer* r = world().system<Renderer>()) r->AddCamera(this);
}

void Camera::OnDisable() {
  if (Renderer* r = world().system<Renderer>()) r->RemoveCamera(this);
}

Vec2 Camera::PixelSize() const {
  if (targetTexture) return {float(targetTexture->width()), float(targetTexture->height())};
  if (Renderer* r = world().system<Renderer>())
    return {float(r->screenWidth()), float(r->screenHeight())};
  // With neither target nor renderer this size still gives a usable aspect, 540 / 960 = 0.5625.
  return {540, 960};
}

float Camera::Aspect() const {
  if (aspect > 0) return aspect;
  Vec2 px = PixelSize();
  return px.y > 0 ? px.x / px.y : 1.0f;
}

// An orthographicSize of 5 on 540 by 960 pixels gives a view 5.625 wide and 10 high.
Vec2 Camera::ViewSizeWorld() const {
  float h = 2 * orthographicSize;
  return {h * Aspect(), h};
}

// With that view centred on (0, 0), pixel (540, 480) maps to (2.8125, 0). A surface without width
// or height maps to the left or bottom edge instead of dividing by zero.
Vec3 Camera::ScreenToWorld(Vec2 screen) const {
  Vec2 px = PixelSize(), view = ViewSizeWorld();
  Vec3 c = node()->position();
  float x = c.x - view.x / 2 + (px.x > 0 ? screen.x / px.x : 0) * view.x;
  float y = c.y - view.y / 2 + (px.y > 0 ? screen.y / px.y : 0) * view.y;
  return {x, y, 0};
}

// Inverse of ScreenToWorld; z is ignored, and an empty view gives (0, 0).
Vec2 Camera::WorldToScreen(Vec3 w) const {
  Vec2 px = PixelSize(), view = ViewSizeWorld();
  Vec3 c = node()->position();
  if (view.x == 0 || view.y == 0) return {};
  return {(w.x - (c.x - view.x / 2)) / view.x * px.x, (w.y - (c.y - view.y / 2)) / view.y * px.y};
}

Mat4 Camera::ViewProjection() const {
  Vec2 half = ViewSizeWorld() * 0.5f;
  Vec3 c = node()->position();
  return Mat4::Ortho(c.x - half.x, c.x + half.x, c.y - half.y, c.y + half.y);
}

void Camera::Render() {
  Renderer* r = world().system<Renderer>();
  if (!r) {
    LogWarning("camera ", node()->Path(), ": no renderer in this world, nothing rendered");
    return;
  }
  r->RenderCamera(*this, targetTexture ? targetTexture.get() : r->screen());
}

// Ids count up from 1 and are not reused, so removing with an old id cannot drop a newer hook.
int Camera::AddPostRender(PostRender hook) {
  postRender_.emplace_back(nextHook_, std::move(hook));
  return nextHook_++;
}

void Camera::RemovePostRender(int id) {
  std::erase_if(postRender_, [id](auto& e) { return e.first == id; });
}

void Camera::RunPostRender(RenderTarget& rendered) {
  // A hook may add or remove hooks (a capture that removes itself): iterate over a copy.
  auto hooks = postRender_;
  // Because of the copy, a hook removed during this run is still called, and one added waits for
  // the next run. Empty functions are skipped, as calling one would throw.
  for (auto& [id, hook] : hooks)
    if (hook) hook(*this, rendered);
}

ENG_REGISTER(Camera) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("isMain", &Camera::isMain)
      .Field("depth", &Camera::depth)
      .Field("clearBackground", &Camera::clearBackground)
      .Field("aspect", &Camera::aspect);
}

}  // namespace eng
