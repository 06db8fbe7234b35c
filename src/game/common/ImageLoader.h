// The picture of a story menu entry: "MenuIcons/" + the level's name, in grey (grayMat) while the
// entry is locked.
#pragma once

#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"

namespace bb {

class ImageLoader : public eng::Component {
 public:
  eng::Ref<eng::UIImage> image;
  eng::MaterialPtr grayMat;

  void LoadLevelName(const std::string& levelName, bool gray);

 private:
  eng::Routine Load(std::string levelName);
};

}  // namespace bb
