// The bound face-part layers of the loaded character: one reference per face part, found by the
// node paths of the character's description, with the variants the player chose (stored in the
// preference store under the character name followed by a part suffix such as "_kouhong_").
#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "game/common/CharacterDesc.h"
#include "game/common/SaveKeys.h"

namespace bb {

class TargetLayer {
 public:
  using Layer = eng::Ref<eng::SpriteRenderer>;
  using Layers = std::vector<Layer>;

  Layer fullerFace, bareLips, creamMask, powder, noseHighlight, nose;
  Layer eyeballRight, eyeballLeft, eyeWhiteRight, eyeWhiteLeft, halfOpenLidRight, halfOpenLidLeft,
      closedLidRight, closedLidLeft, creaseRight, creaseLeft;
  Layer shadowClosedRight, shadowClosedLeft, shadowHalfOpenRight, shadowHalfOpenLeft,
      shadowOpenRight, shadowOpenLeft;
  Layer linerHalfOpenRight, linerHalfOpenLeft, linerOpenRight, linerOpenLeft;
  Layer browRight, browLeft;
  Layer upperLashHalfOpenRight, upperLashHalfOpenLeft, upperLashOpenRight, upperLashOpenLeft,
      lowerLashRight, lowerLashLeft;
  Layers acnePits, grime;
  Layer hair, ownHair, ownClothes, headwear, earrings, glasses, necklace, clothes, facePattern;
  Layer blush, lipstick, finishedLipstick;
  Layers pimples, concealerPatches, concealerBlend, doubleEyelid;
  Layer lensRight, lensLeft;
  Layers strayBrowHairs;
  Layer stubble, lightStubble, foam;
  std::vector<eng::Ref<eng::Node>> noseHairs;

  // The character the lookups go through: its root node (whose name prefixes the variant keys)
  // and its description. The level flow sets it when it loads a character.
  void SetSource(eng::Node* characterRoot, const CharacterDesc* desc);

  // Binds every layer without variants, and the arrays.
  void InitTargetLayers();
  // Binds every layer with variants from the stored variant indices (absent: 0).
  void UpdateTargetLayers();
  void ResetAllLayer();

  Layer LoadSpriteFromName(const std::string& targetStr) const;
  eng::Ref<eng::Node> LoadSceneNode(const std::string& targetStr) const;
  // Element index of the array (an index outside it binds element 0, with a warning).
  Layer LoadLayerVariant(const PathList& targetArray, int index) const;

 private:
  Layers LoadAll(const PathList& paths) const;
  int VariantIndex(SaveKeys::VariantPart part) const;

  eng::Ref<eng::Node> root_;
  const CharacterDesc* desc_ = nullptr;
};

}  // namespace bb
