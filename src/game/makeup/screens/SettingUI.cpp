#include "game/makeup/screens/SettingUI.h"

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "game/common/GameRoot.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/screens/PrivacyPanel.h"
#include "game/services/SceneLoader.h"
#include "game/services/SoundSettings.h"
#include "game/services/Vibration.h"

namespace bb {

ENG_REGISTER(SettingUI) {
  t.Field("toggleMusic", &SettingUI::toggleMusic)
      .Field("toggleSound", &SettingUI::toggleSound)
      .Field("toggleVibrate", &SettingUI::toggleVibrate)
      .Field("soundVolume", &SettingUI::soundVolume)
      .Field("musicVolume", &SettingUI::musicVolume)
      .Method("ChangeVolumes", &SettingUI::ChangeVolumes)
      .Method("SaveVolumes", &SettingUI::SaveVolumes)
      .Method("ChangeSounds", &SettingUI::ChangeSounds)
      .Method("ChangeVibration", &SettingUI::ChangeVibration)
      .Method("SettingUIOnShow", &SettingUI::SettingUIOnShow)
      .Method("SettingUIOnHide", &SettingUI::SettingUIOnHide)
      .Method("OnClickPrivacyBtn", &SettingUI::OnClickPrivacyBtn)
      .Method("OnClickServiceBtn", &SettingUI::OnClickServiceBtn);
}

ENG_REGISTER(BtnDeleteAllPrefs) {
  t.Field("confirm", &BtnDeleteAllPrefs::confirm)
      .Field("messageKey", &BtnDeleteAllPrefs::messageKey)
      .Method("Active", &BtnDeleteAllPrefs::Active);
}

namespace {
bool On(eng::World& world, const char* key) {
  return world.prefs().GetInt(key, 1) == 1;
}

// A toggle's target graphic shows exactly while its setting is off (a "crossed out" mark). It is
// the target graphic, not the toggle's own on-graphic, which the toggle would hide again.
void Apply(const eng::Ref<eng::Toggle>& toggle, bool on) {
  if (!toggle) return;
  toggle->SetIsOnWithoutNotify(on);
  if (toggle->targetGraphic) toggle->targetGraphic->node()->SetActive(!on);
}
}  // namespace

// The panel is in the scene from the start, so the stored switches apply before any tool runs
// (vibration has no other reader); then it waits hidden for the settings button. A panel that
// first starts because the button opened it (the gate already closed) stays open.
void SettingUI::Start() {
  instance_ = eng::Ref<SettingUI>(this);
  RefreshSounds();
  RefreshVibration();
  if (ToolsTakeInput(world())) node()->SetActive(false);
}

void SettingUI::RefreshSounds() {
  SoundSettings settings = SoundSettings::Read(world().prefs());
  Apply(toggleSound, settings.soundOn);
  Apply(toggleMusic, settings.musicOn);
  if (soundVolume) soundVolume->SetValueWithoutNotify(settings.soundVolume);
  if (musicVolume) musicVolume->SetValueWithoutNotify(settings.musicVolume);
  settings.Apply();
}

void SettingUI::ChangeVolumes() {
  SoundSettings settings = SoundSettings::Read(world().prefs());
  SoundSettings::StoreVolumes(world().prefs(),
                              soundVolume ? soundVolume->value : settings.soundVolume,
                              musicVolume ? musicVolume->value : settings.musicVolume);
  RefreshSounds();
}

void SettingUI::SaveVolumes() {
  world().prefs().Save();
}

void SettingUI::RefreshVibration() {
  bool vibrate = On(world(), SaveKeys::kVibrateOn);
  Apply(toggleVibrate, vibrate);
  Vibration::SetVibrationOnOff(vibrate);
}

void SettingUI::ChangeSounds() {
  eng::Prefs& prefs = world().prefs();
  if (toggleSound) prefs.SetInt(SaveKeys::kSoundOn, toggleSound->isOn ? 1 : 0);
  if (toggleMusic) prefs.SetInt(SaveKeys::kMusicOn, toggleMusic->isOn ? 1 : 0);
  prefs.Save();
  RefreshSounds();
}

void SettingUI::ChangeVibration() {
  eng::Prefs& prefs = world().prefs();
  if (toggleVibrate) prefs.SetInt(SaveKeys::kVibrateOn, toggleVibrate->isOn ? 1 : 0);
  prefs.Save();
  RefreshVibration();
}

void SettingUI::OnClickPrivacyBtn() {
  PrivacyPanel::OpenPrivacyPolicy();
}
void SettingUI::OnClickServiceBtn() {
  PrivacyPanel::OpenServiceAgreement();
}

bool SettingUI::IsPointerOverUIObject(const eng::World& world) {
  const eng::EventSystem* events = world.system<eng::EventSystem>();
  return events && events->pointer().overUI;
}

void SettingUI::SetGate(eng::World& world, bool closed) {
  if (auto* events = world.system<eng::EventSystem>()) events->SetGate(closed);
}

bool SettingUI::ToolsTakeInput(const eng::World& world) {
  const eng::EventSystem* events = world.system<eng::EventSystem>();
  return !events || !events->gated();
}

void BtnDeleteAllPrefs::Active() {
  // The dialog starts hidden, so it is found through the scene's reference.
  ConfirmUI* dialog = confirm ? confirm.get() : ConfirmUI::Instance();
  if (!dialog) {
    eng::LogWarning("no confirmation dialog in the scene; progress is not reset");
    return;
  }
  dialog->Ask(messageKey, eng::WhileAlive(this, &BtnDeleteAllPrefs::DeleteAllAndReload));
}

void BtnDeleteAllPrefs::DeleteAllAndReload() {
  // The looks go with the progress: a gallery picture kept past its likes would come back as soon
  // as a new playthrough of the same number earns likes.
  GameRoot::Gallery(world()).RemoveAll();
  world().prefs().DeleteAll();
  world().prefs().Save();
  // The settings panel goes with the reload without its close button, which would have given the
  // pointer back to the tools.
  SettingUI::SetGate(world(), false);
  SceneLoader::ReloadCurrent(world());
}

}  // namespace bb
