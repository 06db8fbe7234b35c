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

  Layer weipanglian, zuiba, mianmo, fenbing, bizigaoguang, bimaozz;
  Layer yanQiuRight, yanQiuLeft, yanBaiRight, yanBaiLeft, yanpiRight, yanpiLeft, biyanRight,
      biyanLeft, shuangyanpiRight, shuangyanpiLeft;
  Layer biyanyingRight, biyanyingLeft, banzhengyanyingRight, banzhengyanyingLeft,
      zhengdayanyingRight, zhengdayanyingLeft;
  Layer banzhengyanxianRight, banzhengyanxianLeft, zhengdayanxianRight, zhengdayanxianLeft;
  Layer huameiRight, huameiLeft;
  Layer shangbanzhengjmRight, shangbanzhengjmLeft, shangzhengdajmRight, shangzhengdajmLeft,
      xiajmRight, xiajmLeft;
  Layers doukeng, wugou;
  Layer toufa, toufaoriginal, yifuoriginal, toushi, erhuan, yanjing, xianglian, yifu, mianwen;
  Layer saihong, kouhong, kouhongzhang;
  Layer mianbu;  // never bound
  Layers doudou, zhexia, zhexiablender, shuangyanpi;
  Layer meitongRight, meitongLeft;
  Layers xiumei;
  Layer shenghucha, qianhucha, paomo;
  std::vector<eng::Ref<eng::Node>> bimao;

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
