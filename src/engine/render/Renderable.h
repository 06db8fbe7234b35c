// Base of world components that draw (sprites, lines, particles): a sorting layer and an order in
// that layer. The renderer draws them by sorting layer, then order in layer, then hierarchy order
// (depth-first), which is also the order World::drawOrderOf reports.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class QuadBatch;
class Camera;

// Sorting layers, back to front.
int SortingLayerIndex(std::string_view name);  // unknown names rank as "Default"
const char* SortingLayerName(int index);
constexpr int kSortingLayerCount = 4;  // "Background", "Default", "Hint", "Top"

class Renderable : public Component {
 public:
  std::string sortingLayer = "Default";
  int orderInLayer = 0;

  int sortingLayerIndex() const { return SortingLayerIndex(sortingLayer); }
  // Emits the geometry in world units into batch (whose projection is the camera's).
  virtual void Draw(QuadBatch& batch, const Camera& camera) = 0;
  // The drawn area in world units (axis-aligned), for scene dumps; nullopt when nothing shows.
  virtual std::optional<Rect> WorldBounds() const { return std::nullopt; }
  // Whether anything is drawn this frame.
  virtual bool visible() const { return isActiveAndEnabled(); }
};

}  // namespace eng
