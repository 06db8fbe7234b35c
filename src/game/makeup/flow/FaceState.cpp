/*
 * Rebuilds a character's face by replaying finished tools rather than storing the look. Load
 * parses the description into desc_ and binds layers_ to it; RestoreLayers then gathers the tools
 * of the finished levels and hands each to SetLevelState, which looks up its layer changes in a
 * table. RestoreLayers needs a successful Load first, since the plan comes from desc_.
 */
#include "game/makeup/flow/FaceState.h"

#include <string_view>
#include <vector>

#include "engine/scene/Json.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/common/GameLog.h"

namespace bb {

namespace {

template <class T>
void ShowLayer(const eng::Ref<T>& layer, bool on) {
  if (layer) layer->node()->SetActive(on);
}
// For a node this plain overload wins over the template above, which goes through a component's
// node().
void ShowLayer(const eng::Ref<eng::Node>& node, bool on) {
  if (node) node->SetActive(on);
}
template <class T>
void ShowLayer(const std::vector<eng::Ref<T>>& layers, bool on) {
  // The element type picks the component or the node overload; both must stay declared above for
  // this call to find them.
  for (auto& l : layers)
    ShowLayer(l, on);
}

// One change that finishing a tool leaves on the face. Show and Hide take a layer, every layer of
// an array or every node of a node array; an unbound one is skipped.
using FaceChange = void (*)(TargetLayer&);

// With the member pointer as template argument, each instance has the plain signature that
// FaceChange needs.
template <auto layer>
void Show(TargetLayer& g) {
  ShowLayer(g.*layer, true);
}
template <auto layer>
void Hide(TargetLayer& g) {
  ShowLayer(g.*layer, false);
}
template <auto layers>
void ShowFirst(TargetLayer& g) {
  if (!(g.*layers).empty()) ShowLayer((g.*layers)[0], true);
}
// The layer `to` takes the sprite that the layer `from` draws.
template <auto to, auto from>
void GiveSprite(TargetLayer& g) {
  if (g.*to && g.*from) (g.*to)->sprite = (g.*from)->sprite;
}

}  // namespace

void FaceState::Clear() {
  desc_ = CharacterDesc();
  layers_.SetSource(nullptr, &desc_);
  layers_.ResetAllLayer();
}

bool FaceState::Load(eng::World& world, const std::string& name, eng::Node* root) {
  auto text = world.resources().LoadText("CharacterDesc/" + name);
  // Leaves desc_ and layers_ untouched, so a caller that wants nothing left of the previous
  // character calls Clear first, as LoadCharacter does.
  if (!text) return false;
  // Exceptions are off: bad text comes back as a discarded value, replaced below by an empty
  // object.
  eng::Json doc = eng::Json::parse(*text, nullptr, false);
  if (doc.is_discarded()) GameLog::LogWarning("description of '" + name + "' is not valid JSON");
  desc_ = CharacterDesc::FromJson(doc.is_discarded() ? eng::Json::object() : doc, name);
  desc_.Init();
  layers_.SetSource(root, &desc_);
  layers_.InitTargetLayers();
  layers_.UpdateTargetLayers();
  return true;
}

std::vector<std::string> FaceState::FinishedTools(int levels) const {
  std::vector<std::string> tools;
  // Levels past the plan are ignored: with 3 in the plan, levels = 5 gives the tools of 0, 1 and
  // 2; levels = 0 gives none.
  for (int level = 0; level < levels && level < desc_.GetLevelCount(); ++level)
    for (auto& tool : desc_.GetLevelTools(level))
      tools.push_back(tool);
  return tools;
}

void FaceState::RestoreLayers(int levels) {
  // Play order matters where tools share a layer: FenCiZhen shows the pimples and
  // RuShuangMianMoTool hides them, so the later one decides.
  for (const std::string& tool : FinishedTools(levels))
    SetLevelState(tool);
}

void FaceState::SetLevelState(const std::string& toolName) {
  using TL = TargetLayer;
  struct LevelState {
    std::string_view tool;
    std::vector<FaceChange> changes;
  };
  // The face as finishing each tool leaves it.
  static const LevelState states[] = {
      {"BiZiGaoGuang", {Show<&TL::noseHighlight>}},
      {"FenCiZhen", {Show<&TL::acnePits>, Show<&TL::pimples>}},
      {"YiFu", {Show<&TL::clothes>}},
      {"HuaMei", {Show<&TL::browRight>, Show<&TL::browLeft>}},
      {"TouFa", {Show<&TL::hair>}},
      // The eye makeup rests on the open eye, as the eye tools leave it.
      {"YanXian", {Show<&TL::linerOpenRight>, Show<&TL::linerOpenLeft>}},
      {"GuaDao", {Hide<&TL::stubble>}},
      {"DianDongGuaDao", {Hide<&TL::stubble>}},
      {"TouShi", {Show<&TL::headwear>}},
      {"KouHong", {Show<&TL::finishedLipstick>, Hide<&TL::bareLips>}},
      {"MeiTong",
       {GiveSprite<&TL::eyeballRight, &TL::lensRight>,
        GiveSprite<&TL::eyeballLeft, &TL::lensLeft>}},
      {"MianWen", {Show<&TL::facePattern>}},
      {"RuShuangMianMoTool",
       {Hide<&TL::lightStubble>, Hide<&TL::acnePits>, Hide<&TL::grime>, Hide<&TL::pimples>}},
      {"YanJing", {Show<&TL::glasses>}},
      {"SaiHong", {Show<&TL::blush>}},
      {"NieZi", {Hide<&TL::noseHairs>}},
      {"XiuMei", {Hide<&TL::strayBrowHairs>}},
      {"JiaJieMao",
       {Show<&TL::upperLashOpenRight>, Show<&TL::upperLashOpenLeft>, Show<&TL::lowerLashRight>,
        Show<&TL::lowerLashLeft>}},
      {"XiangLian", {Show<&TL::necklace>}},
      {"YanYing", {Show<&TL::shadowOpenRight>, Show<&TL::shadowOpenLeft>}},
      {"XiuZhengLianXing", {Hide<&TL::fullerFace>}},
      {"ErHuan", {Show<&TL::earrings>}},
      {"ShuangYanPi", {Show<&TL::creaseRight>, Show<&TL::creaseLeft>}},
      {"FenBing", {Show<&TL::powder>}},
      {"ZheXiaBlender", {ShowFirst<&TL::concealerBlend>, Hide<&TL::concealerPatches>}},
  };
  for (const LevelState& state : states) {
    if (state.tool != toolName) continue;
    for (FaceChange change : state.changes)
      change(layers_);
    // The first match ends the search, so all changes of a tool belong in one row; a second row
    // would never run.
    return;
  }
}

}  // namespace bb
