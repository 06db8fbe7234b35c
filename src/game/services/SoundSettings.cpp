/*
 * Reads the stored switches and levels, replacing unusable levels, writes changed levels back to
 * the same keys, and pushes a settings value into whichever sound players exist.
 */
#include "game/services/SoundSettings.h"

#include <cmath>

#include "engine/base/Prefs.h"
#include "game/common/SaveKeys.h"
#include "game/services/AudioManager.h"
#include "game/services/SoundController.h"

namespace bb {

namespace {
float Level(const eng::Prefs& prefs, const char* key) {
  // A missing key gives 1. An unusable level is replaced, not clamped: a stored -0.2 reads as 1,
  // not 0.
  float v = prefs.GetFloat(key, 1);
  return std::isfinite(v) && v >= 0 && v <= 1 ? v : 1;
}
}  // namespace

SoundSettings SoundSettings::Read(const eng::Prefs& prefs) {
  SoundSettings s;
  // Only a stored 1 means on; a 0 or a 2 both read as off.
  s.soundOn = prefs.GetInt(SaveKeys::kSoundOn, 1) == 1;
  s.musicOn = prefs.GetInt(SaveKeys::kMusicOn, 1) == 1;
  s.soundVolume = Level(prefs, SaveKeys::kSoundVolume);
  s.musicVolume = Level(prefs, SaveKeys::kMusicVolume);
  return s;
}

void SoundSettings::StoreVolumes(eng::Prefs& prefs, float sound, float music) {
  prefs.SetFloat(SaveKeys::kSoundVolume, sound);
  prefs.SetFloat(SaveKeys::kMusicVolume, music);
}

void SoundSettings::Apply() const {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->SetSoundsOnOff(soundOn, musicOn);
    audio->SetVolumes(soundVolume, musicVolume);
  }
  if (SoundController* story = SoundController::Instance())
    story->SetVolumes(soundVolume, musicVolume);
}

}  // namespace bb
