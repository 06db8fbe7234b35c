/*
 * Turns the node paths of a character's description into references to the sprites and nodes in
 * its scene. SetSource names the character, InitTargetLayers clears every binding and fills the
 * layers with a fixed path, and UpdateTargetLayers then fills those whose path depends on a stored
 * choice. The order matters, because the clearing also empties the variant layers.
 * UpdateTargetLayers can run again by itself after a choice changes. A path that leads nowhere
 * ends as an empty reference, so users of the fields have to test them.
 */
#include "game/common/TargetLayer.h"

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/scene/World.h"

namespace bb {

using eng::Node;
using eng::Ref;

namespace {

// A variant array of the description: one of its own fields, or a field of one of its groups.
template <auto field>
const PathList& Array(const CharacterDesc& d) {
  return d.*field;
}
// Chosen by passing two member pointers instead of one. Both overloads share one signature, so a
// Binding row can hold either as a plain function pointer.
template <auto group, auto field>
const PathList& Array(const CharacterDesc& d) {
  return (d.*group).*field;
}

}  // namespace

// Keeps desc as a plain pointer, so the description has to outlive its use here. Nothing is
// rebound yet: the fields still refer to the previous character until InitTargetLayers runs.
void TargetLayer::SetSource(Node* characterRoot, const CharacterDesc* desc) {
  root_ = Ref<Node>(characterRoot);
  desc_ = desc;
}

TargetLayer::Layer TargetLayer::LoadSpriteFromName(const std::string& targetStr) const {
  if (targetStr.empty() || !root_) return {};
  Node* n = root_->Find(targetStr);
  return n ? Layer(n->GetComponent<eng::SpriteRenderer>()) : Layer();
}

Ref<Node> TargetLayer::LoadSceneNode(const std::string& targetStr) const {
  if (targetStr.empty() || !root_) return {};
  return Ref<Node>(root_->Find(targetStr));
}

TargetLayer::Layer TargetLayer::LoadLayerVariant(const PathList& targetArray, int index) const {
  // An empty list has to be turned away before the range check, whose fallback to element 0 needs
  // at least one element. With 5 variants, a stored 7 or -1 logs the warning and binds element 0.
  if (!targetArray || targetArray->empty()) return {};
  if (index < 0 || index >= static_cast<int>(targetArray->size())) {
    eng::LogWarning("stored variant ", index, " is outside its ", targetArray->size(),
                    " variants; showing the first");
    index = 0;
  }
  return LoadSpriteFromName((*targetArray)[index]);
}

// A path that is not found still adds an empty entry, so element i of the result belongs to path i
// of the list.
TargetLayer::Layers TargetLayer::LoadAll(const PathList& paths) const {
  Layers out;
  if (!paths) return out;
  for (auto& p : *paths)
    out.push_back(LoadSpriteFromName(p));
  return out;
}

// The key is built from the root node's name, so renaming that node loses the player's stored
// choices.
int TargetLayer::VariantIndex(SaveKeys::VariantPart part) const {
  if (!root_) return 0;
  return root_->world().prefs().GetInt(SaveKeys::Variant(root_->name(), part), 0);
}

void TargetLayer::ResetAllLayer() {
  // Assigning a fresh object clears every field, including ones added later, but would also drop
  // the character; hence the two copies taken first and put back.
  auto root = root_;
  auto desc = desc_;
  *this = TargetLayer();
  root_ = root;
  desc_ = desc;
}

void TargetLayer::InitTargetLayers() {
  // noseHairs is filled by appending below, so without this reset a second call would list its
  // nodes twice.
  ResetAllLayer();
  if (!desc_) return;
  const CharacterDesc& d = *desc_;
  struct Single {
    Layer TargetLayer::*field;
    const std::string CharacterDesc::*path;
  };
  static const Single singles[] = {
      {&TargetLayer::fullerFace, &CharacterDesc::fullerFace},
      {&TargetLayer::bareLips, &CharacterDesc::bareLips},
      {&TargetLayer::powder, &CharacterDesc::powder},
      {&TargetLayer::eyeballRight, &CharacterDesc::eyeballRight},
      {&TargetLayer::eyeballLeft, &CharacterDesc::eyeballLeft},
      {&TargetLayer::eyeWhiteRight, &CharacterDesc::eyeWhiteRight},
      {&TargetLayer::eyeWhiteLeft, &CharacterDesc::eyeWhiteLeft},
      {&TargetLayer::nose, &CharacterDesc::nose},
      {&TargetLayer::halfOpenLidRight, &CharacterDesc::halfOpenLidRight},
      {&TargetLayer::halfOpenLidLeft, &CharacterDesc::halfOpenLidLeft},
      {&TargetLayer::creaseRight, &CharacterDesc::creaseRight},
      {&TargetLayer::creaseLeft, &CharacterDesc::creaseLeft},
      {&TargetLayer::closedLidRight, &CharacterDesc::closedLidRight},
      {&TargetLayer::closedLidLeft, &CharacterDesc::closedLidLeft},
      {&TargetLayer::ownHair, &CharacterDesc::ownHair},
      {&TargetLayer::ownClothes, &CharacterDesc::ownClothes},
      {&TargetLayer::stubble, &CharacterDesc::stubble},
      {&TargetLayer::lightStubble, &CharacterDesc::lightStubble},
      {&TargetLayer::foam, &CharacterDesc::foam},
  };
  for (auto& s : singles)
    this->*s.field = LoadSpriteFromName(d.*s.path);
  if (d.noseHairs)
    for (auto& p : *d.noseHairs)
      noseHairs.push_back(LoadSceneNode(p));
  // These paths sit inside groups of the description, out of reach of a Single row's member
  // pointer, so they are bound one by one.
  creamMask = LoadSpriteFromName(d.creamMask.creamMask);
  acnePits = LoadAll(d.creamMask.acnePits);
  grime = LoadAll(d.creamMask.grime);
  pimples = LoadAll(d.faceParts.pimples);
  concealerPatches = LoadAll(d.faceParts.concealerPatches);
  concealerBlend = LoadAll(d.faceParts.concealerBlend);
  doubleEyelid = LoadAll(d.eyeParts.doubleEyelid);
  strayBrowHairs = LoadAll(d.eyeParts.strayBrowHairs);
}

void TargetLayer::UpdateTargetLayers() {
  if (!desc_) return;
  using TL = TargetLayer;
  using CD = CharacterDesc;
  namespace P = SaveKeys::Part;
  // Each variant layer, the description array it is picked from and the part whose stored
  // index picks it. Both lipstick layers follow the one lipstick choice.
  struct Binding {
    Layer TargetLayer::*field;
    const PathList& (*array)(const CharacterDesc&);
    SaveKeys::VariantPart part;
  };
  // Rows that share a part share its index, but each checks it against its own array. A stored
  // false-lash index of 2 binds element 2 in all six lash layers; if one of those arrays had only
  // 2 entries, that layer alone would fall back to element 0.
  static const Binding bindings[] = {
      {&TL::upperLashHalfOpenRight, Array<&CD::falseLashes, &FalseLashes::upperHalfOpenRight>,
       P::falseLashes},
      {&TL::upperLashHalfOpenLeft, Array<&CD::falseLashes, &FalseLashes::upperHalfOpenLeft>,
       P::falseLashes},
      {&TL::upperLashOpenRight, Array<&CD::falseLashes, &FalseLashes::upperOpenRight>,
       P::falseLashes},
      {&TL::upperLashOpenLeft, Array<&CD::falseLashes, &FalseLashes::upperOpenLeft>,
       P::falseLashes},
      {&TL::lowerLashRight, Array<&CD::falseLashes, &FalseLashes::lowerRight>, P::falseLashes},
      {&TL::lowerLashLeft, Array<&CD::falseLashes, &FalseLashes::lowerLeft>, P::falseLashes},

      {&TL::shadowClosedRight, Array<&CD::eyeShadow, &EyeShadow::shadowClosedRight>, P::eyeShadow},
      {&TL::shadowClosedLeft, Array<&CD::eyeShadow, &EyeShadow::shadowClosedLeft>, P::eyeShadow},
      {&TL::shadowHalfOpenRight, Array<&CD::eyeShadow, &EyeShadow::shadowHalfOpenRight>,
       P::eyeShadow},
      {&TL::shadowHalfOpenLeft, Array<&CD::eyeShadow, &EyeShadow::shadowHalfOpenLeft>,
       P::eyeShadow},
      {&TL::shadowOpenRight, Array<&CD::eyeShadow, &EyeShadow::shadowOpenRight>, P::eyeShadow},
      {&TL::shadowOpenLeft, Array<&CD::eyeShadow, &EyeShadow::shadowOpenLeft>, P::eyeShadow},

      {&TL::linerHalfOpenRight, Array<&CD::eyeliner, &Eyeliner::linerHalfOpenRight>, P::eyeliner},
      {&TL::linerHalfOpenLeft, Array<&CD::eyeliner, &Eyeliner::linerHalfOpenLeft>, P::eyeliner},
      {&TL::linerOpenRight, Array<&CD::eyeliner, &Eyeliner::linerOpenRight>, P::eyeliner},
      {&TL::linerOpenLeft, Array<&CD::eyeliner, &Eyeliner::linerOpenLeft>, P::eyeliner},

      {&TL::noseHighlight, Array<&CD::noseHighlight>, P::noseHighlight},
      {&TL::blush, Array<&CD::blush>, P::blush},
      {&TL::lipstick, Array<&CD::lipstick>, P::lipstick},
      {&TL::finishedLipstick, Array<&CD::finishedLipstick>, P::lipstick},
      {&TL::browRight, Array<&CD::browRight>, P::browRight},
      {&TL::browLeft, Array<&CD::browLeft>, P::browLeft},

      {&TL::lensRight, Array<&CD::eyeParts, &EyeParts::lensRight>, P::lensRight},
      {&TL::lensLeft, Array<&CD::eyeParts, &EyeParts::lensLeft>, P::lensLeft},

      {&TL::hair, Array<&CD::hair>, P::hair},
      {&TL::headwear, Array<&CD::headwear>, P::headwear},
      {&TL::earrings, Array<&CD::earrings>, P::earrings},
      {&TL::glasses, Array<&CD::glasses>, P::glasses},
      {&TL::necklace, Array<&CD::necklace>, P::necklace},
      {&TL::clothes, Array<&CD::clothes>, P::clothes},
      {&TL::facePattern, Array<&CD::facePattern>, P::facePattern},
  };
  for (auto& v : bindings)
    this->*v.field = LoadLayerVariant(v.array(*desc_), VariantIndex(v.part));
}

}  // namespace bb
