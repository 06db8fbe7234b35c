/*
 * Turns the node paths of a character description into references to the sprites and nodes under
 * that character's root. SetSource comes first, then InitTargetLayers, which clears every binding
 * and fills the parts with fixed paths, then UpdateTargetLayers, which fills the parts with
 * variants; the other order would lose the variants. Both work mostly from tables of member
 * pointers, so a new part usually means a field, a description path and a table row. A part that
 * cannot be found stays an empty reference, which users must test.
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
// The form for grouped arrays: Array<&CD::yanbu, &YanBu::meitongRight> reads d.yanbu.meitongRight.
template <auto group, auto field>
const PathList& Array(const CharacterDesc& d) {
  return (d.*group).*field;
}

}  // namespace

// Binds nothing yet. The description is held by pointer, so it must stay alive while it is the
// source; the controller passes its own charDesc and refills that object in place.
void TargetLayer::SetSource(Node* characterRoot, const CharacterDesc* desc) {
  root_ = Ref<Node>(characterRoot);
  desc_ = desc;
}

// An empty path, a missing root and a path without a node all end in an empty layer, not an error.
TargetLayer::Layer TargetLayer::LoadSpriteFromName(const std::string& targetStr) const {
  if (targetStr.empty() || !root_) return {};
  Node* n = root_->Find(targetStr);
  return n ? Layer(n->GetComponent<eng::SpriteRenderer>()) : Layer();
}

Ref<Node> TargetLayer::LoadSceneNode(const std::string& targetStr) const {
  if (targetStr.empty() || !root_) return {};
  return Ref<Node>(root_->Find(targetStr));
}

// The array is known to have an element before the index is corrected, so falling back to 0 is
// valid. Index 5 of 3 variants warns and gives element 0.
TargetLayer::Layer TargetLayer::LoadLayerVariant(const PathList& targetArray, int index) const {
  if (!targetArray || targetArray->empty()) return {};
  if (index < 0 || index >= static_cast<int>(targetArray->size())) {
    eng::LogWarning("stored variant ", index, " is outside its ", targetArray->size(),
                    " variants; showing the first");
    index = 0;
  }
  return LoadSpriteFromName((*targetArray)[index]);
}

// Keeps one slot for each path, even one that finds nothing, so positions still match those in the
// description.
TargetLayer::Layers TargetLayer::LoadAll(const PathList& paths) const {
  Layers out;
  if (!paths) return out;
  for (auto& p : *paths)
    out.push_back(LoadSpriteFromName(p));
  return out;
}

// The root's name is the character part of the key: a root named "juese_01" reads
// "juese_01_kouhong_" for lipstick. The controller therefore renames the instance before it binds
// the layers.
int TargetLayer::VariantIndex(SaveKeys::VariantPart part) const {
  if (!root_) return 0;
  return root_->world().prefs().GetInt(SaveKeys::Variant(root_->name(), part), 0);
}

// Assigning a fresh object empties every layer and array at once, including fields added later. It
// would also wipe the source, which is why that is put aside and restored.
void TargetLayer::ResetAllLayer() {
  auto root = root_;
  auto desc = desc_;
  *this = TargetLayer();
  root_ = root;
  desc_ = desc;
}

void TargetLayer::InitTargetLayers() {
  ResetAllLayer();
  if (!desc_) return;
  const CharacterDesc& d = *desc_;
  struct Single {
    Layer TargetLayer::*field;
    const std::string CharacterDesc::*path;
  };
  // Member pointers belong to the class and not to one object, so a single static table serves
  // every instance.
  static const Single singles[] = {
      {&TargetLayer::weipanglian, &CharacterDesc::weipanglian},
      {&TargetLayer::zuiba, &CharacterDesc::zuiba},
      {&TargetLayer::fenbing, &CharacterDesc::fenbing},
      {&TargetLayer::yanQiuRight, &CharacterDesc::yanQiuRight},
      {&TargetLayer::yanQiuLeft, &CharacterDesc::yanQiuLeft},
      {&TargetLayer::yanBaiRight, &CharacterDesc::yanBaiRight},
      {&TargetLayer::yanBaiLeft, &CharacterDesc::yanBaiLeft},
      {&TargetLayer::bimaozz, &CharacterDesc::bimaozz},
      {&TargetLayer::yanpiRight, &CharacterDesc::yanpiRight},
      {&TargetLayer::yanpiLeft, &CharacterDesc::yanpiLeft},
      {&TargetLayer::shuangyanpiRight, &CharacterDesc::shuangyanpiRight},
      {&TargetLayer::shuangyanpiLeft, &CharacterDesc::shuangyanpiLeft},
      {&TargetLayer::biyanRight, &CharacterDesc::biyanRight},
      {&TargetLayer::biyanLeft, &CharacterDesc::biyanLeft},
      {&TargetLayer::toufaoriginal, &CharacterDesc::toufaoriginal},
      {&TargetLayer::yifuoriginal, &CharacterDesc::yifuoriginal},
      {&TargetLayer::shenghucha, &CharacterDesc::shenghucha},
      {&TargetLayer::qianhucha, &CharacterDesc::qianhucha},
      {&TargetLayer::paomo, &CharacterDesc::paomo},
  };
  for (auto& s : singles)
    this->*s.field = LoadSpriteFromName(d.*s.path);
  // These parts are bound as nodes rather than sprites, hence the other lookup. A null array
  // leaves the list empty.
  if (d.bimao)
    for (auto& p : *d.bimao)
      bimao.push_back(LoadSceneNode(p));
  mianmo = LoadSpriteFromName(d.mianmo.mianmo);
  doukeng = LoadAll(d.mianmo.doukeng);
  wugou = LoadAll(d.mianmo.wugou);
  doudou = LoadAll(d.mianbu.doudou);
  zhexia = LoadAll(d.mianbu.zhexia);
  zhexiablender = LoadAll(d.mianbu.zhexiablender);
  shuangyanpi = LoadAll(d.yanbu.shuangyanpi);
  xiumei = LoadAll(d.yanbu.xiumei);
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
    // A plain function pointer hides whether the array sits in the description itself or in one of
    // its groups.
    const PathList& (*array)(const CharacterDesc&);
    SaveKeys::VariantPart part;
  };
  static const Binding bindings[] = {
      {&TL::shangbanzhengjmRight, Array<&CD::jiajiemao, &JiaJieMao::shangbanzhengRight>,
       P::jiajiemao},
      {&TL::shangbanzhengjmLeft, Array<&CD::jiajiemao, &JiaJieMao::shangbanzhengLeft>,
       P::jiajiemao},
      {&TL::shangzhengdajmRight, Array<&CD::jiajiemao, &JiaJieMao::shangzhengRight>, P::jiajiemao},
      {&TL::shangzhengdajmLeft, Array<&CD::jiajiemao, &JiaJieMao::shangzhengLeft>, P::jiajiemao},
      {&TL::xiajmRight, Array<&CD::jiajiemao, &JiaJieMao::xiaRight>, P::jiajiemao},
      {&TL::xiajmLeft, Array<&CD::jiajiemao, &JiaJieMao::xiaLeft>, P::jiajiemao},

      {&TL::biyanyingRight, Array<&CD::yanying, &YanYing::biyanyingRight>, P::yanying},
      {&TL::biyanyingLeft, Array<&CD::yanying, &YanYing::biyanyingLeft>, P::yanying},
      {&TL::banzhengyanyingRight, Array<&CD::yanying, &YanYing::banzhengyanyingRight>, P::yanying},
      {&TL::banzhengyanyingLeft, Array<&CD::yanying, &YanYing::banzhengyanyingLeft>, P::yanying},
      {&TL::zhengdayanyingRight, Array<&CD::yanying, &YanYing::zhengdayanyingRight>, P::yanying},
      {&TL::zhengdayanyingLeft, Array<&CD::yanying, &YanYing::zhengdayanyingLeft>, P::yanying},

      {&TL::banzhengyanxianRight, Array<&CD::yanxian, &YanXian::banzhengyanxianRight>, P::yanxian},
      {&TL::banzhengyanxianLeft, Array<&CD::yanxian, &YanXian::banzhengyanxianLeft>, P::yanxian},
      {&TL::zhengdayanxianRight, Array<&CD::yanxian, &YanXian::zhengdayanxianRight>, P::yanxian},
      {&TL::zhengdayanxianLeft, Array<&CD::yanxian, &YanXian::zhengdayanxianLeft>, P::yanxian},

      {&TL::bizigaoguang, Array<&CD::bizigaoguang>, P::bizigaoguang},
      {&TL::saihong, Array<&CD::saihong>, P::saihong},
      {&TL::kouhong, Array<&CD::kouhong>, P::kouhong},
      {&TL::kouhongzhang, Array<&CD::kouhongzhang>, P::kouhong},
      {&TL::huameiRight, Array<&CD::huameiRight>, P::huameiRight},
      {&TL::huameiLeft, Array<&CD::huameiLeft>, P::huameiLeft},

      {&TL::meitongRight, Array<&CD::yanbu, &YanBu::meitongRight>, P::meitongRight},
      {&TL::meitongLeft, Array<&CD::yanbu, &YanBu::meitongLeft>, P::meitongLeft},

      {&TL::toufa, Array<&CD::toufa>, P::toufa},
      {&TL::toushi, Array<&CD::toushi>, P::toushi},
      {&TL::erhuan, Array<&CD::erhuan>, P::erhuan},
      {&TL::yanjing, Array<&CD::yanjing>, P::yanjing},
      {&TL::xianglian, Array<&CD::xianglian>, P::xianglian},
      {&TL::yifu, Array<&CD::yifu>, P::yifu},
      {&TL::mianwen, Array<&CD::mianwen>, P::mianwen},
  };
  // Every row is looked up again on each call, so this may run again after a choice changes. With
  // 2 stored for lipstick, both kouhong and kouhongzhang take element 2 of their own arrays.
  for (auto& v : bindings)
    this->*v.field = LoadLayerVariant(v.array(*desc_), VariantIndex(v.part));
}

}  // namespace bb
