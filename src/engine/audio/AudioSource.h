// A sound player on a node: a main clip (played with Play, optionally looping, as music is) and
// any number of overlapping one-shots. Playback is tracked on the world's unscaled clock from the
// clips' lengths, so isPlaying answers the same with or without an audio device, and a paused
// game (time scale 0) does not pause its sounds. A disabled source, or one on an inactive node,
// is silent: disabling stops what it plays, and enabling plays the clip again when playOnAwake.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool mute = false;  // keeps playing, unheard
  bool playOnAwake = true;
  float volume = 1;  // 0..1

  // Starts the main clip from its beginning, replacing the main clip's earlier playback (not the
  // one-shots).
  void Play();
  // Plays a clip once over whatever is playing; volumeScale multiplies the source's volume.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // Ends the main clip and every one-shot.
  void Stop();
  // The main clip or any one-shot is still sounding.
  bool isPlaying() const;
  // Seconds into the main clip (within the current pass of a looping one); 0 when stopped.
  double time() const;

  // For the audio system: the heard volume of a voice, false when that voice has ended.
  bool VoiceVolume(uint64_t voice, float& out) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Voice {
    uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    double start = 0;
    bool loop = false;
    float scale = 1;
    int channel = -1;
  };
  Voice Start(const std::shared_ptr<AudioClip>& c, bool looping, float scale);
  void End(Voice& v);
  bool Ended(const Voice& v) const;
  double Now() const;
  bool CanPlay(const char* what) const;

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
};

}  // namespace eng
