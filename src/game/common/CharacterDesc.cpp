/*
 * Turns a character's JSON document into a description and works out its level plan. FromJson
 * copies values through a Reader that tolerates missing or mistyped fields, leaving the "levels"
 * and "unlock" entries as raw text. Init then parses those entries into levelList and unlockDict,
 * so it has to run after FromJson, and again if the raw lists change. The level getters answer
 * from levelList, while GetToolLikes uses only its arguments and a fixed tool table.
 */
#include "game/common/CharacterDesc.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>

#include "engine/base/Log.h"

namespace bb {

namespace {

using eng::Json;

// Copies fields of one JSON object into variables that already hold their defaults: a missing or
// null field leaves the variable alone, and a wrong type does the same with a warning. It keeps a
// reference to the JSON, so the document must outlive the reader.
class Reader {
 public:
  Reader(const Json& j, std::string where) : j_(j), where_(std::move(where)) {}

  void Read(const char* key, std::string& out) const {
    if (const Json* v = Find(key)) {
      if (v->is_string())
        out = v->get<std::string>();
      else if (!v->is_null())
        Warn(key);
    }
  }
  void Read(const char* key, int& out) const {
    if (const Json* v = Find(key)) {
      // The clamp comes before the cast because int could not represent a larger value. A fraction
      // is cut toward zero, so 2.9 reads as 2 and 1e12 as INT_MAX.
      if (v->is_number_integer())
        out = static_cast<int>(std::clamp<int64_t>(v->get<int64_t>(), INT_MIN, INT_MAX));
      else if (v->is_number_float() && std::isfinite(v->get<double>()))
        out = static_cast<int>(std::clamp<double>(v->get<double>(), INT_MIN, INT_MAX));
      else if (!v->is_null())
        Warn(key);
    }
  }
  void Read(const char* key, PathList& out) const {
    const Json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_array()) return Warn(key);
    std::vector<std::string> list;
    // An element that is not a string becomes an empty string instead of being dropped, so later
    // elements keep their indices: ["a", 5, "c"] gives "a", "", "c".
    for (auto& e : *v)
      list.push_back(e.is_string() ? e.get<std::string>() : std::string());
    out = std::move(list);
  }
  Reader Sub(const char* key) const {
    // Static because the returned reader keeps a reference to it. Reads from a missing, null or
    // mistyped group then find nothing, and the defaults stay.
    static const Json kEmpty = Json::object();
    const Json* v = Find(key);
    if (v && !v->is_object() && !v->is_null()) Warn(key);
    return Reader(v && v->is_object() ? *v : kEmpty, where_ + "." + key);
  }

 private:
  const Json* Find(const char* key) const {
    if (!j_.is_object()) return nullptr;
    auto it = j_.find(key);
    return it == j_.end() ? nullptr : &*it;
  }
  void Warn(const char* key) const {
    eng::LogWarning("character description ", where_, ": field '", key,
                    "' has the wrong type; ignored");
  }
  const Json& j_;
  std::string where_;
};

std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ','))
    parts.push_back(part);
  // getline yields no empty last part after a trailing comma, so it is added here: "a,b," gives
  // three parts, while an empty string gives none.
  if (!s.empty() && s.back() == ',') parts.emplace_back();
  return parts;
}

// Accepts one decimal integer with spaces or tabs around it. Nothing else may follow the digits,
// so "3x" fails, as do "+3" and blank text. A failed call may still have changed out ("3x" leaves
// 3), so the result has to be checked first.
bool ParseInt(std::string s, int& out) {
  s.erase(0, s.find_first_not_of(" \t"));
  s.erase(s.find_last_not_of(" \t") + 1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// The tools that earn likes; names are compared exactly, including case.
constexpr std::array<const char*, 26> kLikedTools = {"XiuZhengLianXing",
                                                     "FenCiZhen",
                                                     "GuaDao",
                                                     "DianDongGuaDao",
                                                     "NieZi",
                                                     "RuShuangMianMoTool",
                                                     "ZheXia",
                                                     "ZheXiaBlender",
                                                     "FenBing",
                                                     "BiZiGaoGuang",
                                                     "SaiHong",
                                                     "ShuangYanPi",
                                                     "MeiTong",
                                                     "YanYing",
                                                     "YanXian",
                                                     "JiaJieMao",
                                                     "XiuMei",
                                                     "HuaMei",
                                                     "KouHong",
                                                     "TouFa",
                                                     "TouShi",
                                                     "YanJing",
                                                     "XiangLian",
                                                     "ErHuan",
                                                     "YiFu",
                                                     "MianWen"};

}  // namespace

// Keys are read independently, so one bad field costs only itself. A document that is not an
// object gives the defaults without a warning, and the name serves only to label warnings. A key
// can occur both at the top level and in a group, as "toufa" does, and fills a different field in
// each.
CharacterDesc CharacterDesc::FromJson(const Json& doc, const std::string& name) {
  CharacterDesc d;
  Reader r(doc, name.empty() ? std::string("?") : name);
  r.Read("levels", d.levels);
  r.Read("unlock", d.unlock);
  r.Read("weipanglian", d.fullerFace);
  r.Read("zuiba", d.bareLips);
  r.Read("fenbing", d.powder);
  r.Read("bizigaoguang", d.noseHighlight);
  r.Read("bimaozz", d.nose);
  r.Read("saihong", d.blush);
  r.Read("kouhong", d.lipstick);
  r.Read("kouhongzhang", d.finishedLipstick);
  r.Read("toufa", d.hair);
  r.Read("toushi", d.headwear);
  r.Read("erhuan", d.earrings);
  r.Read("yanjing", d.glasses);
  r.Read("xianglian", d.necklace);
  r.Read("yifu", d.clothes);
  r.Read("mianwen", d.facePattern);
  r.Read("huameiRight", d.browRight);
  r.Read("huameiLeft", d.browLeft);
  r.Read("yanQiuRight", d.eyeballRight);
  r.Read("yanQiuLeft", d.eyeballLeft);
  r.Read("yanBaiRight", d.eyeWhiteRight);
  r.Read("yanBaiLeft", d.eyeWhiteLeft);
  r.Read("yanpiRight", d.halfOpenLidRight);
  r.Read("yanpiLeft", d.halfOpenLidLeft);
  r.Read("biyanRight", d.closedLidRight);
  r.Read("biyanLeft", d.closedLidLeft);
  r.Read("shuangyanpiRight", d.creaseRight);
  r.Read("shuangyanpiLeft", d.creaseLeft);
  r.Read("toufaoriginal", d.ownHair);
  r.Read("yifuoriginal", d.ownClothes);
  r.Read("shenghucha", d.stubble);
  r.Read("qianhucha", d.lightStubble);
  r.Read("paomo", d.foam);
  r.Read("bimao", d.noseHairs);

  Reader jm = r.Sub("jiajiemao");
  jm.Read("shangbanzhengRight", d.falseLashes.upperHalfOpenRight);
  jm.Read("shangbanzhengLeft", d.falseLashes.upperHalfOpenLeft);
  jm.Read("shangzhengRight", d.falseLashes.upperOpenRight);
  jm.Read("shangzhengLeft", d.falseLashes.upperOpenLeft);
  jm.Read("xiaRight", d.falseLashes.lowerRight);
  jm.Read("xiaLeft", d.falseLashes.lowerLeft);

  Reader yy = r.Sub("yanying");
  yy.Read("biyanyingRight", d.eyeShadow.shadowClosedRight);
  yy.Read("biyanyingLeft", d.eyeShadow.shadowClosedLeft);
  yy.Read("banzhengyanyingRight", d.eyeShadow.shadowHalfOpenRight);
  yy.Read("banzhengyanyingLeft", d.eyeShadow.shadowHalfOpenLeft);
  yy.Read("zhengdayanyingRight", d.eyeShadow.shadowOpenRight);
  yy.Read("zhengdayanyingLeft", d.eyeShadow.shadowOpenLeft);

  Reader yx = r.Sub("yanxian");
  yx.Read("banzhengyanxianRight", d.eyeliner.linerHalfOpenRight);
  yx.Read("banzhengyanxianLeft", d.eyeliner.linerHalfOpenLeft);
  yx.Read("zhengdayanxianRight", d.eyeliner.linerOpenRight);
  yx.Read("zhengdayanxianLeft", d.eyeliner.linerOpenLeft);

  Reader mm = r.Sub("mianmo");
  mm.Read("mianmo", d.creamMask.creamMask);
  mm.Read("mianmoType", d.creamMask.creamMaskType);
  mm.Read("doukeng", d.creamMask.acnePits);
  mm.Read("wugou", d.creamMask.grime);

  Reader zs = r.Sub("zhuangshi");
  zs.Read("toufa", d.dressingParts.hair);
  zs.Read("toushi", d.dressingParts.headwear);
  zs.Read("erhuan", d.dressingParts.earrings);
  zs.Read("yanjing", d.dressingParts.glasses);
  zs.Read("xianglian", d.dressingParts.necklace);
  zs.Read("yifu", d.dressingParts.clothes);
  zs.Read("mianwen", d.dressingParts.facePattern);

  Reader mb = r.Sub("mianbu");
  mb.Read("doudou", d.faceParts.pimples);
  mb.Read("zhexia", d.faceParts.concealerPatches);
  mb.Read("zhexiablender", d.faceParts.concealerBlend);

  Reader yb = r.Sub("yanbu");
  yb.Read("shuangyanpi", d.eyeParts.doubleEyelid);
  yb.Read("meitongRight", d.eyeParts.lensRight);
  yb.Read("meitongLeft", d.eyeParts.lensLeft);
  yb.Read("xiumei", d.eyeParts.strayBrowHairs);
  return d;
}

// Rebuilds both tables from scratch, so repeated calls do not accumulate. Plan entries read
// "tool,level" with levels counted from 1: "GuaDao,1", "NieZi,3", "FenBing,1" give three levels,
// the first with GuaDao and FenBing, the second empty, the third with NieZi.
void CharacterDesc::Init() {
  levelList.clear();
  unlockDict.clear();
  const std::vector<std::string> none;
  const auto& plan = levels ? *levels : none;
  // The level count is the highest level number named; an entry without a usable level number
  // rejects the whole plan rather than guessing where its tool belongs.
  std::vector<std::pair<std::string, int>> entries;
  int count = 0;
  for (auto& entry : plan) {
    auto parts = Split(entry);
    int level = 0;
    // A level number past any real plan would size the level list by it.
    if (parts.size() < 2 || !ParseInt(parts[1], level) || level < 1 || level > kMaxLevels) {
      eng::LogWarning("level plan: entry '", entry.substr(0, 80), "' has no level number in 1..",
                      kMaxLevels, "; the plan is rejected");
      // Drops the entries gathered so far as well, leaving no levels; the unlock entries below are
      // still parsed.
      entries.clear();
      count = 0;
      break;
    }
    entries.emplace_back(parts[0], level);
    count = std::max(count, level);
  }
  // Sized only once the highest level is known, since entries need not come in level order. Tools
  // of one level keep their order in the plan.
  levelList.resize(count);
  for (auto& [tool, level] : entries) {
    levelList[level - 1].tools.push_back(tool);
    levelList[level - 1].toolCount++;
  }
  if (!unlock) return;
  // Entries read "tool,index,index". A bad index is skipped alone, unlike a bad level above, and a
  // tool named without indices gets an empty list.
  for (auto& entry : *unlock) {
    auto parts = Split(entry);
    if (parts.empty()) continue;
    std::vector<int> indices;
    for (size_t i = 1; i < parts.size(); ++i) {
      int v = 0;
      if (ParseInt(parts[i], v))
        indices.push_back(v);
      else
        eng::LogWarning("unlock entry '", entry, "': '", parts[i], "' is not an index; skipped");
    }
    // A tool named twice keeps the union of its locked indices.
    auto& list = unlockDict[parts[0]];
    // "KouHong,2,5" followed by "KouHong,5,7" gives 2, 5, 7; a repeat within one entry is dropped
    // too.
    for (int v : indices)
      if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
  }
}

std::vector<std::string> CharacterDesc::GetLevelTools(int levelIndex) const {
  // The index counts from 0, one below the level number in the plan; outside the plan the list is
  // empty.
  if (levelIndex < 0 || levelIndex >= GetLevelCount()) return {};
  return levelList[levelIndex].tools;
}

int CharacterDesc::GetLevelToolCount(int levelIndex) const {
  if (levelIndex < 0 || levelIndex >= GetLevelCount()) return 0;
  return levelList[levelIndex].toolCount;
}

int CharacterDesc::GetToolLikes(const std::string& toolname, std::mt19937& rng) {
  // An unlisted tool returns before the generator is used, so it does not shift the random
  // sequence. The others draw from 500 to 999, both ends included.
  if (std::find(kLikedTools.begin(), kLikedTools.end(), toolname) == kLikedTools.end()) return 0;
  return std::uniform_int_distribution<int>(500, 999)(rng);
}

}  // namespace bb
