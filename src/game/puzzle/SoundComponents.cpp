/*
 * An activation is recorded by the base class first, then the sound is requested from the shared
 * SoundController; without a controller it still counts, but nothing plays.
 */
#include "game/puzzle/SoundComponents.h"

#include "engine/scene/ComponentRegistry.h"

namespace bb {

ENG_REGISTER(PZG__Component_PlaySound) {
  t.Base<PZG__Component>().Field("soundType", &PZG__Component_PlaySound::soundType);
}
ENG_REGISTER(PZG__Component_PlaySoundClip) {
  t.Base<PZG__Component>().Field("soundClip", &PZG__Component_PlaySoundClip::soundClip);
}

void PZG__Component_PlaySound::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(soundType);
}

void PZG__Component_PlaySoundClip::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // Comes after the base call, so wasActivated() is true even without a clip.
  if (!soundClip) return;
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(soundClip);
}

}  // namespace bb
