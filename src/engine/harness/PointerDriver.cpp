/*
 * Holds a queue of frame runs, each with an action that feeds Input, and plays one frame per
 * Advance. Calls such as Press and Glide only queue; Input sees nothing until Advance reaches
 * them. The recorded pointer position moves at queuing time, so chained calls start where the
 * earlier ones will end. The functions at the end find where a node appears on screen, for aiming
 * the pointer.
 */
#include "engine/harness/PointerDriver.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Starts from Input's current position, so a glide queued first does not jump.
PointerDriver::PointerDriver(Input& input) : input_(input), pointer_(input.pointerPosition()) {}

// A run of zero or fewer frames is dropped, so Wait(0) leaves the driver idle.
void PointerDriver::Queue(int frames, std::function<void(int k)> act) {
  if (frames > 0) runs_.push_back({frames, 0, std::move(act)});
}

void PointerDriver::Press(Vec2 at, int button) {
  pointer_ = at;
  Queue(1, [this, at, button](int) { input_.SimulatePress(at, button); });
}

void PointerDriver::Glide(Vec2 to, int frames) {
  frames = std::max(1, frames);
  Vec2 from = pointer_;
  // k starts at 1, so the first frame already moves and the last lands on the target: 0 to 100
  // over 4 frames gives 25, 50, 75, 100.
  Queue(frames, [this, from, to, frames](int k) {
    input_.SimulateMove(Lerp(from, to, static_cast<float>(k) / static_cast<float>(frames)));
  });
  pointer_ = to;
}

void PointerDriver::Release() {
  Queue(1, [this](int) { input_.SimulateRelease(); });
}

void PointerDriver::Tap(Vec2 at) {
  Press(at);
  Release();
}

void PointerDriver::Wait(int frames) {
  Queue(frames, nullptr);
}

void PointerDriver::Frame(std::function<void()> action) {
  Queue(1, [action = std::move(action)](int) { action(); });
}

bool PointerDriver::Advance() {
  if (runs_.empty()) return false;
  Run& run = runs_.front();
  int k = ++run.done;
  if (k < run.frames) {
    // Queuing more input keeps references into the deque valid.
    if (run.act) run.act(k);
    return true;
  }
  // The entry goes before its last frame plays, so the action may queue more input.
  std::function<void(int)> act = std::move(run.act);
  runs_.pop_front();
  if (act) act(k);
  return true;
}

std::optional<Rect> NodeScreenRect(World& world, const Node& node) {
  if (auto* rt = RectTransform::Of(&node)) return rt->worldRect();
  Camera* cam = Camera::Main(world);
  if (!cam) return std::nullopt;
  // The first visible drawing component with bounds decides; later ones are not merged in.
  for (auto& c : node.components()) {
    auto* r = dynamic_cast<const Renderable*>(c.get());
    if (!r || !r->visible()) continue;
    auto b = r->WorldBounds();
    if (!b) continue;
    Vec2 lo = cam->WorldToScreen({b->x, b->y, 0});
    Vec2 hi = cam->WorldToScreen({b->xMax(), b->yMax(), 0});
    // The projected corners may come out in either order, so min and abs keep the size from going
    // negative.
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
