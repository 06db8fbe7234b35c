// The home screen: the character the player is on (her finished-look portrait and level), the
// start button, the character and settings buttons, and the gallery button once a stored look
// has likes. It tells the flow what the player chose: start playing, choose a character, open
// the settings or see the gallery.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace bb {

class HomePageUI : public eng::Component {
 public:
  // The character a start plays and her level (0-based); no name while the roster is unknown.
  struct CurrentCharacter {
    std::string name;
    int level = 0;
  };

  std::function<void()> callback;  // start: set once start-up has finished
  std::function<void()> onShowGallery;
  std::function<void()> onShowSettings;
  std::function<void()> onShowSelectChar;
  std::function<CurrentCharacter()> currentCharacter;
  eng::Ref<eng::Node> galleryBtn;
  eng::Ref<eng::Node> portrait;       // raw image: the current character's finished look
  eng::Ref<eng::Node> portraitLabel;  // text: her level

  void OnShow();
  void OnQuit();
  void OnClickStartBtn();
  void OnClickShowGalleryBtn();
  void OnClickSettingsBtn();
  void OnClickSelectCharBtn();
  // Shows the character a start plays (the portrait hides while there is none).
  void ShowCurrentCharacter();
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
