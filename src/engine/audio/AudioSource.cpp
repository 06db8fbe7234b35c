/*
 * Records each playback as a voice with its start time, and works out from the clock and the
 * clip's length whether it is over. Start makes the record and asks the audio system, if the world
 * has one, for a channel; End gives the channel back, and the caller then drops the record.
 * VoiceVolume is the way back in, looking a voice up by its id.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
// One counter serves all sources, so an id names one voice across the whole world, not just within
// its source.
uint64_t g_nextVoice = 1;
}

double AudioSource::Now() const {
  return world().unscaledTime();
}

// A looping voice runs until End and removal; a clip of length 0 has ended at the moment it
// starts.
bool AudioSource::Ended(const Voice& v) const {
  return !v.loop && Now() - v.start >= v.clip->length();
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log("AudioSource on '", node()->Path(), "' is disabled; ", what, " ignored");
  return false;
}

AudioSource::Voice AudioSource::Start(const std::shared_ptr<AudioClip>& c, bool looping,
                                      float scale) {
  // Channel -1 means nothing to stop, and it stays so when there is no audio system.
  Voice v{g_nextVoice++, c, Now(), looping, scale, -1};
  // A muted voice is still started, at volume 0, so it keeps its place in time.
  if (Audio* audio = world().system<Audio>())
    v.channel = audio->StartVoice(this, v.id, c, looping, mute ? 0 : volume * scale);
  return v;
}

void AudioSource::End(Voice& v) {
  if (v.channel >= 0)
    if (Audio* audio = world().system<Audio>()) audio->StopVoice(v.channel, v.id);
  v.channel = -1;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (main_) End(*main_);
  main_.reset();
  if (!clip) return;
  main_ = Start(clip, loop && clip->length() > 0, 1);  // an empty clip cannot loop
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot || !CanPlay("PlayOneShot")) return;
  // Ended one-shots are dropped only here and in Stop, so the list may hold finished voices and
  // its readers must test Ended.
  std::erase_if(oneShots_, [this](const Voice& v) { return Ended(v); });
  oneShots_.push_back(Start(oneShot, false, volumeScale));
}

void AudioSource::Stop() {
  if (main_) End(*main_);
  main_.reset();
  for (auto& v : oneShots_)
    End(v);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  if (main_ && !Ended(*main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [this](const Voice& v) { return !Ended(v); });
}

double AudioSource::time() const {
  if (!main_ || Ended(*main_)) return 0;
  double t = Now() - main_->start;
  double length = main_->clip->length();
  // A looping 2.5 s clip started 6 s ago gives fmod(6, 2.5) = 1 s.
  return main_->loop && length > 0 ? std::fmod(t, length) : t;
}

// Leaves out untouched when it returns false, which covers both an unknown id and an ended voice.
bool AudioSource::VoiceVolume(uint64_t voice, float& out) const {
  auto heard = [&](const Voice& v) {
    if (v.id != voice || Ended(v)) return false;
    out = mute ? 0 : volume * v.scale;
    return true;
  };
  if (main_ && heard(*main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), heard);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

ENG_REGISTER(AudioSource) {
  t.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("volume", &AudioSource::volume)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

}  // namespace eng
