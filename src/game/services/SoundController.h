// The story mode's sound player: its music and a fixed set of effects by type.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"

namespace bb {

enum class SoundType { Button = 0, Right = 1, Wrong = 2, Win = 3, Right1 = 4, StoryWin = 5 };

class SoundController : public eng::Singleton<SoundController> {
 public:
  std::shared_ptr<eng::AudioClip> btnSound, rightSound, right1Sound, wrongSound, winSound,
      storyWinSound;
  bool soundOn = true;
  // Separate sources let SoundStop end the effects without ending the music.
  eng::Ref<eng::AudioSource> bgmSource, audioSource;

  void PlayBgm(const std::shared_ptr<eng::AudioClip>& clip);
  void PlaySound(SoundType type);
  void PlaySound(const std::shared_ptr<eng::AudioClip>& clip);
  void PlayBtnSound() { PlaySound(SoundType::Button); }
  void PlayRightSound() { PlaySound(SoundType::Right); }
  void PlayWrongSound() { PlaySound(SoundType::Wrong); }
  void PlayWinSound() { PlaySound(SoundType::Win); }
  void SoundStop();
  // One short buzz with an effect, where the player allows vibration (story feedback).
  void Vibrate();
  void SetSoundsOnOff(bool sound, bool music);
  // The loudness (0..1) of the effects and of the music; a source that plays both (one source set
  // as both) follows the effects.
  void SetVolumes(float sound, float music);

 protected:
  // The story shell wakes after the settings were applied: it takes the stored levels itself.
  void Awake() override;
};

}  // namespace bb

ENG_ENUM_NAMES(bb::SoundType, "Button", "Right", "Wrong", "Win", "Right1", "StoryWin");
