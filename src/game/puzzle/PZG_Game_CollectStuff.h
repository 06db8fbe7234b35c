// The collect board: the player moves the pieces onto the board, and each judge (bound in the
// scene) collects every listed piece lying on it: the piece goes, its marker lights up. When
// every piece is collected the element ends.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Node.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

class PZG_Game_CollectStuff : public PZG_Base {
 public:
  std::vector<eng::Ref<eng::Node>> toggleArr;     // one marker per piece
  std::vector<eng::Ref<eng::Collider2D>> colArr;  // the pieces
  std::shared_ptr<eng::AudioClip> soundClip;

  // The node is not used: scenes bind the judge to buttons and messages.
  void JudgeStuff(eng::Node* node = nullptr);
  void Judge() { JudgeStuff(); }

 protected:
  void Awake() override;

 private:
  void Collect(size_t i);

  eng::Ref<eng::Collider2D> myCol;
};

}  // namespace bb
