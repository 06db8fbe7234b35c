// The sound system of a world: opens the audio device through SDL2_mixer and gives each playing
// voice of an AudioSource its own mixer channel, allocating more channels when all are busy (a
// looping music voice keeps its channel for as long as it plays). Which voices play, and for how
// long, is decided by the AudioSources on the game clock; the mixer only makes them heard. So
// without a device every call still works, silently, and behaves the same.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/World.h"

namespace eng {

class AudioClip;
class AudioSource;

class Audio : public WorldSystem {
 public:
  enum class Device {
    Default,  // the platform's audio output
    Dummy,    // SDL's dummy driver: a real mixer that outputs nothing (headless runs)
    None,     // no device at all
  };

  // Joins the world's systems; a device that cannot be opened means silence.
  explicit Audio(World& world, Device device = Device::Default);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  bool hasDevice() const { return open_; }
  int channelCount() const { return static_cast<int>(channels_.size()); }
  int busyChannelCount() const;
  // The mixer's volume (0..128) of each channel that plays a voice of the source, in channel
  // order; empty without a device or while the source plays nothing heard.
  std::vector<int> MixerLevels(const AudioSource* owner) const;

  // ---- used by AudioSource ----------------------------------------------------------------
  // Starts a clip on a free channel; returns the channel, or -1 when nothing is heard.
  int StartVoice(AudioSource* owner, uint64_t voice, const std::shared_ptr<AudioClip>& clip,
                 bool loop, float volume);
  void StopVoice(int channel, uint64_t voice);

  void OnPostUpdate() override;

 private:
  struct Channel {
    Ref<AudioSource> owner;
    uint64_t voice = 0;  // 0 = free
  };
  bool OpenDevice(Device device);
  void CloseDevice();
  int FreeChannel();
  // Frees the channels of voices that ended on the game clock or whose source is gone.
  void Reap();

  World& world_;
  bool open_ = false;
  std::vector<Channel> channels_;
  std::vector<std::weak_ptr<AudioClip>> decoded_;  // clips holding mixer copies
};

}  // namespace eng
