/*
 * Describes a world as one JSON object per node, for output as JSON lines. Describe picks the
 * camera and screen height once, then Walk visits each top-level node's tree, parents before
 * children, and calls DescribeNode on every node it reaches. Registered describers run last on
 * each object, after the built-in fields are set.
 */
#include "engine/harness/SceneDump.h"

#include <cmath>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/FilledSprite.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

// A local static is built on first use, so a describer can be registered even during static
// initialisation.
std::vector<SceneDump::Describer>& Describers() {
  static std::vector<SceneDump::Describer> d;
  return d;
}

// Two decimals keep tiny float differences from showing up in the dump: 1.2345 becomes 1.23.
float Round2(float v) {
  return std::round(v * 100) / 100;
}

Json ColorJson(const Color& c) {
  return Json::array({Round2(c.r), Round2(c.g), Round2(c.b), Round2(c.a)});
}

// Does not test whether a node is active; the "active" field tells them apart.
void Walk(const Node& n, const Camera* cam, float screenHeight, std::vector<Json>& out) {
  out.push_back(SceneDump::DescribeNode(n, cam, screenHeight));
  for (int i = 0; i < n.childCount(); ++i)
    Walk(*n.child(i), cam, screenHeight, out);
}

}  // namespace

// Describers are kept until the program ends and run in the order added; adding one twice runs it
// twice.
void SceneDump::AddDescriber(Describer d) {
  Describers().push_back(std::move(d));
}

Json SceneDump::DescribeNode(const Node& node, const Camera* camera, float screenHeight) {
  Json j;
  j["path"] = node.Path();
  j["active"] = node.activeInHierarchy();
  Json types = Json::array();
  for (auto& c : node.components())
    types.push_back(c->typeName());
  j["components"] = types;
  // Only the first Renderable is described, hence the break. "rect" needs a camera, bounds and
  // visibility, while "order" is written regardless.
  for (auto& c : node.components()) {
    auto* r = dynamic_cast<const Renderable*>(c.get());
    if (!r) continue;
    if (auto b = r->WorldBounds(); b && camera && r->visible()) {
      // lo is the upper left corner and hi the lower right. With a height of 1000, lo.y = 700 and
      // hi.y = 600 give a top of 300 and a height of 100.
      Vec2 lo = camera->WorldToScreen({b->x, b->yMax(), 0});
      Vec2 hi = camera->WorldToScreen({b->xMax(), b->y, 0});
      // Screen points have y up; the dump uses window pixels with y down, as scripts do.
      j["rect"] = Json::array(
          {Round2(lo.x), Round2(screenHeight - lo.y), Round2(hi.x - lo.x), Round2(lo.y - hi.y)});
    }
    // What the renderer sorts by: sorting layer, then order in it (ties keep hierarchy order).
    j["order"] = Json::array({r->sortingLayerIndex(), r->orderInLayer});
    if (auto* s = dynamic_cast<const SpriteRenderer*>(r)) {
      if (s->sprite) j["sprite"] = s->sprite->name;
      j["color"] = ColorJson(s->color);
    }
    if (auto* f = dynamic_cast<const FilledSprite*>(r)) j["fillAmount"] = Round2(f->fillAmount);
    break;
  }
  for (auto& d : Describers())
    d(node, j);
  return j;
}

std::vector<Json> SceneDump::Describe(const World& world) {
  std::vector<Json> out;
  Camera* cam = Camera::Main(const_cast<World&>(world));
  Renderer* r = world.system<Renderer>();
  // The height is needed to flip y; without a Renderer the camera's pixel size serves, and without
  // either it is 0.
  float h = r ? float(r->screenHeight()) : cam ? cam->PixelSize().y : 0;
  for (Node* n : world.TopLevelNodes())
    Walk(*n, cam, h, out);
  return out;
}

std::string SceneDump::ToJsonLines(const World& world) {
  std::string out;
  // An indent of -1 keeps each object on one line, and the replace handler substitutes invalid
  // UTF-8 in names, where the default would throw.
  for (auto& j : Describe(world))
    out += j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  return out;
}

bool SceneDump::Write(const World& world, const std::string& path) {
  // Replaces any existing file at the path.
  std::ofstream f(path, std::ios::trunc);
  if (!f) return false;
  f << ToJsonLines(world);
  return static_cast<bool>(f);
}

}  // namespace eng
