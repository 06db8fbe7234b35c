// The face of the character in play: its description document, its bound face-part layers, and
// what finishing each tool leaves on the face. The level flow loads a character through it and
// replays the levels already finished onto the new face.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/common/CharacterDesc.h"
#include "game/common/TargetLayer.h"

namespace eng {
class World;
}

namespace bb {

class FaceState {
 public:
  FaceState() = default;
  // The layers point into the description: the pair stays where it was made.
  FaceState(const FaceState&) = delete;
  FaceState& operator=(const FaceState&) = delete;

  const CharacterDesc& description() const { return desc_; }
  // For a test or a tool of our own that adjusts the plan of the character in play.
  CharacterDesc& description() { return desc_; }
  TargetLayer& layers() { return layers_; }
  const TargetLayer& layers() const { return layers_; }

  // No character: an empty description, every layer unbound.
  void Clear();
  // Reads "CharacterDesc/<name>" and binds the layers below the character's root, the variants
  // as stored. False when the document is missing; one that is not valid JSON gives a character
  // without levels, with a warning.
  bool Load(eng::World& world, const std::string& name, eng::Node* root);
  // The level-plan ids of the tools of the first levels levels, in play order.
  std::vector<std::string> FinishedTools(int levels) const;
  // The face as finishing every tool of the first levels levels leaves it.
  void RestoreLayers(int levels);
  // The change finishing that tool leaves on the face; a tool not listed changes nothing.
  void SetLevelState(const std::string& toolName);

 private:
  CharacterDesc desc_;
  TargetLayer layers_;
};

}  // namespace bb
