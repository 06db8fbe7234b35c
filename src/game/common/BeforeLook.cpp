/*
 * Derives a before picture's path from either the gallery name or the finished look's path, and
 * writes and reads the picture there.
 */
#include "game/common/BeforeLook.h"

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "game/common/GalleryStore.h"

namespace bb {

namespace {
// Shared by both path functions, so Store and Load meet at the same file: the name "Rose" and the
// look "Rose.png" both give "Rose.before.png".
constexpr const char* kSuffix = ".before.png";
}

std::string BeforeLook::PathFor(const std::string& galleryFolder, const std::string& galleryName) {
  return eng::files::Join(galleryFolder, galleryName + kSuffix);
}

// The match is case-sensitive, and a path that does not end in ".png" gives an empty string, which
// Load takes as no picture.
std::string BeforeLook::PathOf(const std::string& lookPath) {
  const std::string png = ".png";
  if (lookPath.size() < png.size() ||
      lookPath.compare(lookPath.size() - png.size(), png.size(), png))
    return {};
  return lookPath.substr(0, lookPath.size() - png.size()) + kSuffix;
}

bool BeforeLook::Store(const eng::Image& face, const std::string& galleryFolder,
                       const std::string& galleryName) {
  if (face.empty()) return false;
  if (galleryFolder.empty()) {
    eng::LogError("the gallery folder cannot be created; the face of ", galleryName,
                  " before the makeover is not kept");
    return false;
  }
  return eng::files::WriteAtomic(PathFor(galleryFolder, galleryName), face.EncodePng());
}

eng::Image BeforeLook::Load(const std::string& lookPath) {
  std::string path = PathOf(lookPath);
  // A look kept before there were before pictures has none: no warning for that.
  if (path.empty() || !eng::files::Exists(path)) return {};
  return GalleryStore::LoadPicture(path);
}

}  // namespace bb
