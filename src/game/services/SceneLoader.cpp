/*
 * Builds a scene from its JSON resource and remembers its name, so that a reload can build it
 * again. ReloadCurrent only queues a one-use world system; the clearing and loading happen in its
 * end-of-frame call.
 */
#include "game/services/SceneLoader.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace bb {

namespace {

std::string gCurrent;

// Runs the reload after the frame's destroys, then takes itself out of the world.
class PendingReload : public eng::WorldSystem {
 public:
  explicit PendingReload(eng::World& world) : world_(world) {}
  void OnEndOfFrame() override {
    // Leaves the world's list first, because the reset below frees this object and the world must
    // not keep a pointer to it.
    world_.RemoveSystem(this);
    world_.ClearScene();
    SceneLoader::Load(world_, gCurrent);
    pending_.reset();  // deletes this; nothing touches members after
  }
  static inline std::unique_ptr<PendingReload> pending_;

 private:
  eng::World& world_;
};

}  // namespace

bool SceneLoader::Load(eng::World& world, const std::string& sceneName) {
  gCurrent = sceneName;
  world.resources().SetAtlasGroups(&SceneLoader::AtlasGroupOf);
  auto doc = world.resources().LoadJson(sceneName);
  if (!doc) {
    eng::LogError("scene '", sceneName, "' not found");
    return false;
  }
  return eng::LoadScene(world, *doc, sceneName);
}

void SceneLoader::ReloadCurrent(eng::World& world) {
  // A second request in the same frame is dropped, as is one made before any Load.
  if (PendingReload::pending_ || gCurrent.empty()) return;
  PendingReload::pending_ = std::make_unique<PendingReload>(world);
  world.AddSystem(PendingReload::pending_.get());
}

const std::string& SceneLoader::current() {
  return gCurrent;
}

std::string SceneLoader::AtlasGroupOf(std::string_view name) {
  constexpr std::string_view kArt = "Art/";
  if (!name.starts_with(kArt)) return "Interface";
  // "Art/x/a" gives "Art/x"; "Art/a" has no second slash and falls to "Interface".
  const size_t end = name.find('/', kArt.size());
  return end == std::string_view::npos ? "Interface" : std::string(name.substr(0, end));
}

}  // namespace bb
