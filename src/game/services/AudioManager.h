// The makeup mode's sound player: background music on bgmSource and effect clips on the source of
// its own node, under the stored sound and music switches.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Singleton.h"

namespace bb {

class AudioManager : public eng::Singleton<AudioManager> {
 public:
  eng::Ref<eng::AudioSource> soundSource;  // the source on this node, taken at start
  eng::Ref<eng::AudioSource> bgmSource;    // set in the scene
  bool soundOn = true;

  // A one-shot even over a clip that is still playing.
  void PlaySoundOnce(const std::shared_ptr<eng::AudioClip>& clip);
  // A one-shot only when nothing is playing on the effects source; otherwise dropped.
  void PlaySound(const std::shared_ptr<eng::AudioClip>& clip);
  // As PlaySound on the next tween update, then a one-second pause before the next call can play.
  void PlaySoundWithInterval(const std::shared_ptr<eng::AudioClip>& clip);
  void StopSound();
  void SetSoundsOnOff(bool sound, bool music);
  // The loudness (0..1) of the effects source and of the music source.
  void SetVolumes(float sound, float music);
  // Turns the music's source off while an ad plays over the game, and on again after it; nothing
  // without a sound player or music source.
  static void EnableMusic(bool on);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace bb
