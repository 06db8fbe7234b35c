// One picture to bake (an SVG document and where its PNG goes) and the runner that bakes a list
// of them on a few threads, skipping those the cache says are current.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "BakeCache.h"
#include "SvgRender.h"

namespace bake {

struct BakeJob {
  std::string name;    // resource name, e.g. "Art/juese_01/kouhong_0"
  std::string svg;     // the whole document
  bool crop = false;   // cut to the opaque pixels (layers drawn on the shared character canvas)
  double scale = 1.0;  // output pixels per document pixel
  std::optional<std::string> sidecar;  // "<name>.sprite.json" text, when the pivot is not centred
  Rect rect;            // filled in: the crop, in document pixels (the whole document otherwise)
  bool failed = false;  // filled in
};

struct BakeStats {
  int baked = 0, skipped = 0, failed = 0;
};

class BakeRunner {
 public:
  BakeRunner(std::string assetRoot, BakeCache& cache)
      : root_(std::move(assetRoot)), cache_(cache) {}
  BakeStats Run(std::vector<BakeJob>& jobs, int threads);
  std::string PathOf(const std::string& name, const std::string& ext = ".png") const {
    return root_ + "/" + name + ext;
  }

 private:
  void RunOne(BakeJob& job, BakeStats& stats);
  std::string root_;
  BakeCache& cache_;
};

// Writes text when it differs from what the file holds (so unchanged outputs keep their time).
bool WriteIfChanged(const std::string& path, const std::string& text);

}  // namespace bake
