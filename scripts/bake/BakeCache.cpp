/*
 * Keeps one hash and crop rectangle per output name in a map that lasts between runs as a text
 * file, one entry per line. Load fills the map without taking the lock, so it must finish before
 * worker threads call UpToDate or Store. Save writes the map back.
 */
#include "BakeCache.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bake {

// Passing one result as the next seed chains several texts into one hash.
uint64_t BakeCache::Hash(const std::string& text, uint64_t seed) {
  uint64_t h = seed;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

void BakeCache::Load() {
  std::ifstream in(file_);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    Entry e;
    std::string name;
    if (ls >> std::hex >> e.hash >> std::dec >> e.rect.x >> e.rect.y >> e.rect.w >> e.rect.h >>
        name)
      entries_[name] = e;
  }
}

bool BakeCache::Save() const {
  std::lock_guard lock(mutex_);
  // Written under a temporary name and renamed, so a failed write leaves the previous cache file
  // in place.
  std::ofstream out(file_ + ".tmp");
  for (auto& [name, e] : entries_)
    out << std::hex << e.hash << std::dec << ' ' << e.rect.x << ' ' << e.rect.y << ' ' << e.rect.w
        << ' ' << e.rect.h << ' ' << name << '\n';
  out.close();
  if (!out) return false;
  std::error_code ec;
  std::filesystem::rename(file_ + ".tmp", file_, ec);
  return !ec;
}

bool BakeCache::UpToDate(const std::string& output, uint64_t hash, const std::string& path,
                         Rect& rect) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(output);
  if (it == entries_.end() || it->second.hash != hash) return false;
  if (!std::filesystem::exists(path)) return false;
  rect = it->second.rect;
  return true;
}

void BakeCache::Store(const std::string& output, uint64_t hash, const Rect& rect) {
  std::lock_guard lock(mutex_);
  entries_[output] = {hash, rect};
}

}  // namespace bake
