#include "game/common/TargetLayer.h"

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/scene/World.h"

namespace bb {

using eng::Node;
using eng::Ref;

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
  if (!targetArray || targetArray->empty()) return {};
  if (index < 0 || index >= static_cast<int>(targetArray->size())) {
    eng::LogWarning("stored variant ", index, " is outside its ", targetArray->size(),
                    " variants; showing the first");
    index = 0;
  }
  return LoadSpriteFromName((*targetArray)[index]);
}

TargetLayer::Layers TargetLayer::LoadAll(const PathList& paths) const {
  Layers out;
  if (!paths) return out;
  for (auto& p : *paths)
    out.push_back(LoadSpriteFromName(p));
  return out;
}

int TargetLayer::VariantIndex(SaveKeys::VariantPart part) const {
  if (!root_) return 0;
  return eng::World::Current()->prefs().GetInt(SaveKeys::Variant(root_->name(), part), 0);
}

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
  const CharacterDesc& d = *desc_;
  int i = VariantIndex(SaveKeys::Part::jiajiemao);
  shangbanzhengjmRight = LoadLayerVariant(d.jiajiemao.shangbanzhengRight, i);
  shangbanzhengjmLeft = LoadLayerVariant(d.jiajiemao.shangbanzhengLeft, i);
  shangzhengdajmRight = LoadLayerVariant(d.jiajiemao.shangzhengRight, i);
  shangzhengdajmLeft = LoadLayerVariant(d.jiajiemao.shangzhengLeft, i);
  xiajmRight = LoadLayerVariant(d.jiajiemao.xiaRight, i);
  xiajmLeft = LoadLayerVariant(d.jiajiemao.xiaLeft, i);

  i = VariantIndex(SaveKeys::Part::yanying);
  biyanyingRight = LoadLayerVariant(d.yanying.biyanyingRight, i);
  biyanyingLeft = LoadLayerVariant(d.yanying.biyanyingLeft, i);
  banzhengyanyingRight = LoadLayerVariant(d.yanying.banzhengyanyingRight, i);
  banzhengyanyingLeft = LoadLayerVariant(d.yanying.banzhengyanyingLeft, i);
  zhengdayanyingRight = LoadLayerVariant(d.yanying.zhengdayanyingRight, i);
  zhengdayanyingLeft = LoadLayerVariant(d.yanying.zhengdayanyingLeft, i);

  i = VariantIndex(SaveKeys::Part::yanxian);
  banzhengyanxianRight = LoadLayerVariant(d.yanxian.banzhengyanxianRight, i);
  banzhengyanxianLeft = LoadLayerVariant(d.yanxian.banzhengyanxianLeft, i);
  zhengdayanxianRight = LoadLayerVariant(d.yanxian.zhengdayanxianRight, i);
  zhengdayanxianLeft = LoadLayerVariant(d.yanxian.zhengdayanxianLeft, i);

  bizigaoguang = LoadLayerVariant(d.bizigaoguang, VariantIndex(SaveKeys::Part::bizigaoguang));
  saihong = LoadLayerVariant(d.saihong, VariantIndex(SaveKeys::Part::saihong));
  kouhong = LoadLayerVariant(d.kouhong, VariantIndex(SaveKeys::Part::kouhong));
  kouhongzhang = LoadLayerVariant(d.kouhongzhang, VariantIndex(SaveKeys::Part::kouhong));
  huameiRight = LoadLayerVariant(d.huameiRight, VariantIndex(SaveKeys::Part::huameiRight));
  huameiLeft = LoadLayerVariant(d.huameiLeft, VariantIndex(SaveKeys::Part::huameiLeft));

  meitongRight = LoadLayerVariant(d.yanbu.meitongRight, VariantIndex(SaveKeys::Part::meitongRight));
  meitongLeft = LoadLayerVariant(d.yanbu.meitongLeft, VariantIndex(SaveKeys::Part::meitongLeft));

  toufa = LoadLayerVariant(d.toufa, VariantIndex(SaveKeys::Part::toufa));
  toushi = LoadLayerVariant(d.toushi, VariantIndex(SaveKeys::Part::toushi));
  erhuan = LoadLayerVariant(d.erhuan, VariantIndex(SaveKeys::Part::erhuan));
  yanjing = LoadLayerVariant(d.yanjing, VariantIndex(SaveKeys::Part::yanjing));
  xianglian = LoadLayerVariant(d.xianglian, VariantIndex(SaveKeys::Part::xianglian));
  yifu = LoadLayerVariant(d.yifu, VariantIndex(SaveKeys::Part::yifu));
  mianwen = LoadLayerVariant(d.mianwen, VariantIndex(SaveKeys::Part::mianwen));
}

}  // namespace bb
