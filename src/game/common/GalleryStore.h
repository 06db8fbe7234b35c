// The stored looks: PNG files in the "gallery" folder of the data folder, named by gallery name,
// with the likes of each playthrough under "Likes_" + gallery name in the preference store.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace eng {
class Prefs;
}

namespace bb {

class GalleryStore {
 public:
  // The looks in folder ("" when the gallery folder could not be made), their likes in prefs.
  GalleryStore(const eng::Prefs& prefs, std::string folder)
      : prefs_(prefs), folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }
  // Full paths of the stored looks whose likes are above 0, in listing order; files that are not
  // PNG pictures are left out.
  std::vector<std::string> ListLooks() const;
  // "Likes_" + the file name without its extension.
  int LikesOf(const std::string& path) const;
  // Writes the look as <gallery>/<galleryName>.png, replacing an older one; false (with an error
  // in the log) when the folder or the file cannot be written.
  bool Store(const eng::Image& image, const std::string& galleryName) const;
  // Deletes every stored look (the pictures of the folder; a link is removed, never followed);
  // returns how many went. Progress reset starts the gallery over with it.
  int RemoveAll() const;
  // The file a look of that name is stored in.
  std::string PathOf(const std::string& galleryName) const {
    return folder_ + "/" + galleryName + ".png";
  }
  // The likes as every screen shows them: the number, or above 9999 thousands to one decimal,
  // rounded to nearest, with "k" (17059 is "17.1k", 12000 "12k").
  static std::string LikesText(long long likes);
  static bool IsPng(const std::string& path);
  // Removes the half-written pictures a stop in the middle of Store left in folder (a kill, a
  // file-size limit); nothing reads them. The number removed.
  static int RemoveLeftovers(const std::string& folder);
  // The gallery writes 512 x 421 pictures; anything in the folder much larger than that is not
  // one of its looks and is not decoded.
  static constexpr eng::Image::Limits kPictureLimits{2048, int64_t(2048) * 2048};
  // A stored look decoded within kPictureLimits; empty (with a warning) otherwise.
  static eng::Image LoadPicture(const std::string& path);

 private:
  const eng::Prefs& prefs_;
  std::string folder_;
};

}  // namespace bb
