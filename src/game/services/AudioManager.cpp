/*
 * Plays effect clips through one source and controls the mute, volume and enabled state of a
 * separate music reference. An effect needs soundOn, a source and a clip; otherwise the request is
 * silently dropped. Switches, volumes and the music's enabled state are set independently, so
 * turning the music source back on does not undo a mute.
 */
#include "game/services/AudioManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"

namespace bb {

ENG_REGISTER(AudioManager) {
  t.Field("bgmSource", &AudioManager::bgmSource).Field("soundOn", &AudioManager::soundOn);
}

void AudioManager::Awake() {
  eng::Singleton<AudioManager>::Awake();
  // Taken here as well as at start so effects asked for before the first frame are not lost.
  soundSource = eng::Ref<eng::AudioSource>(GetComponent<eng::AudioSource>());
}

void AudioManager::Start() {
  soundSource = eng::Ref<eng::AudioSource>(GetComponent<eng::AudioSource>());
}

void AudioManager::PlaySoundOnce(const std::shared_ptr<eng::AudioClip>& clip) {
  if (soundOn && soundSource && clip) soundSource->PlayOneShot(clip);
}

void AudioManager::PlaySound(const std::shared_ptr<eng::AudioClip>& clip) {
  if (soundOn && soundSource && clip && !soundSource->isPlaying()) soundSource->PlayOneShot(clip);
}

void AudioManager::PlaySoundWithInterval(const std::shared_ptr<eng::AudioClip>& clip) {
  if (!soundOn) return;
  // The callback holds its own reference to the clip and runs only while this player is alive;
  // PlaySound then checks soundOn again, so a switch turned off in between still silences it.
  eng::tw::NewSequence(world())
      .AppendCallback(eng::WhileAlive(this, [clip](AudioManager* a) { a->PlaySound(clip); }))
      .AppendInterval(1.0);
}

void AudioManager::StopSound() {
  if (soundSource) soundSource->Stop();
}

void AudioManager::SetSoundsOnOff(bool sound, bool music) {
  // This holds back later effects only; it does not stop one already sounding.
  soundOn = sound;
  if (bgmSource) bgmSource->mute = !music;
}

void AudioManager::SetVolumes(float sound, float music) {
  if (soundSource) soundSource->volume = sound;
  if (bgmSource) bgmSource->volume = music;
}

void AudioManager::EnableMusic(bool on) {
  AudioManager* audio = Instance();
  if (audio && audio->bgmSource) audio->bgmSource->SetEnabled(on);
}

}  // namespace bb
