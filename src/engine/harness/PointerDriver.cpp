#include "engine/harness/PointerDriver.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace eng {

PointerDriver::PointerDriver(Input& input) : input_(input), pointer_(input.pointerPosition()) {}

void PointerDriver::Press(Vec2 at, int button) {
  pointer_ = at;
  frames_.push_back([this, at, button] { input_.SimulatePress(at, button); });
}

void PointerDriver::Glide(Vec2 to, int frames) {
  frames = std::max(1, frames);
  Vec2 from = pointer_;
  for (int k = 1; k <= frames; ++k) {
    Vec2 at = Lerp(from, to, static_cast<float>(k) / static_cast<float>(frames));
    frames_.push_back([this, at] { input_.SimulateMove(at); });
  }
  pointer_ = to;
}

void PointerDriver::Release() {
  frames_.push_back([this] { input_.SimulateRelease(); });
}

void PointerDriver::Tap(Vec2 at) {
  Press(at);
  Release();
}

void PointerDriver::Wait(int frames) {
  for (int k = 0; k < frames; ++k)
    frames_.push_back([] {});
}

void PointerDriver::Frame(std::function<void()> action) {
  frames_.push_back(std::move(action));
}

bool PointerDriver::Advance() {
  if (frames_.empty()) return false;
  auto act = std::move(frames_.front());
  frames_.pop_front();
  act();
  return true;
}

std::optional<Rect> NodeScreenRect(World& world, const Node& node) {
  if (auto* rt = RectTransform::Of(&node)) return rt->worldRect();
  Camera* cam = Camera::Main(world);
  if (!cam) return std::nullopt;
  for (auto& c : node.components()) {
    auto* r = dynamic_cast<const Renderable*>(c.get());
    if (!r || !r->visible()) continue;
    auto b = r->WorldBounds();
    if (!b) continue;
    Vec2 lo = cam->WorldToScreen({b->x, b->y, 0});
    Vec2 hi = cam->WorldToScreen({b->xMax(), b->yMax(), 0});
    return Rect{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                std::abs(hi.y - lo.y)};
  }
  return std::nullopt;
}

std::optional<Vec2> NodeScreenPoint(World& world, const Node& node) {
  if (auto* rt = RectTransform::Of(&node)) return rt->worldRect().Center();
  Camera* cam = Camera::Main(world);
  if (!cam) return std::nullopt;
  return cam->WorldToScreen(node.position());
}

}  // namespace eng
