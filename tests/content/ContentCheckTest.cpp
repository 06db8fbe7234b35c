// Checks the baked content as the game will read it: the nine characters' templates and
// descriptions, the pictures the screens build names for, the sounds and the text table.
// It reads the JSON documents directly, so it runs before the drawing components exist; the
// one check that needs them (instantiating a template) skips until they are registered.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "game/common/CharacterDesc.h"
#include "game/common/TargetLayer.h"

namespace {

using eng::Json;

const std::vector<std::string> kCharacters = {"juese_01", "juese_02", "juese_03",
                                              "juese_04", "juese_05", "juese_06",
                                              "juese_07", "juese_08", "juese_09"};

// The order a makeover is told in: cleaning and skin, then eyes and brows, then powder, blush
// and lips, then dressing. Every tool template name the level plans may use is listed.
const std::map<std::string, int> kToolPhase = {
    {"NieZi", 0},          {"PaoMo", 0},         {"GuaDao", 0},
    {"DianDongGuaDao", 0}, {"FenCiZhen", 0},     {"RuShuangMianMoTool", 0},
    {"ZheXia", 0},         {"ZheXiaBlender", 0}, {"XiuZhengLianXing", 0},
    {"XiuMei", 1},         {"HuaMei", 1},        {"ShuangYanPi", 1},
    {"JiaJieMao", 1},      {"MeiTong", 1},       {"YanYing", 1},
    {"YanXian", 1},        {"FenBing", 2},       {"BiZiGaoGuang", 2},
    {"SaiHong", 2},        {"KouHong", 2},       {"TouFa", 3},
    {"TouShi", 3},         {"ErHuan", 3},        {"YanJing", 3},
    {"XiangLian", 3},      {"YiFu", 3},          {"MianWen", 3}};

// Description arrays whose layers the paint canvas paints: they must fill their pictures.
const std::vector<std::string> kPaintable = {"fenbing",
                                             "saihong",
                                             "kouhong",
                                             "huameiRight",
                                             "huameiLeft",
                                             "paomo",
                                             "shenghucha",
                                             "bizigaoguang",
                                             "mianmo.mianmo",
                                             "yanying.zhengdayanyingRight",
                                             "yanying.banzhengyanyingLeft",
                                             "yanying.biyanyingRight",
                                             "yanxian.zhengdayanxianRight",
                                             "yanxian.banzhengyanxianLeft"};

// Icon rows the selection panels open: icon name (lower-case tool name) → description array.
const std::vector<std::pair<std::string, std::string>> kIconArrays = {
    {"kouhong", "kouhong"},
    {"saihong", "saihong"},
    {"meitongright", "yanbu.meitongRight"},
    {"huameiright", "huameiRight"},
    {"jiajiemao", "jiajiemao.shangzhengRight"},
    {"yanxian", "yanxian.zhengdayanxianRight"},
    {"yanying", "yanying.zhengdayanyingRight"},
    {"toufa", "toufa"},
    {"toushi", "toushi"},
    {"erhuan", "erhuan"},
    {"yanjing", "yanjing"},
    {"xianglian", "xianglian"},
    {"yifu", "yifu"},
    {"mianwen", "mianwen"}};

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, sep);)
    out.push_back(part);
  return out;
}

const Json* At(const Json& doc, const std::string& dotted) {
  const Json* j = &doc;
  for (auto& key : Split(dotted, '.')) {
    if (!j->is_object() || !j->contains(key)) return nullptr;
    j = &(*j)[key];
  }
  return j;
}

// Every node path a description names, with the key it was found under.
void CollectPaths(const Json& j, const std::string& key,
                  std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_string()) out.push_back({key, j.get<std::string>()});
  if (j.is_array())
    for (auto& e : j)
      CollectPaths(e, key, out);
  if (j.is_object())
    for (auto& [k, v] : j.items())
      if (k != "levels" && k != "unlock") CollectPaths(v, key.empty() ? k : key + "." + k, out);
}

// A node of a template document by path below its root, or nullptr.
const Json* FindNode(const Json& root, const std::string& path) {
  const Json* n = &root;
  for (auto& name : Split(path, '/')) {
    auto kids = n->find("children");
    if (kids == n->end() || !kids->is_array()) return nullptr;
    const Json* next = nullptr;
    for (auto& child : *kids)
      if (child.value("name", "") == name) next = &child;
    if (!next) return nullptr;
    n = next;
  }
  return n;
}

std::string SpriteOf(const Json& node) {
  for (auto& c : node.value("components", Json::array()))
    if (c.value("type", "") == "SpriteRenderer") return c.value("sprite", "");
  return {};
}

void CollectSprites(const Json& node, std::set<std::string>& out) {
  for (auto& c : node.value("components", Json::array()))
    for (auto key : {"sprite", "skeletonData"})
      if (c.contains(key) && c[key].is_string()) out.insert(c[key].get<std::string>());
  for (auto& child : node.value("children", Json::array()))
    CollectSprites(child, out);
}

// A layer's opaque pixels (alpha at least one half) placed on the face's shared canvas: the baker
// cuts each picture to what it draws and centres its node there, 100 pixels to the unit.
struct Coverage {
  int left = 0, top = 0, w = 0, h = 0;
  std::vector<bool> solid;
  bool At(int x, int y) const {
    x -= left, y -= top;
    return x >= 0 && y >= 0 && x < w && y < h && solid[size_t(y) * w + x];
  }
};

// The node's position below the template root, summed along its path.
eng::Vec2 PositionOf(const Json& root, const std::string& path) {
  eng::Vec2 p;
  std::string at;
  for (auto& name : Split(path, '/')) {
    at += (at.empty() ? "" : "/") + name;
    const Json* n = FindNode(root, at);
    if (!n) break;
    auto pos = n->value("transform", Json::object()).value("position", std::vector<float>{0, 0});
    if (pos.size() >= 2) p += eng::Vec2(pos[0], pos[1]);
  }
  return p;
}

// The share of a blemish's pixels that layers drawn above it hide.
double HiddenShare(const Coverage& spot, const std::vector<Coverage>& above) {
  int total = 0, hidden = 0;
  for (int y = 0; y < spot.h; ++y)
    for (int x = 0; x < spot.w; ++x) {
      if (!spot.solid[size_t(y) * spot.w + x]) continue;
      ++total;
      for (auto& c : above)
        if (c.At(spot.left + x, spot.top + y)) {
          ++hidden;
          break;
        }
    }
  return total ? double(hidden) / total : 0;
}

struct Character {
  std::string name;
  std::shared_ptr<const Json> desc, prefab;
};

class ContentCheck : public ::testing::Test {
 protected:
  eng::World world;
  eng::Resources& res() { return world.resources(); }

  Character Load(const std::string& name) {
    Character c{name, res().LoadJson("CharacterDesc/" + name),
                res().LoadJson("CharacterPrefab/" + name)};
    EXPECT_TRUE(c.desc && c.desc->is_object()) << "CharacterDesc/" << name;
    EXPECT_TRUE(c.prefab && c.prefab->is_object()) << "CharacterPrefab/" << name;
    return c;
  }
  // With linesOnly, only the pixels of the warm outline colour count: the drawing's lines,
  // whatever colours fill it.
  std::optional<Coverage> CoverageOf(const Json& prefab, const std::string& path,
                                     bool linesOnly = false) {
    const Json* node = FindNode(prefab, path);
    if (!node) return std::nullopt;
    auto file = res().FindFile(SpriteOf(*node), {".png"});
    if (!file) return std::nullopt;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file->c_str(), &w, &h, &n, 4);
    if (!px) return std::nullopt;
    eng::Vec2 p = PositionOf(prefab, path);
    Coverage c{int(std::lround(1125 / 2.0 + p.x * 100 - w / 2.0)),
               int(std::lround(2000 / 2.0 - p.y * 100 - h / 2.0)), w, h,
               std::vector<bool>(size_t(w) * h)};
    auto outline = [&](size_t i) {
      return std::abs(px[i * 4] - 0x5a) + std::abs(px[i * 4 + 1] - 0x3a) +
                 std::abs(px[i * 4 + 2] - 0x3a) <
             40;
    };
    for (size_t i = 0; i < c.solid.size(); ++i)
      c.solid[i] = px[i * 4 + 3] >= 128 && (!linesOnly || outline(i));
    stbi_image_free(px);
    return c;
  }
  // The share of rows and columns of a picture that hold opaque pixels at their ends.
  bool FillsTexture(const std::string& sprite, std::string& why) {
    auto path = res().FindFile(sprite, {".png"});
    if (!path) {
      why = "missing";
      return false;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path->c_str(), &w, &h, &n, 4);
    if (!px) {
      why = "unreadable";
      return false;
    }
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (px[(y * w + x) * 4 + 3] > 0) {
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    stbi_image_free(px);
    // A paintable picture is cut to what it draws: one pixel of slack for anti-aliasing.
    bool ok = w > 4 && h > 4 && x0 <= 1 && y0 <= 1 && x1 >= w - 2 && y1 >= h - 2;
    if (!ok)
      why = "drawn area does not reach the edges of " + std::to_string(w) + "x" + std::to_string(h);
    return ok;
  }
};

TEST_F(ContentCheck, DescriptionPathsResolveInTheirTemplates) {
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    std::vector<std::pair<std::string, std::string>> paths;
    CollectPaths(*c.desc, "", paths);
    EXPECT_GT(paths.size(), 150u) << name;
    for (auto& [key, path] : paths) {
      const Json* node = FindNode(*c.prefab, path);
      ASSERT_NE(node, nullptr) << name << ": " << key << " -> " << path;
      // Nose hairs are scene nodes; every other entry is a sprite layer.
      if (key != "bimao") {
        EXPECT_FALSE(SpriteOf(*node).empty()) << name << ": " << path;
      }
    }
  }
}

TEST_F(ContentCheck, LevelPlansTellAMakeoverWithKnownTools) {
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc) continue;
    auto levels = c.desc->value("levels", Json::array());
    ASSERT_FALSE(levels.empty()) << name;
    // The level count is read from the last entry alone, so it must be of the highest level,
    // and every level from 1 to that count must have tools.
    int count = std::stoi(Split(levels.back().get<std::string>(), ',').at(1));
    EXPECT_GE(count, name == "juese_01" ? 5 : 4) << name;
    EXPECT_LE(count, 6) << name;
    std::map<int, std::vector<std::string>> byLevel;
    int lastLevel = 1, lastPhase = 0;
    for (auto& e : levels) {
      auto parts = Split(e.get<std::string>(), ',');
      ASSERT_EQ(parts.size(), 2u) << name << ": " << e;
      int level = std::stoi(parts[1]);
      ASSERT_TRUE(kToolPhase.count(parts[0])) << name << ": unknown tool " << parts[0];
      int phase = kToolPhase.at(parts[0]);
      EXPECT_GE(level, lastLevel) << name << ": " << e << " goes back a level";
      EXPECT_GE(phase, lastPhase) << name << ": " << e << " comes too early in the makeover";
      lastLevel = level, lastPhase = phase;
      byLevel[level].push_back(parts[0]);
    }
    EXPECT_EQ(static_cast<int>(byLevel.size()), count) << name;
    EXPECT_EQ(byLevel.rbegin()->first, count) << name;
    // A tool appears once per character: the tools restore their state by name.
    std::set<std::string> seen;
    for (auto& [level, tools] : byLevel)
      for (auto& t : tools)
        EXPECT_TRUE(seen.insert(t).second) << name << ": " << t << " twice";
    // Every tool a plan names has its template: the game passes over a step without one (and
    // logs an error, as for a damaged install), so a player would never meet that tool.
    for (auto& t : seen)
      EXPECT_TRUE(res().Exists("Tool/" + t)) << name << ": no template Tool/" << t;
  }
  int endsWithFinish = 0;
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc) continue;
    std::map<int, std::string> lastOfLevel;
    for (auto& e : c.desc->value("levels", Json::array())) {
      auto parts = Split(e.get<std::string>(), ',');
      lastOfLevel[std::stoi(parts[1])] = parts[0];
    }
    for (auto& [level, tool] : lastOfLevel)
      endsWithFinish += tool == "FenBing" || tool == "KouHong";
  }
  EXPECT_GE(endsWithFinish, 3) << "levels ending with powder or lipstick";
}

TEST_F(ContentCheck, EveryToolTemplateHasATip) {
  // The working point of every tool: the autoplay drags the tool so that it sweeps the part.
  for (auto& [tool, phase] : kToolPhase) {
    auto doc = res().LoadJson("Tool/" + tool);
    ASSERT_TRUE(doc) << "Tool/" << tool;
    EXPECT_TRUE(FindNode(*doc, "Tip")) << "Tool/" << tool << " has no child node \"Tip\"";
  }
}

TEST_F(ContentCheck, UnlockTablesNameVariantsThatExist) {
  static const std::map<std::string, std::string> kArrayOfTool = {
      {"KouHong", "kouhong"},
      {"SaiHong", "saihong"},
      {"MeiTong", "yanbu.meitongRight"},
      {"HuaMei", "huameiRight"},
      {"JiaJieMao", "jiajiemao.shangzhengRight"},
      {"YanXian", "yanxian.zhengdayanxianRight"},
      {"YanYing", "yanying.zhengdayanyingRight"},
      {"TouFa", "toufa"},
      {"TouShi", "toushi"},
      {"ErHuan", "erhuan"},
      {"YanJing", "yanjing"},
      {"XiangLian", "xianglian"},
      {"YiFu", "yifu"},
      {"MianWen", "mianwen"}};
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc) continue;
    auto unlock = c.desc->value("unlock", Json::array());
    EXPECT_FALSE(unlock.empty()) << name << " locks nothing";
    for (auto& e : unlock) {
      auto parts = Split(e.get<std::string>(), ',');
      ASSERT_GE(parts.size(), 2u) << name << ": " << e;
      ASSERT_TRUE(kArrayOfTool.count(parts[0])) << name << ": " << e;
      const Json* arr = At(*c.desc, kArrayOfTool.at(parts[0]));
      ASSERT_TRUE(arr && arr->is_array()) << name << ": " << e;
      for (size_t i = 1; i < parts.size(); ++i) {
        int index = std::stoi(parts[i]);
        // Variant 0 is what a player who cannot watch a video keeps: never locked.
        EXPECT_GT(index, 0) << name << ": " << e;
        EXPECT_LT(index, static_cast<int>(arr->size())) << name << ": " << e;
      }
    }
  }
}

TEST_F(ContentCheck, VariantCountsAndIconsMatch) {
  struct Range {
    std::string array;
    size_t lo, hi;
  };
  const std::vector<Range> kRanges = {{"kouhong", 4, 6},
                                      {"kouhongzhang", 4, 6},
                                      {"saihong", 3, 5},
                                      {"huameiRight", 3, 4},
                                      {"huameiLeft", 3, 4},
                                      {"yanbu.meitongRight", 3, 4},
                                      {"yanbu.meitongLeft", 3, 4},
                                      {"jiajiemao.xiaLeft", 3, 4},
                                      {"yanxian.banzhengyanxianLeft", 3, 4},
                                      {"yanying.biyanyingLeft", 3, 4},
                                      {"toufa", 3, 6},
                                      {"toushi", 3, 6},
                                      {"erhuan", 3, 6},
                                      {"yanjing", 3, 6},
                                      {"xianglian", 3, 6},
                                      {"yifu", 3, 6},
                                      {"mianwen", 3, 6},
                                      {"bizigaoguang", 1, 6}};
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc) continue;
    for (auto& r : kRanges) {
      const Json* arr = At(*c.desc, r.array);
      ASSERT_TRUE(arr && arr->is_array()) << name << ": " << r.array;
      EXPECT_GE(arr->size(), r.lo) << name << ": " << r.array;
      EXPECT_LE(arr->size(), r.hi) << name << ": " << r.array;
    }
    EXPECT_EQ(At(*c.desc, "kouhong")->size(), At(*c.desc, "kouhongzhang")->size()) << name;
    for (auto& [icon, array] : kIconArrays) {
      size_t n = At(*c.desc, array)->size();
      std::string base = "CharacterIcon/" + name + "/" + icon;
      for (size_t i = 0; i < n; ++i)
        EXPECT_TRUE(res().Exists(base + std::to_string(i))) << base << i;
      EXPECT_FALSE(res().Exists(base + std::to_string(n))) << base << n << " has no variant";
    }
  }
}

TEST_F(ContentCheck, PaintableLayersFillTheirPicturesWithACentredPivot) {
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    for (auto& key : kPaintable) {
      const Json* entry = At(*c.desc, key);
      ASSERT_NE(entry, nullptr) << name << ": " << key;
      std::vector<std::string> paths;
      if (entry->is_string()) paths.push_back(entry->get<std::string>());
      for (auto& p : entry->is_array() ? *entry : Json::array())
        paths.push_back(p.get<std::string>());
      for (auto& path : paths) {
        const Json* node = FindNode(*c.prefab, path);
        ASSERT_NE(node, nullptr) << name << ": " << path;
        std::string sprite = SpriteOf(*node), why;
        EXPECT_TRUE(FillsTexture(sprite, why)) << sprite << ": " << why;
        EXPECT_FALSE(res().Exists(sprite + ".sprite")) << sprite << " must keep the centred pivot";
      }
    }
  }
}

TEST_F(ContentCheck, FreshFaceShowsBlemishesAndHidesMakeup) {
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    auto active = [&](const std::string& path) {
      const Json* n = FindNode(*c.prefab, path);
      EXPECT_NE(n, nullptr) << name << ": " << path;
      return n && n->value("active", true);
    };
    // Every variant of makeup and dressing starts hidden; the character's own hair and clothes
    // and the open eye start shown.
    std::vector<std::pair<std::string, std::string>> paths;
    CollectPaths(*c.desc, "", paths);
    std::set<std::string> plan;
    for (auto& e : c.desc->value("levels", Json::array()))
      plan.insert(Split(e.get<std::string>(), ',')[0]);
    for (auto& [key, path] : paths) {
      static const std::set<std::string> kShown = {"zuiba",        "bimaozz",     "toufaoriginal",
                                                   "yifuoriginal", "yanQiuRight", "yanQiuLeft",
                                                   "yanBaiRight",  "yanBaiLeft"};
      static const std::set<std::string> kBlemish = {"weipanglian", "shenghucha",    "qianhucha",
                                                     "bimao",       "mianbu.doudou", "mianmo.wugou",
                                                     "yanbu.xiumei"};
      if (kShown.count(key)) {
        EXPECT_TRUE(active(path)) << name << ": " << path;
      } else if (!kBlemish.count(key)) {
        EXPECT_FALSE(active(path)) << name << ": " << path;
      }
    }
    // Blemishes show exactly where the plan has the tool that treats them.
    auto shownIff = [&](const std::string& path, std::initializer_list<const char*> tools) {
      bool treated = false;
      for (auto t : tools)
        treated = treated || plan.count(t);
      EXPECT_EQ(active(path), treated) << name << ": " << path;
    };
    shownIff(At(*c.desc, "weipanglian")->get<std::string>(), {"XiuZhengLianXing"});
    shownIff(At(*c.desc, "shenghucha")->get<std::string>(), {"GuaDao", "DianDongGuaDao"});
    shownIff(At(*c.desc, "qianhucha")->get<std::string>(), {"RuShuangMianMoTool"});
    for (auto& p : *At(*c.desc, "bimao"))
      shownIff(p.get<std::string>(), {"NieZi"});
    for (auto& p : *At(*c.desc, "yanbu.xiumei"))
      shownIff(p.get<std::string>(), {"XiuMei"});
    for (auto& p : *At(*c.desc, "mianbu.doudou"))
      shownIff(p.get<std::string>(), {"FenCiZhen", "RuShuangMianMoTool"});
    // The plans that leave acne marks clear them with the mask afterwards.
    if (plan.count("FenCiZhen")) {
      EXPECT_TRUE(plan.count("RuShuangMianMoTool")) << name;
    }
  }
}

// The spots a cleaning tool treats sit on bare skin for every face shape and hair style: none
// is tucked under the fringe (where it reads as drawn on the hair), an eye, a brow, the nose or
// the lips.
TEST_F(ContentCheck, BlemishesSitOnBareSkin) {
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    std::vector<Coverage> above;
    for (std::string key : {"toufaoriginal", "yanBaiRight", "yanBaiLeft", "bimaozz", "zuiba"}) {
      auto cover = CoverageOf(*c.prefab, At(*c.desc, key)->get<std::string>());
      ASSERT_TRUE(cover) << name << ": " << key;
      above.push_back(*cover);
    }
    for (std::string brow : {"face/brows/meimaoRight", "face/brows/meimaoLeft"})
      if (auto cover = CoverageOf(*c.prefab, brow)) above.push_back(*cover);
    for (std::string key : {"mianbu.doudou", "mianmo.doukeng", "mianmo.wugou"})
      for (auto& path : *At(*c.desc, key)) {
        auto spot = CoverageOf(*c.prefab, path.get<std::string>());
        ASSERT_TRUE(spot) << name << ": " << path;
        EXPECT_LE(HiddenShare(*spot, above), 0.02) << name << ": " << path << " is partly hidden";
      }
  }
}

// A closed lid covers the open eye (its white and lash line) and little of the skin around it:
// skin drawn over skin shows as a pale or dark oval wherever the face below has another shade
// (powder, blush, dark circles).
TEST_F(ContentCheck, ClosedLidsCoverTheEyeAndLittleSkin) {
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    for (std::string side : {"Right", "Left"}) {
      auto lid = CoverageOf(*c.prefab, At(*c.desc, "biyan" + side)->get<std::string>());
      auto white = CoverageOf(*c.prefab, At(*c.desc, "yanBai" + side)->get<std::string>());
      auto lashes = CoverageOf(*c.prefab, "face/eyes/yanjian" + side);
      ASSERT_TRUE(lid && white && lashes) << name << " " << side;
      EXPECT_GE(HiddenShare(*white, {*lid}), 0.99) << name << " " << side << ": eye white shows";
      EXPECT_GE(HiddenShare(*lashes, {*lid}), 0.99) << name << " " << side << ": lash line shows";
      // The eye's own rectangle, from the white and the lash line together.
      int left = std::min(white->left, lashes->left), top = std::min(white->top, lashes->top);
      int right = std::max(white->left + white->w, lashes->left + lashes->w);
      int bottom = std::max(white->top + white->h, lashes->top + lashes->h);
      int spread = std::max({left - lid->left, top - lid->top, lid->left + lid->w - right,
                             lid->top + lid->h - bottom});
      EXPECT_LE(spread, 12) << name << " " << side << ": the lid spreads over the skin";
    }
  }
}

// Finished powder reads at phone size: a light veil of at least a third opacity on average over
// the face it covers, not a faint tint.
TEST_F(ContentCheck, PowderIsAVisibleVeil) {
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    const Json* node = FindNode(*c.prefab, At(*c.desc, "fenbing")->get<std::string>());
    ASSERT_NE(node, nullptr) << name;
    auto file = res().FindFile(SpriteOf(*node), {".png"});
    ASSERT_TRUE(file) << name;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(file->c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << name;
    double sum = 0;
    int count = 0;
    for (int i = 0; i < w * h; ++i)
      if (px[i * 4 + 3] > 0) sum += px[i * 4 + 3], ++count;
    stbi_image_free(px);
    ASSERT_GT(count, 0) << name;
    EXPECT_GE(sum / count / 255.0, 0.33) << name;
  }
}

TEST_F(ContentCheck, EveryResourceNamedByTheDataExists) {
  std::set<std::string> lowerTools;
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.prefab) continue;
    std::set<std::string> sprites;
    CollectSprites(*c.prefab, sprites);
    for (auto& s : sprites)
      EXPECT_TRUE(res().Exists(s)) << name << ": " << s;
    for (auto n : {"FinishIcon/" + name, "FinishIcon/" + name + "_s", "MianMo/" + name})
      EXPECT_TRUE(res().Exists(n)) << n;
    for (auto& e : c.desc->value("levels", Json::array())) {
      std::string tool = Split(e.get<std::string>(), ',')[0];
      EXPECT_TRUE(res().Exists("ToolIcon/" + tool)) << "ToolIcon/" << tool;
    }
    // The peel-off strip has its handle and its target.
    auto strip = res().LoadJson("MianMo/" + name);
    ASSERT_TRUE(strip);
    EXPECT_NE(FindNode(*strip, "KongZhi"), nullptr) << name;
    std::set<std::string> stripSprites;
    CollectSprites(*strip, stripSprites);
    for (auto& s : stripSprites)
      EXPECT_TRUE(res().Exists(s)) << "MianMo/" << name << ": " << s;
  }
  for (auto& [icon, array] : kIconArrays)
    EXPECT_TRUE(res().Exists("ToolBarIcon/" + icon)) << icon;
  int galleries = 0;
  for (auto& name : kCharacters)
    galleries +=
        res().Exists("Gallery/" + name + "/back") && res().Exists("Gallery/" + name + "/front");
  EXPECT_GE(galleries, 3);
  for (auto s : {"Sound/button",      "Sound/right",
                 "Sound/wrong",       "Sound/win",
                 "Sound/story_win",   "Sound/item_fly",
                 "Sound/finish",      "Music/makeup",
                 "Music/story",       "Fonts/DroidSansFallback",
                 "UI/lock",           "UI/check",
                 "UI/ring",           "UI/ring_back",
                 "UI/dotline",        "UI/panel",
                 "Brush/soft",        "Anim/NieZi",
                 "Anim/DouDou",       "Anim/FenCiZhen_huan",
                 "Anim/ZheXiaBlender"})
    EXPECT_TRUE(res().Exists(s)) << s;
}

TEST_F(ContentCheck, SoundsAreMono16BitAt44100) {
  for (auto s : {"Sound/button", "Sound/Tool/pop", "Music/makeup", "Music/story"}) {
    auto path = res().FindFile(s, {".wav"});
    ASSERT_TRUE(path) << s;
    FILE* f = std::fopen(path->c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char h[44] = {};
    size_t got = std::fread(h, 1, sizeof h, f);
    std::fclose(f);
    ASSERT_EQ(got, sizeof h) << s;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(h), 4), "RIFF") << s;
    EXPECT_EQ(h[22] | h[23] << 8, 1) << s << " channels";
    EXPECT_EQ(h[24] | h[25] << 8 | h[26] << 16, 44100) << s << " rate";
    EXPECT_EQ(h[34] | h[35] << 8, 16) << s << " bits";
  }
}

TEST_F(ContentCheck, TextTableHasEnglishAndChineseForEveryKey) {
  auto text = res().LoadText("MultiLanguage");
  ASSERT_TRUE(text);
  auto lines = Split(*text, '\n');
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Key\tEnglish\tChinese");
  std::set<std::string> keys;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].size() <= 1) continue;
    EXPECT_EQ(lines[i].find('\r'), std::string::npos) << "line " << i;
    auto cols = Split(lines[i], '\t');
    ASSERT_EQ(cols.size(), 3u) << "line " << i << ": " << lines[i];
    EXPECT_TRUE(keys.insert(cols[0]).second) << cols[0] << " twice";
    EXPECT_FALSE(cols[1].empty()) << cols[0];
    EXPECT_FALSE(cols[2].empty()) << cols[0];
    if (cols[0] == "ID_8") {
      EXPECT_NE(cols[1].find("**%"), std::string::npos);
      EXPECT_NE(cols[2].find("**%"), std::string::npos);
    }
  }
  EXPECT_TRUE(keys.count("ID_8"));
}

// Every text of the main scene comes from the text table, apart from those the code fills in
// (numbers, the level caption, the likes) and the title, which is bilingual. Every key the scene
// names (a text's, a dialog question's, a story line's) is in the table.
void CollectTexts(const Json& node, const std::string& parent,
                  std::map<std::string, std::vector<std::string>>& textKeys,
                  std::vector<std::string>& keys) {
  std::string path =
      parent.empty() ? node.value("name", "") : parent + "/" + node.value("name", "");
  bool text = false;
  std::vector<std::string> own;
  for (auto& c : node.value("components", Json::array())) {
    text = text || c.value("type", "") == "Text";
    // A preference component's key names a stored value, not a text.
    bool prefs = c.value("type", "").find("Prefs") != std::string::npos;
    for (const char* field : {"key", "messageKey"})
      if (c.contains(field) && !prefs) keys.push_back(path + ": " + c[field].get<std::string>());
    // Story texts (task, message, win text, dialog lines, hints) are keys where they look like one.
    std::vector<std::string> story;
    for (const char* field : {"msg", "levelFinishMsg", "theHint"})
      if (c.contains(field)) story.push_back(c[field].get<std::string>());
    for (auto& line : c.value("dialogStuffs", Json::array()))
      story.push_back(line.value("dialogMsg", ""));
    for (auto& t : story)
      if (t.rfind("ID_", 0) == 0) keys.push_back(path + ": " + t);
    if (c.value("type", "") == "GPLocalizedText") own.push_back(c.value("key", ""));
  }
  if (text) textKeys[path] = own;
  for (auto& child : node.value("children", Json::array()))
    CollectTexts(child, path, textKeys, keys);
}

TEST_F(ContentCheck, EveryTextOfTheMainSceneHasAKey) {
  auto scene = res().LoadJson("Scenes/Main");
  auto table = res().LoadText("MultiLanguage");
  ASSERT_TRUE(scene && table);
  std::set<std::string> tableKeys;
  for (auto& line : Split(*table, '\n'))
    if (line.size() > 1) tableKeys.insert(Split(line, '\t')[0]);
  std::map<std::string, std::vector<std::string>> textKeys;
  std::vector<std::string> keys;
  for (auto& n : (*scene)["nodes"])
    CollectTexts(n, "", textKeys, keys);
  std::set<std::string> filledByCode = {
      "UICanvas/TitleBar/Item/StepText", "UICanvas/LevelText", "UICanvas/FinishUI/Panel/Likes/Text",
      "UICanvas/FinishUI/Panel/ProgressText", "UICanvas/GalleryUI/Header/PostNum",
      "UICanvas/GalleryUI/Header/LikesNum", "UICanvas/GalleryUI/Grid/Cell/LikeNumText",
      "UICanvas/ConfirmUI/Panel/Message", "UICanvas/HomePage/Logo",
      "UICanvas/HomePage/PortraitLabel",
      // how the viewer's save or share went
      "UICanvas/GalleryUI/Viewer/Panel/Status",
      // the story's lines, task, message and win text
      "UICanvas/Story/Dialog/Msg", "UICanvas/Story/Dialog/Name/Text",
      "UICanvas/Story/GamingUI/MainUI/Task/Text", "UICanvas/Story/GamingUI/WinUI/Panel/Message",
      "UICanvas/Story/Message/Text",
      // the hint line and the skip button's label (with or without a video)
      "UICanvas/Story/GamingUI/HintPanel/Line", "UICanvas/Story/GamingUI/HintPanel/SkipBtn/Label",
      // the packing game's stage count
      "UICanvas/Story/Level8Template/Pack/Progress",
      // the level grid's numbers
      "UICanvas/Story/GridMenu/Grid/Cell/LevelName", "UICanvas/Story/GridLevel/Title",
      // what a grid level asks for now
      "UICanvas/Story/GridLevel/Hint"};
  // the story menu's level numbers
  for (int k = 1; k <= 14; ++k)
    filledByCode.insert("UICanvas/Story/MenuStory/Icon" + std::to_string(k) + "/Number");
  ASSERT_GT(textKeys.size(), filledByCode.size());
  for (auto& [path, own] : textKeys) {
    if (filledByCode.count(path)) continue;
    EXPECT_EQ(own.size(), 1u) << path << " has no text key";
  }
  for (auto& k : keys)
    EXPECT_TRUE(tableKeys.count(k.substr(k.rfind(' ') + 1))) << k << " is not in the text table";
}

// Nodes are addressed by path (references, input scripts, dumps): two siblings of one name
// would leave all but the first unreachable, and an edit meant for one silently hits the other.
void CollectDuplicateSiblings(const Json& node, const std::string& path,
                              std::vector<std::string>& out) {
  std::set<std::string> seen;
  if (!node.contains("children")) return;
  for (auto& c : node["children"]) {
    std::string name = c.value("name", "");
    if (!seen.insert(name).second) out.push_back(path + "/" + name);
    CollectDuplicateSiblings(c, path + "/" + name, out);
  }
}

TEST_F(ContentCheck, SiblingsOfTheMainSceneHaveDistinctNames) {
  auto scene = res().LoadJson("Scenes/Main");
  ASSERT_TRUE(scene);
  Json top;
  top["children"] = (*scene)["nodes"];
  std::vector<std::string> dup;
  CollectDuplicateSiblings(top, "", dup);
  EXPECT_TRUE(dup.empty()) << "duplicate node: " << dup.front();
}

// The tools' animation data: the four animations the tools play, every picture they swap in
// baked, and the acne marker's pricked and squeezed states.
TEST_F(ContentCheck, ToolAnimationsPlayBakedPictures) {
  const std::vector<std::string> kTools = {
      "KouHong",      "NieZi",         "JiaJieMao",        "MeiTong",
      "MeiTongBox",   "XiuMei",        "GuaDao",           "DianDongGuaDao",
      "PaoMo",        "FenCiZhen",     "FenCiZhen_huan",   "RuShuangMianMoTool",
      "ZheXia",       "ZheXiaBlender", "XiuZhengLianXing", "FenBing",
      "SaiHong",      "HuaMei",        "YanXian",          "YanYing",
      "BiZiGaoGuang", "ShuangYanPi",   "JieMaoShua",       "MeiZhuangDan"};
  struct Data {
    std::string name;
    std::vector<std::string> animations;
  };
  std::vector<Data> all = {{"Anim/DouDou", {"idle", "2_baodou1", "3_baodou1"}},
                           {"Anim/bimao", {"idle", "action1"}}};
  for (auto& t : kTools)
    all.push_back({"Anim/" + t, {"open", "idle", "action1", "action2"}});
  for (auto& d : all) {
    auto doc = res().LoadJson(d.name);
    ASSERT_TRUE(doc) << d.name;
    auto data = eng::SkeletonData::Parse(*doc, d.name);
    for (auto& a : d.animations) {
      const eng::Animation* anim = data->FindAnimation(a);
      ASSERT_NE(anim, nullptr) << d.name << " has no " << a;
      EXPECT_GT(anim->duration, 0) << d.name << " " << a;
      for (auto& bone : anim->bones)
        for (auto& key : bone.sprite)
          EXPECT_TRUE(res().Exists(key.value)) << d.name << ": " << key.value;
    }
  }
}

// A tool is aimed by its "Tip" node (an empty child of the template's root): where a tool with a
// paint canvas paints, the canvas's brush offset from the tool's position, must be that point.
TEST_F(ContentCheck, PaintingToolsPaintAtTheirTip) {
  int painting = 0;
  for (auto& [tool, phase] : kToolPhase) {
    auto doc = res().LoadJson("Tool/" + tool);
    if (!doc || !doc->is_object()) continue;
    const Json* canvas = nullptr;
    if (auto comps = doc->find("components"); comps != doc->end() && comps->is_array())
      for (auto& c : *comps)
        if (c.value("type", "") == "PaintCanvas") canvas = &c;
    if (!canvas) continue;
    ++painting;
    const Json* tip = FindNode(*doc, "Tip");
    ASSERT_NE(tip, nullptr) << "Tool/" << tool << " has no Tip";
    Json at = tip->value("transform", Json::object()).value("position", Json::array({0, 0, 0}));
    Json off = canvas->value("brushOffset", Json::array({-1.5, -1.5, 0}));
    EXPECT_NEAR(at[0].get<double>(), off[0].get<double>(), 1e-6) << "Tool/" << tool;
    EXPECT_NEAR(at[1].get<double>(), off[1].get<double>(), 1e-6) << "Tool/" << tool;
  }
  EXPECT_GT(painting, 0);
}

// The peel-off strips load as templates once the physics components exist.
TEST_F(ContentCheck, PeelOffStripsLoadWithHandleAndTarget) {
  auto& reg = eng::ComponentRegistry::Global();
  if (!reg.Find("SpriteRenderer") || !reg.Find("CircleCollider2D") || !reg.Find("BoxCollider2D"))
    GTEST_SKIP() << "the collider components are not registered in this build";
  for (auto& name : kCharacters) {
    auto prefab = res().LoadPrefab("MianMo/" + name);
    ASSERT_TRUE(prefab) << name;
    auto errors = eng::Validate(world, prefab->doc, "MianMo/" + name);
    EXPECT_TRUE(errors.empty()) << name << ": " << (errors.empty() ? "" : errors[0]);
    eng::Node* strip = eng::Instantiate(world, *prefab);
    ASSERT_NE(strip, nullptr) << name;
    ASSERT_NE(strip->Find("KongZhi"), nullptr) << name;
    ASSERT_NE(strip->Find("target"), nullptr) << name;
    // The handle starts below the target: the strip is pulled upwards off the face.
    EXPECT_LT(strip->Find("KongZhi")->position().y, strip->Find("target")->position().y) << name;
    world.Destroy(strip);
    world.Step(1.0 / 60);
  }
}

// Drops the components of types this build does not register (the skeletal animation of the nose
// hairs until its branch lands), so that the rest of the template can still be built and bound.
void StripUnregistered(Json& node, std::set<std::string>& dropped) {
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
    Json kept = Json::array();
    for (auto& c : *comps) {
      std::string type = c.value("type", "");
      if (eng::ComponentRegistry::Global().Find(type))
        kept.push_back(c);
      else
        dropped.insert(type);
    }
    *comps = kept;
  }
  if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
    for (auto& k : *kids)
      StripUnregistered(k, dropped);
}

// The templates as the game uses them: built into live nodes and bound through the description
// by the target layers, every face part must find its sprite layer.
TEST_F(ContentCheck, TargetLayersBindEveryFacePart) {
  if (!eng::ComponentRegistry::Global().Find("SpriteRenderer"))
    GTEST_SKIP() << "SpriteRenderer is not registered in this build";
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    Json doc = *c.prefab;
    std::set<std::string> dropped;
    StripUnregistered(doc, dropped);
    for (auto& type : dropped)
      EXPECT_EQ(type, "SkeletonAnimation") << name << " uses " << type;
    auto errors = eng::Validate(world, doc, "CharacterPrefab/" + name);
    EXPECT_TRUE(errors.empty()) << name << ": " << (errors.empty() ? "" : errors[0]);
    eng::Node* root = eng::Instantiate(world, doc, "CharacterPrefab/" + name);
    ASSERT_NE(root, nullptr) << name;
    bb::CharacterDesc desc = bb::CharacterDesc::FromJson(*c.desc, name);
    desc.Init();
    EXPECT_EQ(desc.GetLevelCount(), std::stoi(Split(c.desc->at("levels").back(), ',')[1]));
    bb::TargetLayer layer;
    layer.SetSource(root, &desc);
    layer.InitTargetLayers();
    layer.UpdateTargetLayers();
    auto bound = [&](const bb::TargetLayer::Layer& l, const char* field) {
      EXPECT_TRUE(l.get() != nullptr) << name << ": " << field << " is not bound";
      if (l.get() && l->sprite) {
        EXPECT_FALSE(l->sprite->placeholder) << name << ": " << field;
      }
    };
#define BOUND(f) bound(layer.f, #f)
    BOUND(fullerFace), BOUND(bareLips), BOUND(creamMask), BOUND(powder), BOUND(noseHighlight);
    BOUND(nose), BOUND(eyeballRight), BOUND(eyeballLeft), BOUND(eyeWhiteRight), BOUND(eyeWhiteLeft);
    BOUND(halfOpenLidRight), BOUND(halfOpenLidLeft), BOUND(closedLidRight), BOUND(closedLidLeft);
    BOUND(creaseRight), BOUND(creaseLeft), BOUND(shadowClosedRight), BOUND(shadowClosedLeft);
    BOUND(shadowHalfOpenRight), BOUND(shadowHalfOpenLeft), BOUND(shadowOpenRight);
    BOUND(shadowOpenLeft), BOUND(linerHalfOpenRight), BOUND(linerHalfOpenLeft);
    BOUND(linerOpenRight), BOUND(linerOpenLeft), BOUND(browRight), BOUND(browLeft);
    BOUND(upperLashHalfOpenRight), BOUND(upperLashHalfOpenLeft), BOUND(upperLashOpenRight);
    BOUND(upperLashOpenLeft), BOUND(lowerLashRight), BOUND(lowerLashLeft), BOUND(hair);
    BOUND(ownHair), BOUND(ownClothes), BOUND(headwear), BOUND(earrings), BOUND(glasses);
    BOUND(necklace), BOUND(clothes), BOUND(facePattern), BOUND(blush), BOUND(lipstick);
    BOUND(finishedLipstick), BOUND(lensRight), BOUND(lensLeft), BOUND(stubble);
    BOUND(lightStubble), BOUND(foam);
#undef BOUND
    struct Array {
      const bb::TargetLayer::Layers& layers;
      const char* field;
      size_t size;
    };
    for (auto& a :
         {Array{layer.acnePits, "doukeng", 3}, Array{layer.grime, "wugou", 3},
          Array{layer.pimples, "doudou", 3}, Array{layer.concealerPatches, "zhexia", 3},
          Array{layer.concealerBlend, "zhexiablender", 1},
          Array{layer.doubleEyelid, "shuangyanpi", 2}, Array{layer.strayBrowHairs, "xiumei", 2}}) {
      EXPECT_EQ(a.layers.size(), a.size) << name << ": " << a.field;
      for (auto& l : a.layers)
        bound(l, a.field);
    }
    ASSERT_EQ(layer.noseHairs.size(), 2u) << name;
    EXPECT_EQ(layer.noseHairs[0]->name(), "bimaoRight");
    EXPECT_EQ(layer.noseHairs[1]->name(), "bimaoLeft");
    // The face is centred near the origin, the Right parts on the screen's right.
    EXPECT_NEAR(layer.nose->node()->position().x, 0.0f, 0.1f) << name;
    EXPECT_LT(std::abs(layer.eyeWhiteRight->node()->position().y), 1.0f) << name;
    EXPECT_GT(layer.eyeWhiteRight->node()->position().x, 0.5f) << name;
    EXPECT_LT(layer.eyeWhiteLeft->node()->position().x, -0.5f) << name;
    world.Destroy(root);
    world.Step(1.0 / 60);
  }
}

// The share of a layer's pixels that lie on `on` and on none of `except`.
double ShareOn(const Coverage& part, const Coverage& on, const std::vector<Coverage>& except = {}) {
  int total = 0, inside = 0;
  for (int y = 0; y < part.h; ++y)
    for (int x = 0; x < part.w; ++x) {
      if (!part.solid[size_t(y) * part.w + x]) continue;
      ++total;
      int cx = part.left + x, cy = part.top + y;
      if (!on.At(cx, cy)) continue;
      bool excluded = false;
      for (auto& e : except)
        excluded = excluded || e.At(cx, cy);
      inside += excluded ? 0 : 1;
    }
  return total ? double(inside) / total : 0;
}

// False lashes grow out of the lid's edge: on the half-open eye they rise over the lowered lid
// instead of hanging over the part of the eyeball that still shows, and on the open eye even the
// longest variant stays clear of every brow the character can wear.
TEST_F(ContentCheck, FalseLashesStayOffTheEyeballAndClearOfTheBrows) {
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    for (std::string side : {"Right", "Left"}) {
      auto white = CoverageOf(*c.prefab, At(*c.desc, "yanBai" + side)->get<std::string>());
      auto lid = CoverageOf(*c.prefab, At(*c.desc, "yanpi" + side)->get<std::string>());
      ASSERT_TRUE(white && lid) << name << " " << side;
      std::vector<Coverage> brows;
      if (auto own = CoverageOf(*c.prefab, "face/brows/meimao" + side)) brows.push_back(*own);
      for (auto& path : *At(*c.desc, "huamei" + side))
        if (auto drawn = CoverageOf(*c.prefab, path.get<std::string>())) brows.push_back(*drawn);
      ASSERT_FALSE(brows.empty()) << name << " " << side;
      auto& half = *At(*c.desc, "jiajiemao.shangbanzheng" + side);
      auto& open = *At(*c.desc, "jiajiemao.shangzheng" + side);
      ASSERT_EQ(half.size(), open.size()) << name;
      for (size_t i = 0; i < open.size(); ++i) {
        auto halfLashes = CoverageOf(*c.prefab, half[i].get<std::string>());
        auto openLashes = CoverageOf(*c.prefab, open[i].get<std::string>());
        ASSERT_TRUE(halfLashes && openLashes) << name << " " << side << " " << i;
        EXPECT_LE(ShareOn(*halfLashes, *white, {*lid}), 0.02)
            << name << " " << side << " variant " << i << ": half-open lashes hang over the eye";
        EXPECT_LE(HiddenShare(*openLashes, brows), 0.0)
            << name << " " << side << " variant " << i << ": open-eye lashes reach the brows";
        EXPECT_LE(HiddenShare(*halfLashes, brows), 0.0) << name << " " << side << " " << i;
      }
    }
  }
}

// The level starts zoomed out to 0.7 with the bottom bar hidden: the torso and every top reach
// past the screen's lower edge (10 units below the centre) even then.
TEST_F(ContentCheck, TorsoAndClothesReachBelowTheZoomedOutScreen) {
  const double kZoomedOutBottom = -10.0 / 0.7;
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    std::vector<std::string> paths = {"body/shenti"};
    if (const Json* own = At(*c.desc, "yifuoriginal")) paths.push_back(own->get<std::string>());
    if (const Json* tops = At(*c.desc, "yifu"))
      for (auto& p : *tops)
        paths.push_back(p.get<std::string>());
    auto body = CoverageOf(*c.prefab, paths[0]);
    ASSERT_TRUE(body) << name;
    for (auto& path : paths) {
      auto cover = CoverageOf(*c.prefab, path);
      ASSERT_TRUE(cover) << name << ": " << path;
      double bottom = (1000.0 - (cover->top + cover->h)) / 100.0;
      EXPECT_LT(bottom, kZoomedOutBottom) << name << ": " << path << " ends on screen";
      if (path == paths[0]) continue;
      // Below the shoulders every top covers the torso: no skin shows beside it.
      Coverage lower = *body;
      for (int y = 0; y < lower.h; ++y)
        for (int x = 0; x < lower.w; ++x)
          if (lower.top + y < 1660) lower.solid[size_t(y) * lower.w + x] = false;
      EXPECT_GE(HiddenShare(lower, {*cover}), 0.999) << name << ": the torso shows beside " << path;
    }
  }
}

// How much two layers' drawings overlap on the face's canvas (intersection over union of their
// pixels): the same drawing scores 1.
double SameShape(const Coverage& a, const Coverage& b) {
  int both = 0, either = 0;
  int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
  int right = std::max(a.left + a.w, b.left + b.w), bottom = std::max(a.top + a.h, b.top + b.h);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      bool inA = a.At(x, y), inB = b.At(x, y);
      both += inA && inB;
      either += inA || inB;
    }
  return either ? double(both) / either : 1;
}

bool PlanHas(const Json& desc, const std::string& tool) {
  for (auto& entry : desc.value("levels", Json::array()))
    if (Split(entry.get<std::string>(), ',')[0] == tool) return true;
  return false;
}

// Each character has her own looks: her face outline, nose and mouth are not all shared with the
// others (at least three outlines, noses and mouths among the nine), and no two of them wear the
// same hair or top, neither before the makeover nor in the finished look (the dressing step's
// first variant where the plan dresses her, else her own).
TEST_F(ContentCheck, EveryCharacterHasHerOwnFaceHairAndTop) {
  struct Looks {
    std::string name;
    std::map<std::string, Coverage> parts;
  };
  std::vector<Looks> all;
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    Looks looks{name, {}};
    auto add = [&](const std::string& kind, const std::string& path) {
      // Compared by their lines: the same drawing in other colours is the same look.
      auto cover = CoverageOf(*c.prefab, path, true);
      ASSERT_TRUE(cover) << name << ": " << path;
      looks.parts.emplace(kind, *cover);
    };
    std::string ownHair = At(*c.desc, "toufaoriginal")->get<std::string>();
    std::string ownTop = At(*c.desc, "yifuoriginal")->get<std::string>();
    add("face", "face/lian");
    add("nose", At(*c.desc, "bimaozz")->get<std::string>());
    add("mouth", At(*c.desc, "zuiba")->get<std::string>());
    add("own hair", ownHair);
    add("own hair back", ownHair + "/back");
    add("own top", ownTop);
    std::string hair =
        PlanHas(*c.desc, "TouFa") ? At(*c.desc, "toufa")->at(0).get<std::string>() : ownHair;
    add("finished hair", hair);
    add("finished hair back", hair + "/back");
    add("finished top",
        PlanHas(*c.desc, "YiFu") ? At(*c.desc, "yifu")->at(0).get<std::string>() : ownTop);
    all.push_back(std::move(looks));
  }
  ASSERT_EQ(all.size(), kCharacters.size());
  const double kSame = 0.97;
  // Hair is the same when both its front and its back are.
  auto same = [&](const Looks& a, const Looks& b, const std::string& kind) {
    bool s = SameShape(a.parts.at(kind), b.parts.at(kind)) >= kSame;
    if (kind.find("hair") != std::string::npos)
      s = s && SameShape(a.parts.at(kind + " back"), b.parts.at(kind + " back")) >= kSame;
    return s;
  };
  for (std::string kind : {"own hair", "own top", "finished hair", "finished top"})
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j)
        EXPECT_FALSE(same(all[i], all[j], kind))
            << all[i].name << " and " << all[j].name << " wear the same " << kind;
  for (std::string kind : {"face", "nose", "mouth"}) {
    std::vector<const Looks*> distinct;
    for (auto& looks : all)
      if (std::none_of(distinct.begin(), distinct.end(),
                       [&](const Looks* d) { return same(*d, looks, kind); }))
        distinct.push_back(&looks);
    EXPECT_GE(distinct.size(), 3u) << "kinds of " << kind << " among the nine";
  }
}

// The photo of a finished look (taken with the view zoomed out to 0.7) is framed on the face and
// shoulders: the whole face and the hair on top of it are in the picture, the face fills about
// half of its height, and the shoulders show below the chin.
TEST_F(ContentCheck, ThePhotoFramesTheFaceAndShoulders) {
  auto scene = res().LoadJson("Scenes/Main");
  ASSERT_TRUE(scene);
  std::optional<Json> capture;
  for (auto& node : (*scene)["nodes"])
    for (auto& comp : node.value("components", Json::array()))
      if (comp.value("type", "") == "CaptureStillImage") capture = comp;
  ASSERT_TRUE(capture);
  const double size = capture->value("frameSize", 7.5), aspect = 1.2155173;
  auto centre = capture->value("frameCentre", std::vector<double>{0, 1.4, 0});
  const double top = centre[1] + size, bottom = centre[1] - size;
  const double halfWidth = size * aspect, kZoom = 0.7;
  auto world = [&](const Coverage& c) {  // the layer's box in world units at the zoom
    struct {
      double left, right, top, bottom;
    } b{(c.left - 562.5) / 100 * kZoom, (c.left + c.w - 562.5) / 100 * kZoom,
        (1000.0 - c.top) / 100 * kZoom, (1000.0 - c.top - c.h) / 100 * kZoom};
    return b;
  };
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    auto face = CoverageOf(*c.prefab, "face/lian");
    auto hair = CoverageOf(*c.prefab, At(*c.desc, "toufaoriginal")->get<std::string>());
    auto neck = CoverageOf(*c.prefab, "body/shenti");
    ASSERT_TRUE(face && hair && neck) << name;
    auto f = world(*face), h = world(*hair), n = world(*neck);
    EXPECT_LE(h.top, top) << name << ": the hair is cut off";
    EXPECT_GE(f.bottom, bottom) << name << ": the chin is cut off";
    EXPECT_GE(f.left, centre[0] - halfWidth) << name;
    EXPECT_LE(f.right, centre[0] + halfWidth) << name;
    EXPECT_GE((f.top - f.bottom) / (2 * size), 0.45) << name << ": the face is small in the photo";
    // The neck's top is under the chin; the shoulders start about 1.8 units (at zoom 1) below it.
    EXPECT_LT(bottom, n.top - 1.8 * kZoom) << name << ": no shoulders in the photo";
  }
}

// The spots the tools work on lie on the character's own face outline, whatever its shape.
TEST_F(ContentCheck, SkinSpotsLieOnTheFaceOutline) {
  for (auto& name : kCharacters) {
    Character c = Load(name);
    if (!c.desc || !c.prefab) continue;
    auto face = CoverageOf(*c.prefab, "face/lian");
    ASSERT_TRUE(face) << name;
    for (std::string key : {"mianbu.doudou", "mianmo.doukeng", "mianmo.wugou", "mianbu.zhexia"})
      for (auto& path : *At(*c.desc, key)) {
        auto spot = CoverageOf(*c.prefab, path.get<std::string>());
        ASSERT_TRUE(spot) << name << ": " << path;
        EXPECT_GE(ShareOn(*spot, *face), 0.98) << name << ": " << path << " is off the face";
      }
  }
}

}  // namespace
