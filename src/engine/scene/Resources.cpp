/*
 * Finds resource files by name under a list of root folders and keeps what was loaded in one cache
 * keyed by type and name. A load looks in the cache first, then on disk, and stores its result
 * only on success, so a name that failed is looked up again next time. The tag types give text,
 * JSON and prefabs separate keys, so one name can be cached as each of them.
 */
#include "engine/scene/Resources.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
struct TextTag {};
struct JsonTag {};
struct PrefabTag {};
const std::vector<std::string> kTextExt = {".txt", ".json", ""};
const std::vector<std::string> kJsonExt = {".json", ".txt", ""};
const std::vector<std::string> kAnyExt = {".json", ".txt", ".png", ".wav",
                                          ".ogg",  ".ttf", ".otf", ""};
}  // namespace

Resources::Resources() {
#ifdef BLUSHBOX_SOURCE_ASSETS
  roots_.push_back(BLUSHBOX_SOURCE_ASSETS);
#endif
#ifdef BLUSHBOX_BUILD_ASSETS
  roots_.push_back(BLUSHBOX_BUILD_ASSETS);
#endif
}

// The cache is emptied because the same name may now lead to another file; objects put in with
// Provide go too.
void Resources::SetRoots(std::vector<std::string> roots) {
  roots_ = std::move(roots);
  cache_.clear();
}

void Resources::AddRoot(const std::string& root) {
  roots_.insert(roots_.begin(), root);
  cache_.clear();
}

// Rejects empty and absolute names, backslashes, zero bytes, a drive prefix such as C: and any
// path part equal to '..'. Parts are compared whole: a/../b fails, a..b passes.
bool Resources::IsSafeName(std::string_view name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\' || name[0] == '~') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  if (name.size() > 1 && name[1] == ':') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part =
        name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::string> Resources::FindFile(std::string_view name,
                                               const std::vector<std::string>& extensions) const {
  if (!IsSafeName(name)) {
    LogWarning("resource name '", name, "' leaves the assets folder; nothing loaded");
    return std::nullopt;
  }
  // Roots are the outer loop, so an earlier root wins over a preferred extension: for LoadJson,
  // Name.txt in the first root beats Name.json in the second.
  for (auto& root : roots_)
    for (auto& ext : extensions) {
      std::string path = files::Join(root, std::string(name) + ext);
      if (files::Exists(path) && !files::IsDir(path)) return path;
    }
  return std::nullopt;
}

bool Resources::Exists(std::string_view name) const {
  return FindFile(name, kAnyExt).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  auto key = std::make_pair(std::type_index(typeid(TextTag)), std::string(name));
  if (auto it = cache_.find(key); it != cache_.end())
    return *std::static_pointer_cast<std::string>(it->second);
  auto path = FindFile(name, kTextExt);
  if (!path) return std::nullopt;
  auto text = files::ReadText(*path);
  if (!text) return std::nullopt;
  cache_[key] = std::make_shared<std::string>(*text);
  return text;
}

std::shared_ptr<const Json> Resources::LoadJson(std::string_view name) {
  auto key = std::make_pair(std::type_index(typeid(JsonTag)), std::string(name));
  if (auto it = cache_.find(key); it != cache_.end())
    return std::static_pointer_cast<const Json>(it->second);
  auto path = FindFile(name, kJsonExt);
  if (!path) return nullptr;
  auto text = files::ReadText(*path);
  if (!text) return nullptr;
  // With exceptions off and comments allowed, bad input comes back as a discarded value, which is
  // tested below in place of a catch.
  auto doc = std::make_shared<Json>(Json::parse(*text, nullptr, false, true));
  if (doc->is_discarded()) {
    LogWarning("resource '", name, "' is not valid JSON");
    return nullptr;
  }
  cache_[key] = doc;
  return doc;
}

std::shared_ptr<const Prefab> Resources::LoadPrefab(std::string_view name) {
  auto key = std::make_pair(std::type_index(typeid(PrefabTag)), std::string(name));
  if (auto it = cache_.find(key); it != cache_.end())
    return std::static_pointer_cast<const Prefab>(it->second);
  auto doc = LoadJson(name);
  if (!doc) return nullptr;
  // The prefab holds its own copy of the document, so the cached JSON can be dropped while the
  // prefab stays in use.
  auto prefab = std::make_shared<Prefab>(Prefab{std::string(name), *doc});
  cache_[key] = prefab;
  return prefab;
}

// The cache is asked before the loader table, so an object from Provide is found even when no
// loader is registered for its type.
std::shared_ptr<void> Resources::LoadTyped(std::type_index type, std::string_view name) {
  auto key = std::make_pair(type, std::string(name));
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  auto loader = loaders_.find(type);
  if (loader == loaders_.end()) {
    LogError("no loader for the type of resource '", name, "'");
    return nullptr;
  }
  auto path = FindFile(name, loader->second.extensions);
  if (!path) return nullptr;
  auto value = loader->second.load(*path, std::string(name));
  if (value) cache_[key] = value;
  return value;
}

void Resources::Release(std::string_view name) {
  std::erase_if(cache_, [&](const auto& e) { return e.first.second == name; });
}

void Resources::UnloadUnused(bool returnMemory) {
  const size_t before = cache_.size();
  // A count of 1 means that the cache is the only owner; anything still held elsewhere stays, and
  // a later load shares it.
  std::erase_if(cache_, [](const auto& e) { return e.second.use_count() == 1; });
#if defined(__GLIBC__)
  if (returnMemory && cache_.size() < before) malloc_trim(0);
#else
  (void)returnMemory;
  (void)before;
#endif
}

}  // namespace eng
