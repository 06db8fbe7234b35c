// The live scene as JSON lines, one object per node in depth-first order:
//   {"path":"Canvas/Panel","active":true,"rect":[x,y,w,h],"sprite":"Art/a","color":[r,g,b,a],
//    "text":"...","components":["SpriteRenderer"]}
// "active" is active in the hierarchy; "rect" is the node's on-screen rectangle in window pixels
// of the game view (top-left origin, y down), present when something is drawn there. "sprite"
// (or "texture"), "color" and "text" come from the node's drawing components. Components outside
// the drawing layer (UI widgets) add their own keys through a describer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Json.h"

namespace eng {

class World;
class Node;
class Camera;

class SceneDump {
 public:
  // Adds keys for a node (for example a UI image's rectangle and sprite); later describers
  // overwrite keys of earlier ones.
  using Describer = std::function<void(const Node&, Json&)>;
  static void AddDescriber(Describer d);

  static Json DescribeNode(const Node& node, const Camera* camera, float screenHeight);
  static std::vector<Json> Describe(const World& world);
  static std::string ToJsonLines(const World& world);
  static bool Write(const World& world, const std::string& path);
};

}  // namespace eng
