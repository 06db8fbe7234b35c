// The home screen: the start button, and the gallery button once a stored look has likes.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace bb {

class HomePageUI : public eng::Component {
 public:
  std::function<void()> callback;
  eng::Ref<eng::Node> galleryBtn;

  void OnShow();
  void OnQuit();
  void OnClickStartBtn();
  void OnClickShowGalleryBtn();
};

}  // namespace bb
