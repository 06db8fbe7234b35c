/*
 * Plays the voices of AudioSources on SDL_mixer channels. Entry i of channels_ stands for mixer
 * channel i and names the source and voice it serves; StartVoice fills an entry, StopVoice and
 * Reap clear it. Once a frame Reap asks the sources which voices still live and how loud they are,
 * and passes the answer to the mixer.
 */
#include "engine/audio/Audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

namespace eng {

namespace {
constexpr int kInitialChannels = 16;
// SDL_mixer has one device per process; a second audio system stays silent.
const Audio* g_deviceOwner = nullptr;

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

Audio::Audio(World& world, Device device) : world_(world) {
  AudioClip::RegisterLoader(world.resources());
  open_ = OpenDevice(device);
  world_.AddSystem(this);
}

Audio::~Audio() {
  world_.RemoveSystem(this);
  CloseDevice();
}

// Each failure undoes the steps before it, so a false return leaves no owner set and the audio
// subsystem not held by this object.
bool Audio::OpenDevice(Device device) {
  if (device == Device::None) return false;
  if (g_deviceOwner) {
    LogWarning("the audio device is in use by another world; this one is silent");
    return false;
  }
  // Overrides SDL_AUDIODRIVER for this device only, then gives the variable back its say.
  if (device == Device::Dummy)
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  int init = SDL_InitSubSystem(SDL_INIT_AUDIO);
  if (device == Device::Dummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (init != 0) {
    LogWarning("no audio device (", SDL_GetError(), "); sound is off");
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  // The last argument is the buffer in sample frames: 1024 at 44100 Hz is about 23 ms of sound, 64
  // about 1.5 ms.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, device == Device::Dummy ? 64 : 1024) != 0) {
    LogWarning("the audio device cannot be opened (", Mix_GetError(), "); sound is off");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Sized by what the mixer reports, which may differ from the number asked for.
  channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)));
  g_deviceOwner = this;
  return true;
}

void Audio::CloseDevice() {
  // Without this a silent Audio would clear the owner mark of the one that holds the device.
  if (!open_) return;
  Mix_HaltChannel(-1);
  // Clips can outlive this object, so their chunks are freed while the mixer is still open. Clips
  // already gone released theirs in their destructor.
  for (auto& weak : decoded_)
    if (auto clip = weak.lock()) clip->ReleaseChunk();
  decoded_.clear();
  channels_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_deviceOwner = nullptr;
  open_ = false;
}

// Voices that ended since the last Reap still count as busy.
int Audio::busyChannelCount() const {
  return static_cast<int>(
      std::count_if(channels_.begin(), channels_.end(), [](auto& c) { return c.voice != 0; }));
}

int Audio::FreeChannel() {
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < channels_.size(); ++i)
      if (channels_[i].voice == 0) return static_cast<int>(i);
    if (pass == 0) Reap();  // voices may have ended since the last frame
  }
  // Doubling appends channels: with 16 busy it asks for 32 and returns 16, the first new index. No
  // growth gives -1.
  int before = static_cast<int>(channels_.size());
  channels_.resize(static_cast<size_t>(Mix_AllocateChannels(std::max(1, before * 2))));
  return static_cast<int>(channels_.size()) > before ? before : -1;
}

int Audio::StartVoice(AudioSource* owner, uint64_t voice, const std::shared_ptr<AudioClip>& clip,
                      bool loop, float volume) {
  if (!open_ || !clip) return -1;
  Mix_Chunk* chunk = clip->chunk();
  if (!chunk) return -1;
  // Lists each clip once, so CloseDevice can find its chunk; the weak pointer does not keep the
  // clip alive.
  if (std::none_of(decoded_.begin(), decoded_.end(), [&](auto& w) { return w.lock() == clip; }))
    decoded_.push_back(clip);
  int channel = FreeChannel();
  if (channel < 0) return -1;
  // Set before playing, because a channel keeps the volume of its previous voice.
  Mix_Volume(channel, MixerVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    LogWarning("sound '", clip->name(), "' cannot be played: ", Mix_GetError());
    return -1;
  }
  channels_[static_cast<size_t>(channel)] = {Ref<AudioSource>(owner), voice};
  return channel;
}

std::vector<int> Audio::MixerLevels(const AudioSource* owner) const {
  std::vector<int> out;
  if (!open_ || !owner) return out;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].voice != 0 && channels_[i].owner.get() == owner)
      out.push_back(Mix_Volume(static_cast<int>(i), -1));
  return out;
}

void Audio::StopVoice(int channel, uint64_t voice) {
  // Also catches the -1 that StartVoice returns for an unheard voice.
  if (channel < 0 || channel >= channelCount()) return;
  auto& c = channels_[static_cast<size_t>(channel)];
  if (c.voice != voice) return;  // the channel already serves another voice
  Mix_HaltChannel(channel);
  c = {};
}

// Follows the sources once a frame: volume and mute changes, and voices that ended.
void Audio::OnPostUpdate() {
  Reap();
}

void Audio::Reap() {
  for (size_t i = 0; i < channels_.size(); ++i) {
    auto& c = channels_[i];
    if (c.voice == 0) continue;
    AudioSource* owner = c.owner.get();
    float volume = 0;
    // The source decides, not the mixer: a channel whose samples have run out stays taken until
    // its source gives the voice up.
    if (!owner || !owner->VoiceVolume(c.voice, volume)) {
      Mix_HaltChannel(static_cast<int>(i));
      c = {};
      continue;
    }
    Mix_Volume(static_cast<int>(i), MixerVolume(volume));
  }
}

}  // namespace eng
