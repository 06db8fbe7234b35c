/*
 * Maps sorting layer names to ranks and back, and registers the two sorting fields of Renderable
 * by name.
 */
#include "engine/render/Renderable.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace eng {
namespace {
// The position is the rank. SortingLayerIndex returns a literal 1 for unknown names, so "Default"
// must stay second.
constexpr const char* kLayers[kSortingLayerCount] = {"Background", "Default", "Hint", "Top"};
}

int SortingLayerIndex(std::string_view name) {
  for (int i = 0; i < kSortingLayerCount; ++i)
    if (name == kLayers[i]) return i;
  // Remembers reported names, so each unknown one is logged once.
  static std::set<std::string, std::less<>> warned;
  if (warned.insert(std::string(name)).second)
    LogWarning("unknown sorting layer '", name, "', drawing it in Default");
  return 1;
}

const char* SortingLayerName(int index) {
  return index >= 0 && index < kSortingLayerCount ? kLayers[index] : "Default";
}

ENG_REGISTER(Renderable) {
  t.Field("sortingLayer", &Renderable::sortingLayer)
      .Field("orderInLayer", &Renderable::orderInLayer);
}

}  // namespace eng
