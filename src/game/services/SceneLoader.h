// Loads the game's one scene and reloads it: a reload destroys every top-level node that is not
// marked to survive reloads and builds the scene file again, at the end of the frame in which it
// was asked for, so the button that asked finishes its handler first.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class World;
}

namespace bb {

class SceneLoader {
 public:
  // Builds the scene resource now; false (and errors in the log) when it cannot be loaded.
  static bool Load(eng::World& world, const std::string& sceneName);
  static void ReloadCurrent(eng::World& world);
  static const std::string& current();
  // The atlas group of a picture by its resource name: a character's pictures ("Art/<character>/
  // ...") share pages of their own, which go when the character is replaced; every other
  // picture of the game shares the interface's.
  static std::string AtlasGroupOf(std::string_view name);
};

}  // namespace bb
