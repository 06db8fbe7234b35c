// The face of a character as it was when her first level started, kept beside her look in the
// gallery folder ("<gallery name>.before.png") so that the gallery's viewer can show the
// finished look against it. The gallery lists only pictures whose whole name has likes, so the
// before picture is never listed as a look of its own. Looks kept before there were before
// pictures simply have none.
#pragma once

#include <string>

#include "engine/render/Image.h"

namespace bb {

class BeforeLook {
 public:
  // <folder>/<galleryName>.before.png
  static std::string PathFor(const std::string& galleryFolder, const std::string& galleryName);
  // The before picture of a look's file: the same name with ".before.png" for ".png".
  static std::string PathOf(const std::string& lookPath);
  // Written atomically, replacing an earlier one of the same playthrough; false (logged) when
  // the folder is missing or the file cannot be written.
  static bool Store(const eng::Image& face, const std::string& galleryFolder,
                    const std::string& galleryName);
  // The look's before picture decoded within the gallery's picture limits; empty when it has
  // none or it cannot be read.
  static eng::Image Load(const std::string& lookPath);
};

}  // namespace bb
