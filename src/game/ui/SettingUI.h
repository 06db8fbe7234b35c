// The settings panel: switches for sound effects, music and vibration, stored in the preference
// store and applied at once. It also owns the flag with which tools ignore the pointer while the
// panel is open, and the test whether the pointer is over interface elements.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

namespace bb {

class SettingUI : public eng::Component {
 public:
  eng::Ref<eng::Toggle> toggleMusic, toggleSound, toggleVibrate;
  static inline bool GetMouseButtonOnUse = true;

  static SettingUI* instance() { return instance_.get(); }
  void RefreshSounds();
  void RefreshVibration();
  void ChangeSounds();
  void ChangeVibration();
  void SettingUIOnShow() { GetMouseButtonOnUse = false; }
  void SettingUIOnHide() { GetMouseButtonOnUse = true; }
  void OnClickPrivacyBtn();
  void OnClickServiceBtn();
  // The pointer is over interface elements other than the bottom bar and the dressing panel.
  static bool IsPointerOverUIObject();

 protected:
  void Start() override;

 private:
  static inline eng::Ref<SettingUI> instance_;
};

// Clears every stored preference and reloads the scene (a settings button).
class BtnDeleteAllPrefs : public eng::Component {
 public:
  void Active();
};

}  // namespace bb
