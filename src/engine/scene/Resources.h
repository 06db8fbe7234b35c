// Packaged resources by name ("Folder/Name"), looked up under the asset roots (the
// source assets folder, then the build's generated assets). Names are confined to those folders:
// an absolute name or one with ".." finds nothing and logs a warning. Loaded resources are cached
// until released.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Json.h"
#include "engine/scene/Prefab.h"

namespace eng {

class Resources {
 public:
  Resources();

  void SetRoots(std::vector<std::string> roots);
  void AddRoot(const std::string& root);  // searched first
  const std::vector<std::string>& roots() const { return roots_; }

  static bool IsSafeName(std::string_view name);
  // The file of a resource: the name with one of the extensions (or as given), under a root.
  std::optional<std::string> FindFile(std::string_view name,
                                      const std::vector<std::string>& extensions) const;
  // Whether any resource of that name exists (text, JSON, image, sound).
  bool Exists(std::string_view name) const;

  std::optional<std::string> LoadText(std::string_view name);
  // nullptr when missing or not valid JSON (with a warning).
  std::shared_ptr<const Json> LoadJson(std::string_view name);
  std::shared_ptr<const Prefab> LoadPrefab(std::string_view name);

  // Typed resources (textures, sounds, fonts...) come from loaders the engine's systems register.
  template <class T>
  using Loader =
      std::function<std::shared_ptr<T>(const std::string& path, const std::string& name)>;
  template <class T>
  void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
    loaders_[typeid(T)] = {std::move(extensions),
                           [loader](const std::string& p, const std::string& n) {
                             return std::static_pointer_cast<void>(loader(p, n));
                           }};
  }
  template <class T>
  std::shared_ptr<T> Load(std::string_view name) {
    return std::static_pointer_cast<T>(LoadTyped(typeid(T), name));
  }
  // Puts an object in the cache under a name (generated resources, tests).
  template <class T>
  void Provide(std::string_view name, std::shared_ptr<T> value) {
    cache_[{typeid(T), std::string(name)}] = std::move(value);
  }

  void Release(std::string_view name);

  // Which pictures share pages of the texture atlas: a group name for a picture's resource name,
  // empty for a picture kept on its own. Without a rule every picture is kept on its own.
  using AtlasGroups = std::function<std::string(std::string_view name)>;
  void SetAtlasGroups(AtlasGroups groups) { atlasGroups_ = std::move(groups); }
  std::string AtlasGroupOf(std::string_view name) const {
    return atlasGroups_ ? atlasGroups_(name) : std::string();
  }
  // Drops cached resources nobody else holds. With returnMemory, the heap pages they held go back
  // to the system: pictures are megabytes each, and a heap that keeps them lets the moment two
  // sets of pictures were loaded together set the resident size for the rest of the run.
  void UnloadUnused(bool returnMemory = false);
  size_t cachedCount() const { return cache_.size(); }

 private:
  std::shared_ptr<void> LoadTyped(std::type_index type, std::string_view name);

  struct LoaderEntry {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const std::string&, const std::string&)> load;
  };
  std::vector<std::string> roots_;
  std::map<std::type_index, LoaderEntry> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
  AtlasGroups atlasGroups_;
};

}  // namespace eng
