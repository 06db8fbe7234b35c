// What the last bake produced: for every output, a hash of everything it was made from and the
// rectangle it was cropped to. An output is baked again only when its hash changed or its file is
// gone, which keeps a bake after a one-line palette edit down to the files that edit touches.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "Rect.h"

namespace bake {

class BakeCache {
 public:
  explicit BakeCache(std::string file) : file_(std::move(file)) {}

  void Load();
  bool Save() const;

  // The stored crop when the output is up to date (its file exists and the hash matches).
  bool UpToDate(const std::string& output, uint64_t hash, const std::string& path,
                Rect& rect) const;
  void Store(const std::string& output, uint64_t hash, const Rect& rect);

  static uint64_t Hash(const std::string& text, uint64_t seed = 1469598103934665603ull);

 private:
  struct Entry {
    uint64_t hash = 0;
    Rect rect;
  };
  std::string file_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

}  // namespace bake
