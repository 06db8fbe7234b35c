// Pictures: any bytes decoded within the engine's limits and the gallery's, and a decoded
// picture shrunk to a gallery cell.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "game/common/GalleryStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Limits below the game's keep each run short; the checks against the header are the same.
  eng::Image picture = eng::Image::Decode(data, size, {512, 512 * 421});
  if (!picture.empty()) picture.ShrunkToFit(150, 123);
  // The game's own limits refuse by the header what these already refused.
  if (picture.empty() && size >= 24) {
    eng::Image::Decode(data, std::min<size_t>(size, 24), bb::GalleryStore::kPictureLimits);
  }
  return 0;
}
