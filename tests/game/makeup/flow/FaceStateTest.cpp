// The face of the character in play: what finishing each tool leaves on it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "game/makeup/flow/FaceState.h"

namespace {

// Every row of the level-state table on a character whose every face part is a bare sprite node
// named after its description field.
TEST(LevelState, EveryToolLeavesTheFaceAsFinishingItDoes) {
  eng::World world;
  eng::Node* root = world.CreateNode("juese_01");
  // Makes a node with a renderer under the character and returns its name, so one expression both
  // builds the layer and fills the description field that refers to it.
  auto layer = [&](const std::string& name, bool shown) {
    eng::Node* n = world.CreateNode(name, root);
    n->AddComponent<eng::SpriteRenderer>();
    n->SetActive(shown);
    return name;
  };
  eng::Json d = eng::Json::object();
  // These fields hold a single layer name and start shown; the next group holds lists, here of one
  // name each, and starts hidden.
  for (auto key : {"weipanglian", "zuiba", "fenbing", "shenghucha", "qianhucha", "yanQiuRight",
                   "yanQiuLeft", "shuangyanpiRight", "shuangyanpiLeft"})
    d[key] = layer(key, true);
  for (auto key : {"bizigaoguang", "yifu", "huameiRight", "huameiLeft", "toufa", "toushi",
                   "kouhongzhang", "mianwen", "yanjing", "saihong", "xianglian", "erhuan"})
    d[key] = eng::Json::array({layer(key, false)});
  // The eye makeup of the open eye, and the half-open eye's kept hidden.
  d["yanxian"] = {{"zhengdayanxianRight", {layer("yxR", false)}},
                  {"zhengdayanxianLeft", {layer("yxL", false)}},
                  {"banzhengyanxianRight", {layer("yxHalfR", false)}},
                  {"banzhengyanxianLeft", {layer("yxHalfL", false)}}};
  d["yanying"] = {{"zhengdayanyingRight", {layer("yyR", false)}},
                  {"zhengdayanyingLeft", {layer("yyL", false)}},
                  {"banzhengyanyingRight", {layer("yyHalfR", false)}}};
  d["jiajiemao"] = {{"shangzhengRight", {layer("jmR", false)}},
                    {"shangzhengLeft", {layer("jmL", false)}},
                    {"xiaRight", {layer("jmLowR", false)}},
                    {"xiaLeft", {layer("jmLowL", false)}},
                    {"shangbanzhengRight", {layer("jmHalfR", false)}}};
  d["mianmo"] = {{"doukeng", {layer("pit", true)}}, {"wugou", {layer("dirt", true)}}};
  // The blender has two candidate layers, both hidden at first; its row in the table expects
  // `blend0` to be shown and `patch` to go.
  d["mianbu"] = {{"doudou", {layer("pimple", true)}},
                 {"zhexia", {layer("patch", true)}},
                 {"zhexiablender", {layer("blend0", false), layer("blend1", false)}}};
  d["yanbu"] = {{"xiumei", {layer("stray", true)}},
                {"meitongRight", {layer("lensR", false)}},
                {"meitongLeft", {layer("lensL", false)}}};
  d["bimao"] = {layer("hair", true)};

  // The description is filled before the layers are pointed at it and their targets are set up.
  // `layers()` gets the address of the description inside `face`, so both live equally long.
  bb::FaceState face;
  face.description() = bb::CharacterDesc::FromJson(d, "juese_01");
  face.layers().SetSource(root, &face.description());
  face.layers().InitTargetLayers();
  face.layers().UpdateTargetLayers();
  // Only the right lens gets a sprite, which gives the last check a distinct object to look for on
  // the right eyeball.
  auto lensSprite = std::make_shared<eng::Sprite>();
  root->Find("lensR")->GetComponent<eng::SpriteRenderer>()->sprite = lensSprite;

  // Each row names a tool and just the layers it is checked on; a layer left out of a row is not
  // compared after that tool.
  struct Row {
    const char* tool;
    std::vector<std::pair<const char*, bool>> after;  // layer → shown
  } rows[] = {
      {"BiZiGaoGuang", {{"bizigaoguang", true}}},
      {"FenCiZhen", {{"pit", true}, {"pimple", true}}},
      {"YiFu", {{"yifu", true}}},
      {"HuaMei", {{"huameiRight", true}, {"huameiLeft", true}}},
      {"TouFa", {{"toufa", true}}},
      {"YanXian", {{"yxR", true}, {"yxL", true}}},
      {"GuaDao", {{"shenghucha", false}}},
      {"DianDongGuaDao", {{"shenghucha", false}}},
      {"TouShi", {{"toushi", true}}},
      {"KouHong", {{"kouhongzhang", true}, {"zuiba", false}}},
      {"MianWen", {{"mianwen", true}}},
      {"RuShuangMianMoTool",
       {{"qianhucha", false}, {"pit", false}, {"dirt", false}, {"pimple", false}}},
      {"YanJing", {{"yanjing", true}}},
      {"SaiHong", {{"saihong", true}}},
      {"NieZi", {{"hair", false}}},
      {"XiuMei", {{"stray", false}}},
      {"JiaJieMao", {{"jmR", true}, {"jmL", true}, {"jmLowR", true}, {"jmLowL", true}}},
      {"XiangLian", {{"xianglian", true}}},
      {"YanYing", {{"yyR", true}, {"yyL", true}}},
      {"XiuZhengLianXing", {{"weipanglian", false}}},
      {"ErHuan", {{"erhuan", true}}},
      {"ShuangYanPi", {{"shuangyanpiRight", true}, {"shuangyanpiLeft", true}}},
      {"FenBing", {{"fenbing", true}}},
      {"ZheXiaBlender", {{"blend0", true}, {"patch", false}}},
  };
  // Each listed layer is first put in the opposite state, so a row cannot pass on what the setup
  // or an earlier row left. For example, GuaDao and DianDongGuaDao both end with `shenghucha`
  // hidden; it is shown again before the second, which must hide it itself. For KouHong,
  // `kouhongzhang` starts hidden and `zuiba` shown, and the call has to swap them.
  for (auto& row : rows) {
    for (auto& [name, shown] : row.after)
      root->Find(name)->SetActive(!shown);
    face.SetLevelState(row.tool);
    for (auto& [name, shown] : row.after)
      EXPECT_EQ(root->Find(name)->activeSelf(), shown) << row.tool << ": " << name;
  }
  // These layers were created hidden and no row touches them, so one found shown here was switched
  // on by a SetLevelState call.
  for (const char* half : {"yxHalfR", "yxHalfL", "yyHalfR", "jmHalfR"})
    EXPECT_FALSE(root->Find(half)->activeSelf()) << half << ": the half-open eye's makeup";
  // MeiTong is checked outside the table because its result is a sprite, not a visibility: the
  // right eyeball must now hold the very object given to `lensR`.
  face.SetLevelState("MeiTong");
  EXPECT_EQ(root->Find("yanQiuRight")->GetComponent<eng::SpriteRenderer>()->sprite, lensSprite);
}

}  // namespace
