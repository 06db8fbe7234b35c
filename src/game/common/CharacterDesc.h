// A character's description document: the level plan, the locked variants and the node paths of
// every face-part layer inside the character's template.
#pragma once

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Json.h"

namespace bb {

// Arrays the document may leave out altogether; absent and empty differ for some readers.
using PathList = std::optional<std::vector<std::string>>;

struct JiaJieMao {
  PathList shangbanzhengRight, shangbanzhengLeft, shangzhengRight, shangzhengLeft, xiaRight,
      xiaLeft;
};

struct YanYing {
  PathList biyanyingRight, biyanyingLeft, banzhengyanyingRight, banzhengyanyingLeft,
      zhengdayanyingRight, zhengdayanyingLeft;
};

struct YanXian {
  PathList banzhengyanxianRight, banzhengyanxianLeft, zhengdayanxianRight, zhengdayanxianLeft;
};

struct MianMo {
  std::string mianmo;
  int mianmoType = 0;
  PathList doukeng, wugou;
};

struct ZhuangShi {
  PathList toufa, toushi, erhuan, yanjing, xianglian, yifu, mianwen;
};

struct MianBu {
  PathList doudou, zhexia, zhexiablender;
};

struct YanBu {
  PathList shuangyanpi, meitongRight, meitongLeft, xiumei;
};

struct LevelDesc {
  std::vector<std::string> tools;
  int toolCount = 0;
};

class CharacterDesc {
 public:
  // Document fields; a missing key leaves its default.
  PathList levels, unlock;
  std::string weipanglian, zuiba, fenbing;
  PathList bizigaoguang;
  std::string bimaozz;
  PathList saihong, kouhong, kouhongzhang, toufa, toushi, erhuan, yanjing, xianglian, yifu, mianwen,
      huameiRight, huameiLeft;
  std::string yanQiuRight, yanQiuLeft, yanBaiRight, yanBaiLeft, yanpiRight, yanpiLeft, biyanRight,
      biyanLeft, shuangyanpiRight, shuangyanpiLeft, toufaoriginal, yifuoriginal, shenghucha,
      qianhucha, paomo;
  PathList bimao;
  JiaJieMao jiajiemao;
  YanYing yanying;
  YanXian yanxian;
  MianMo mianmo;
  ZhuangShi zhuangshi;
  MianBu mianbu;
  YanBu yanbu;

  // Derived by Init.
  std::vector<LevelDesc> levelList;
  std::map<std::string, std::vector<int>> unlockDict;

  // Reads the document's fields; values of the wrong type are skipped with a warning.
  static CharacterDesc FromJson(const eng::Json& doc, const std::string& name = "");

  // Builds levelList and unlockDict from levels and unlock. The level count is the highest level
  // number in the plan; a plan with an entry that has no level number in 1..kMaxLevels yields no
  // levels.
  static constexpr int kMaxLevels = 100;
  void Init();
  std::vector<std::string> GetLevelTools(int levelIndex) const;
  int GetLevelCount() const { return static_cast<int>(levelList.size()); }
  int GetLevelToolCount(int levelIndex) const;
  // Likes earned by finishing a tool: 500..999 drawn anew for the makeup tools, 0 otherwise.
  static int GetToolLikes(const std::string& toolname, std::mt19937& rng);
};

}  // namespace bb
