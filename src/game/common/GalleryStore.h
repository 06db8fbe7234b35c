// The stored looks: PNG files in the "gallery" folder of the data folder, named by gallery name,
// with the likes of each playthrough under "Likes_" + gallery name in the preference store.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace bb {

class GalleryStore {
 public:
  // The gallery folder, created on demand; "" when it cannot be made.
  static std::string Folder();
  // Full paths of the stored looks whose likes are above 0, in listing order; files that are not
  // PNG pictures are left out.
  static std::vector<std::string> ListLooks();
  // "Likes_" + the file name without its extension.
  static int LikesOf(const std::string& path);
  // Writes the look as <gallery>/<galleryName>.png, replacing an older one; false (with an error
  // in the log) when the folder or the file cannot be written.
  static bool Store(const eng::Image& image, const std::string& galleryName);
  // The gallery's likes text: the number, or above 9999 thousands rounded up with "k".
  static std::string LikesText(long long likes);
  static bool IsPng(const std::string& path);
};

}  // namespace bb
