/*
 * Plays one music clip at a time and one-shot effects that may overlap, at volumes read from the
 * stored settings on wake. Effects asked for by type are mapped to their clip and end in the clip
 * overload, the one place where soundOn, the source and the clip are checked before playing. The
 * on/off setter and the volume setter touch different state, so a volume change does not lift a
 * mute.
 */
#include "game/services/SoundController.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/services/SoundSettings.h"
#include "game/services/Vibration.h"

namespace bb {

ENG_REGISTER(SoundController) {
  t.Field("btnSound", &SoundController::btnSound)
      .Field("rightSound", &SoundController::rightSound)
      .Field("right1Sound", &SoundController::right1Sound)
      .Field("wrongSound", &SoundController::wrongSound)
      .Field("winSound", &SoundController::winSound)
      .Field("storyWinSound", &SoundController::storyWinSound)
      .Field("soundOn", &SoundController::soundOn)
      .Field("bgmSource", &SoundController::bgmSource)
      .Field("audioSource", &SoundController::audioSource)
      .Method("PlayBtnSound", &SoundController::PlayBtnSound)
      .Method("PlayRightSound", &SoundController::PlayRightSound)
      .Method("PlayWrongSound", &SoundController::PlayWrongSound)
      .Method("PlayWinSound", &SoundController::PlayWinSound)
      .Method("SoundStop", &SoundController::SoundStop)
      .Method("Vibrate", &SoundController::Vibrate);
}

void SoundController::Awake() {
  eng::Singleton<SoundController>::Awake();
  SoundSettings stored = SoundSettings::Read(world().prefs());
  SetVolumes(stored.soundVolume, stored.musicVolume);
}

void SoundController::PlayBgm(const std::shared_ptr<eng::AudioClip>& clip) {
  // Asking for the clip already set changes nothing, so the music carries on instead of starting
  // over when the same track is requested again.
  if (!bgmSource || bgmSource->clip == clip) return;
  bgmSource->clip = clip;
  bgmSource->Play();
}

void SoundController::PlaySound(SoundType type) {
  // A value outside the enum matches no case and plays nothing.
  switch (type) {
    case SoundType::Button:
      return PlaySound(btnSound);
    case SoundType::Right:
      return PlaySound(rightSound);
    case SoundType::Wrong:
      return PlaySound(wrongSound);
    case SoundType::Win:
      return PlaySound(winSound);
    case SoundType::Right1:
      return PlaySound(right1Sound);
    case SoundType::StoryWin:
      return PlaySound(storyWinSound);
  }
}

void SoundController::PlaySound(const std::shared_ptr<eng::AudioClip>& clip) {
  if (soundOn && audioSource && clip) audioSource->PlayOneShot(clip);
}

void SoundController::Vibrate() {
  Vibration::VibrateOnce();
}

void SoundController::SoundStop() {
  if (audioSource) audioSource->Stop();
}

void SoundController::SetSoundsOnOff(bool sound, bool music) {
  soundOn = sound;
  if (bgmSource) bgmSource->mute = !music;
}

void SoundController::SetVolumes(float sound, float music) {
  // Music is set first so that a source used for both ends on the effects level: sound 0.8 and
  // music 0.3 leave it at 0.8.
  if (bgmSource) bgmSource->volume = music;
  if (audioSource) audioSource->volume = sound;
}

}  // namespace bb
