// The home screen: the start button, and the gallery button once a stored look has likes. It
// tells the flow what the player chose: start playing, or see the gallery.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace bb {

class HomePageUI : public eng::Component {
 public:
  std::function<void()> callback;  // start: set once start-up has finished
  std::function<void()> onShowGallery;
  eng::Ref<eng::Node> galleryBtn;

  void OnShow();
  void OnQuit();
  void OnClickStartBtn();
  void OnClickShowGalleryBtn();
  // Whether a start tap is waiting for start-up to finish (the configuration fetch).
  bool startPending() const { return startPending_; }

 private:
  // The start button's label says that the game is getting ready until it can start.
  void ShowGettingReady(bool on);

  bool startPending_ = false;
  std::string startLabel_;  // the label's own text and size while the sign shows
  int startFontSize_ = 0;
};

}  // namespace bb
