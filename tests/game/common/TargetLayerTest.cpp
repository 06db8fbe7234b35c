/*
 * Checks how a character description in JSON, a tree of sprite nodes and the stored variant
 * numbers together decide which renderer each layer handle points to. The fixture builds the nodes
 * first, then binds the description, which has to happen in that order for the paths to be found.
 * Tests that change a stored number afterwards call UpdateTargetLayers again and look at the
 * handles. The remaining tests cover paths without a node, an explicit reset and the destruction
 * of the character.
 */
#include "game/common/TargetLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/Prefs.h"
#include "engine/scene/World.h"

namespace {

using bb::CharacterDesc;
using bb::TargetLayer;
using eng::Json;
using eng::Node;
using eng::SpriteRenderer;

// A tiny character: a root named after the character with sprite layers at the given paths.
class TargetLayerTest : public ::testing::Test {
 protected:
  // Walks the path from the root, reusing parents that exist and creating the others as bare
  // nodes. For "Eyes/R/lens0" it finds or makes Eyes and R, then creates lens0 with a sprite. The
  // last node is created without looking for an existing one, so each full path should be asked
  // for once.
  Node* Layer(const std::string& path, bool sprite = true) {
    Node* parent = root;
    std::string rest = path;
    // The step expression runs after the body and still uses the slash found by the condition, so
    // both cut the text at the same place.
    for (size_t slash; (slash = rest.find('/')) != std::string::npos;
         rest = rest.substr(slash + 1)) {
      std::string part = rest.substr(0, slash);
      Node* next = parent->FindChild(part);
      parent = next ? next : world.CreateNode(part, parent);
    }
    Node* n = world.CreateNode(rest, parent);
    if (sprite) n->AddComponent<SpriteRenderer>();
    return n;
  }
  // The path must name an existing node, because the result of Find is used without a check.
  SpriteRenderer* At(const std::string& path) {
    return root->Find(path)->GetComponent<SpriteRenderer>();
  }
  // Fills the description before handing over its address, then does the first update. After a
  // preference change a test needs just UpdateTargetLayers, not another Bind.
  void Bind(const char* json) {
    // The name matches the root node and is also the prefix of the preference keys the tests
    // write.
    desc = CharacterDesc::FromJson(Json::parse(json), "juese_01");
    layers.SetSource(root, &desc);
    layers.InitTargetLayers();
    layers.UpdateTargetLayers();
  }

  eng::World world;
  // Declared after the world because its initializer uses it; reordering these members would break
  // that.
  Node* root = world.CreateNode("juese_01");
  CharacterDesc desc;
  TargetLayer layers;
};

// No variant number is stored here, so the array layers are expected at index 0.
TEST_F(TargetLayerTest, BindsPlainLayersArraysAndVariantZero) {
  for (auto p : {"Face/zuiba", "Face/kh0", "Face/kh1", "Face/khz0", "Face/khz1", "Face/dou0",
                 "Face/dou1", "Eyes/R/lens0"})
    Layer(p);
  // Made without a sprite: nose hairs are bound as nodes, which is why they are compared with Find
  // and not with At.
  Layer("Nose/hair0", false);
  Bind(R"({"zuiba": "Face/zuiba", "kouhong": ["Face/kh0", "Face/kh1"],
           "kouhongzhang": ["Face/khz0", "Face/khz1"], "bimao": ["Nose/hair0", "Nose/missing"],
           "mianbu": {"doudou": ["Face/dou0", "Face/nothing", "Face/dou1"]},
           "yanbu": {"meitongRight": ["Eyes/R/lens0"]}, "fenbing": "Face/none"})");
  EXPECT_EQ(layers.bareLips.get(), At("Face/zuiba"));
  EXPECT_EQ(layers.lipstick.get(), At("Face/kh0"));
  EXPECT_EQ(layers.finishedLipstick.get(), At("Face/khz0"));
  EXPECT_EQ(layers.lensRight.get(), At("Eyes/R/lens0"));
  EXPECT_FALSE(layers.powder);  // a path that names no node
  // A path without a node keeps its slot as an empty entry. Of the three paths the middle one is
  // missing, so the size stays 3 and dou1 is still at index 2 and does not move up to 1.
  ASSERT_EQ(layers.pimples.size(), 3u);
  EXPECT_FALSE(layers.pimples[1]);
  EXPECT_EQ(layers.pimples[2].get(), At("Face/dou1"));
  ASSERT_EQ(layers.noseHairs.size(), 2u);
  EXPECT_EQ(layers.noseHairs[0].get(), root->Find("Nose/hair0"));
  EXPECT_FALSE(layers.noseHairs[1]);
  // Absent optional arrays stay empty; wugou absent still binds doudou above.
  EXPECT_TRUE(layers.grime.empty());
  EXPECT_TRUE(layers.strayBrowHairs.empty());
}

// The two arrays share the one "_kouhong_" number, so the lipstick and its finished look must move
// together.
TEST_F(TargetLayerTest, StoredVariantRebindsBothLipstickLayers) {
  for (auto p : {"kh0", "kh1", "kh2", "khz0", "khz1", "khz2"})
    Layer(p);
  Bind(R"({"kouhong": ["kh0", "kh1", "kh2"], "kouhongzhang": ["khz0", "khz1", "khz2"]})");
  world.prefs().SetInt("juese_01_kouhong_", 2);
  layers.UpdateTargetLayers();
  EXPECT_EQ(layers.lipstick.get(), At("kh2"));
  EXPECT_EQ(layers.finishedLipstick.get(), At("khz2"));
  // The array has indexes 0 to 2, so 9 selects kh0 and is not clamped to kh2.
  world.prefs().SetInt("juese_01_kouhong_", 9);  // outside the array: the first variant
  layers.UpdateTargetLayers();
  EXPECT_EQ(layers.lipstick.get(), At("kh0"));
}

// Every variant layer is picked from its own description array by its own part's stored index:
// with only one part's index at 1, exactly that part's layers move to their second variant.
TEST_F(TargetLayerTest, EveryVariantLayerFollowsItsOwnPart) {
  struct Row {
    const char* array;  // JSON pointer into the description
    const char* suffix;
    // A pointer to member lets one loop read a different handle for each row, through
    // layers.*r.field.
    TargetLayer::Layer TargetLayer::*field;
  } rows[] = {
      {"/jiajiemao/shangbanzhengRight", "_jiajiemao_", &TargetLayer::upperLashHalfOpenRight},
      {"/jiajiemao/shangbanzhengLeft", "_jiajiemao_", &TargetLayer::upperLashHalfOpenLeft},
      {"/jiajiemao/shangzhengRight", "_jiajiemao_", &TargetLayer::upperLashOpenRight},
      {"/jiajiemao/shangzhengLeft", "_jiajiemao_", &TargetLayer::upperLashOpenLeft},
      {"/jiajiemao/xiaRight", "_jiajiemao_", &TargetLayer::lowerLashRight},
      {"/jiajiemao/xiaLeft", "_jiajiemao_", &TargetLayer::lowerLashLeft},
      {"/yanying/biyanyingRight", "_yanying_", &TargetLayer::shadowClosedRight},
      {"/yanying/biyanyingLeft", "_yanying_", &TargetLayer::shadowClosedLeft},
      {"/yanying/banzhengyanyingRight", "_yanying_", &TargetLayer::shadowHalfOpenRight},
      {"/yanying/banzhengyanyingLeft", "_yanying_", &TargetLayer::shadowHalfOpenLeft},
      {"/yanying/zhengdayanyingRight", "_yanying_", &TargetLayer::shadowOpenRight},
      {"/yanying/zhengdayanyingLeft", "_yanying_", &TargetLayer::shadowOpenLeft},
      {"/yanxian/banzhengyanxianRight", "_yanxian_", &TargetLayer::linerHalfOpenRight},
      {"/yanxian/banzhengyanxianLeft", "_yanxian_", &TargetLayer::linerHalfOpenLeft},
      {"/yanxian/zhengdayanxianRight", "_yanxian_", &TargetLayer::linerOpenRight},
      {"/yanxian/zhengdayanxianLeft", "_yanxian_", &TargetLayer::linerOpenLeft},
      {"/bizigaoguang", "_bizigaoguang_", &TargetLayer::noseHighlight},
      {"/saihong", "_saihong_", &TargetLayer::blush},
      {"/kouhong", "_kouhong_", &TargetLayer::lipstick},
      {"/kouhongzhang", "_kouhong_", &TargetLayer::finishedLipstick},
      {"/huameiRight", "_huameiRight_", &TargetLayer::browRight},
      {"/huameiLeft", "_huameiLeft_", &TargetLayer::browLeft},
      {"/yanbu/meitongRight", "_meitongRight_", &TargetLayer::lensRight},
      {"/yanbu/meitongLeft", "_meitongLeft_", &TargetLayer::lensLeft},
      {"/toufa", "_toufa_", &TargetLayer::hair},
      {"/toushi", "_toushi_", &TargetLayer::headwear},
      {"/erhuan", "_erhuan_", &TargetLayer::earrings},
      {"/yanjing", "_yanjing_", &TargetLayer::glasses},
      {"/xianglian", "_xianglian_", &TargetLayer::necklace},
      {"/yifu", "_yifu_", &TargetLayer::clothes},
      {"/mianwen", "_mianwen_", &TargetLayer::facePattern},
  };
  // Two variants per array, on nodes named after the array: "jiajiemao.xiaRight0", "...1".
  auto name = [](const Row& r, int i) {
    // Skips the leading slash of the pointer and turns the others into dots, because Layer would
    // take a slash as a parent node. The variants thus become direct children of the root.
    std::string n = std::string(r.array + 1) + std::to_string(i);
    std::replace(n.begin(), n.end(), '/', '.');
    return n;
  };
  Json d = Json::object();
  for (auto& r : rows) {
    for (int i = 0; i < 2; ++i)
      Layer(name(r, i));
    // Writing through a JSON pointer creates the objects on the way, so rows such as
    // "/yanbu/meitongRight" and "/yanbu/meitongLeft" end up in one "yanbu" object.
    d[Json::json_pointer(r.array)] = {name(r, 0), name(r, 1)};
  }
  Bind(d.dump().c_str());
  for (auto& chosen : rows) {
    // Clears the number set for the previous row, so that a single part is at 1 in each round.
    world.prefs().DeleteAll();
    world.prefs().SetInt(std::string("juese_01") + chosen.suffix, 1);
    layers.UpdateTargetLayers();
    for (auto& r : rows) {
      // Compares the suffix and not the row, as several rows can share a part. With "_yanxian_"
      // chosen, the four liner layers move to variant 1 and the other rows stay at 0.
      bool moved = std::string(r.suffix) == chosen.suffix;
      EXPECT_EQ((layers.*r.field).get(), At(name(r, moved ? 1 : 0)))
          << r.array << " with " << chosen.suffix << " at 1";
    }
  }
}

TEST_F(TargetLayerTest, ResetEmptiesEverything) {
  Layer("a");
  Bind(R"({"zuiba": "a", "saihong": ["a"], "mianbu": {"zhexia": ["a"]}})");
  // Checks that the handles are filled first; otherwise the checks after the reset would pass even
  // if the reset did nothing.
  ASSERT_TRUE(layers.bareLips && layers.blush && !layers.concealerPatches.empty());
  layers.ResetAllLayer();
  EXPECT_FALSE(layers.bareLips);
  EXPECT_FALSE(layers.blush);
  EXPECT_TRUE(layers.concealerPatches.empty());
}

// Neither a reset nor an update is called after the destruction, so the handle itself has to read
// as empty once its renderer is gone.
TEST_F(TargetLayerTest, DestroyedCharacterLeavesStaleBindingsEmpty) {
  Layer("a");
  Bind(R"({"zuiba": "a"})");
  world.Destroy(root);
  world.Step(1.0 / 60);
  EXPECT_FALSE(layers.bareLips);
}

}  // namespace
