// Puzzle components that play a story sound effect, by type or a clip of their own.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/puzzle/PZG__Component.h"
#include "game/services/SoundController.h"

namespace bb {

class PZG__Component_PlaySound : public PZG__Component {
 public:
  SoundType soundType = SoundType::Button;
  void ActiveStuff(eng::Node* node) override;
};

class PZG__Component_PlaySoundClip : public PZG__Component {
 public:
  std::shared_ptr<eng::AudioClip> soundClip;
  void ActiveStuff(eng::Node* node) override;
};

}  // namespace bb
