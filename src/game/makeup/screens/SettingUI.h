// The settings panel: switches for sound effects, music and vibration, and sliders for the
// loudness of the effects and of the music, stored in the preference store and applied at once.
// While it is open it closes the event system's input gate, so the tools ignore the pointer; it
// also offers the test whether the pointer is over interface elements.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/ui/ConfirmUI.h"

namespace eng {
class World;
}

namespace bb {

class SettingUI : public eng::Component {
 public:
  eng::Ref<eng::Toggle> toggleMusic, toggleSound, toggleVibrate;
  eng::Ref<eng::Slider> soundVolume, musicVolume;

  static SettingUI* Instance() { return instance_.get(); }
  void RefreshSounds();
  void RefreshVibration();
  void ChangeSounds();
  void ChangeVibration();
  // A slider moved: both levels are kept and heard at once; SaveVolumes writes them to disk when
  // the slider is let go (not at every step of a drag).
  void ChangeVolumes();
  void SaveVolumes();
  void SettingUIOnShow() { SetGate(world(), true); }
  void SettingUIOnHide() { SetGate(world(), false); }
  void OnClickPrivacyBtn();
  void OnClickServiceBtn();
  // The pointer is over interface elements, none of which counts as the game area (the bottom
  // bar and the dressing panel do: their graphics are marked countsAsWorld in the scene).
  static bool IsPointerOverUIObject(const eng::World& world);
  // Closes or opens the input gate of the world's event system (none: nothing to gate).
  static void SetGate(eng::World& world, bool closed);
  // Whether the gate is open: the tools take the pointer.
  static bool ToolsTakeInput(const eng::World& world);

 protected:
  void Start() override;

 private:
  static inline eng::Ref<SettingUI> instance_;
};

// The settings button that starts the game over: it asks on the confirmation dialog first, and
// only its OK clears every stored preference and reloads the scene. One tap never wipes anything.
class BtnDeleteAllPrefs : public eng::Component {
 public:
  eng::Ref<ConfirmUI> confirm;  // the scene's dialog; the findable one when unset
  std::string messageKey;       // text key of the question; "" asks the dialog's own

  void Active();
  void DeleteAllAndReload();
};

}  // namespace bb
