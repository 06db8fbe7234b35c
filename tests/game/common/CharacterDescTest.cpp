/*
 * Checks how a character's JSON document becomes a record and how Init turns its raw string lists
 * into a level plan and an unlock table. FromJson only reads the fields; the levels and unlocks
 * can be asked for after Init has run. The cases cover well-formed plans, plans that must be
 * refused whole, numbers beyond int, nested records with absent or mistyped keys, and the random
 * like counts of the tools.
 */
#include "game/common/CharacterDesc.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/scene/World.h"

namespace {

using bb::CharacterDesc;
using eng::Json;

// Builds a document holding only the two lists under test and runs both steps, FromJson and then
// Init. Without an unlock argument the key is left out altogether, which is a different input from
// an empty list.
CharacterDesc Planned(std::vector<std::string> levels,
                      std::optional<std::vector<std::string>> unlock = {}) {
  Json doc = Json::object();
  doc["levels"] = levels;
  if (unlock) doc["unlock"] = *unlock;
  CharacterDesc d = CharacterDesc::FromJson(doc, "test");
  d.Init();
  return d;
}

// Each entry is "tool,level" with levels counted from 1, while GetLevelTools counts from 0: "A,1",
// "B,2", "C,1" gives A and C at index 0 and B at index 1. Fields after the number are ignored.
TEST(CharacterDesc, LevelPlanFollowsDocumentOrder) {
  struct Case {
    std::vector<std::string> levels;
    std::vector<std::vector<std::string>> expected;  // tools of each level
  } cases[] = {
      {{"NieZi,1", "XiuMei,1", "HuaMei,2", "KouHong,2"},
       {{"NieZi", "XiuMei"}, {"HuaMei", "KouHong"}}},
      {{"A,1", "B,2", "C,1"}, {{"A", "C"}, {"B"}}},
      {{"A,1,ignored,parts"}, {{"A"}}},
      {{"A,2", "B,1"}, {{"B"}, {"A"}}},  // the highest level need not come last
      {{}, {}},
  };
  for (auto& c : cases) {
    CharacterDesc d = Planned(c.levels);
    // A wrong count ends the test here, since the loop below asks for each expected level by
    // index.
    ASSERT_EQ(d.GetLevelCount(), static_cast<int>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(d.GetLevelTools(static_cast<int>(i)), c.expected[i]);
      EXPECT_EQ(d.GetLevelToolCount(static_cast<int>(i)), static_cast<int>(c.expected[i].size()));
    }
  }
}

// One bad entry voids the whole plan: "A,1" followed by "B" gives no levels, not one. Level
// numbers must lie within 1 to 100.
TEST(CharacterDesc, MalformedPlanGivesNoLevels) {
  for (auto levels : std::vector<std::vector<std::string>>{{"A,1", "B"},  // no level number
                                                           {"A,x"},
                                                           {"A,0"},
                                                           // found by fuzzing: the level list
                                                           // was sized by the number (8 GB)
                                                           {"A,1", "0,2147483647"},
                                                           {"A,101"}}) {
    EXPECT_EQ(Planned(levels).GetLevelCount(), 0) << levels.back();
  }
  // An index past the last level gives an empty list.
  EXPECT_TRUE(Planned({"A,1"}).GetLevelTools(5).empty());
  EXPECT_EQ(Planned({"A,100"}).GetLevelCount(), 100);
}

// Numbers of any size in a document are read within int.
TEST(CharacterDesc, HugeNumbersAreClamped) {
  // Out-of-range values stop at the nearest int limit, and fractions are cut off, so 7.9 reads as
  // 7.
  for (auto [text, expected] : std::vector<std::pair<const char*, int>>{
           {"1e300", INT_MAX}, {"-1e300", INT_MIN}, {"99999999999", INT_MAX}, {"7.9", 7}}) {
    Json doc = Json::parse(std::string(R"({"mianmo":{"mianmoType":)") + text + "}}");
    EXPECT_EQ(CharacterDesc::FromJson(doc).creamMask.creamMaskType, expected) << text;
  }
}

// An unlock entry is a tool name followed by one or more numbers, kept in their written order.
TEST(CharacterDesc, UnlockTable) {
  CharacterDesc d = Planned({"KouHong,1"}, std::vector<std::string>{"KouHong,2,3", "SaiHong,1"});
  EXPECT_EQ(d.unlockDict.at("KouHong"), (std::vector<int>{2, 3}));
  EXPECT_EQ(d.unlockDict.at("SaiHong"), (std::vector<int>{1}));
  EXPECT_TRUE(Planned({"KouHong,1"}).unlockDict.empty());
  // Init again starts from scratch.
  d.unlock.reset();
  d.Init();
  EXPECT_TRUE(d.unlockDict.empty());
  // Still 1 and not 2: the second Init rebuilt the plan instead of adding to it.
  EXPECT_EQ(d.GetLevelCount(), 1);
}

TEST(CharacterDesc, ReadsNestedRecordsAndKeepsAbsentArraysAbsent) {
  Json doc = Json::parse(R"({
    "zuiba": "Face/zuiba", "kouhong": ["Face/kh0", "Face/kh1"],
    "mianmo": {"mianmo": "Face/mask", "doukeng": ["Face/pit0"]},
    "yanbu": {"meitongRight": ["Eyes/R/lens0"]},
    "bimao": 7
  })");
  CharacterDesc d = CharacterDesc::FromJson(doc, "test");
  EXPECT_EQ(d.bareLips, "Face/zuiba");
  // The optional must hold a value before it is dereferenced on the next line.
  ASSERT_TRUE(d.lipstick);
  EXPECT_EQ(d.lipstick->at(1), "Face/kh1");
  EXPECT_EQ(d.creamMask.creamMask, "Face/mask");
  ASSERT_TRUE(d.creamMask.acnePits);
  EXPECT_FALSE(d.creamMask.grime);
  EXPECT_FALSE(d.eyeParts.strayBrowHairs);
  EXPECT_FALSE(d.noseHairs);  // wrong type: skipped
  EXPECT_TRUE(d.powder.empty());
}

// Likes are drawn at random, so many draws check that both bounds, 500 and 999, hold. An unknown
// tool gets 0.
TEST(CharacterDesc, ToolLikes) {
  eng::World world;
  for (int i = 0; i < 200; ++i) {
    int likes = CharacterDesc::GetToolLikes("FenBing", world.random());
    EXPECT_GE(likes, 500);
    EXPECT_LE(likes, 999);
  }
  EXPECT_EQ(CharacterDesc::GetToolLikes("NotATool", world.random()), 0);
}

}  // namespace
