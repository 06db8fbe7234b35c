/*
 * Converts lists and records to JSON text and back, and checks which texts are refused. Reading
 * gives an optional, which is empty when the text does not hold the requested kind of value, so
 * callers must test it before use. A record that leaves out keys is still accepted and keeps its
 * defaults for them.
 */
#include "game/common/JsonUtil.h"

#include <gtest/gtest.h>

#include "game/common/Config.h"

namespace {

using bb::JsonUtil;
using Strings = std::vector<std::string>;

TEST(JsonUtil, ListsTravelAsBareArrays) {
  EXPECT_EQ(JsonUtil::toJson(Strings{"a", "b"}), R"(["a","b"])");
  EXPECT_EQ(JsonUtil::toJson(Strings{}), "[]");
  EXPECT_EQ(JsonUtil::fromJson<Strings>(R"(["a","b"])"), (Strings{"a", "b"}));
  EXPECT_EQ(JsonUtil::fromJson<Strings>(" [ ] "), Strings{});
  // Round trip of a list of records.
  std::vector<bb::ChannelConfig> channels{{"1.2.3", "oppo", "https://s.example"}, {}};
  // The second channel was written from an untouched record, so its default version must survive
  // the trip.
  auto back = JsonUtil::fromJson<std::vector<bb::ChannelConfig>>(JsonUtil::toJson(channels));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[0].channelName, "oppo");
  EXPECT_EQ((*back)[1].latestVersion, "1.0.0");
}

TEST(JsonUtil, UnusableTextGivesNone) {
  // The last two texts would become valid JSON if they were pasted into a wrapper such as {"data":
  // ...}, so the list has to be parsed on its own.
  for (std::string text :
       {"null", "", "[\"a\"", "{}", "\"a\"", R"(["a"],"data":["b"])", R"(["a"]} {"data":["b"])"}) {
    EXPECT_FALSE(JsonUtil::fromJson<Strings>(text)) << text;
  }
  // "[]" is a good list but no record, and "{} {}" has text left over after a complete one.
  for (std::string text : {"null", "[]", "3", "{", "{} {}"})
    EXPECT_FALSE(JsonUtil::fromJson<bb::Config>(text)) << text;
  // Deep nesting from a hostile server is refused, not recursed into.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_FALSE(JsonUtil::fromJson<bb::Config>(deep));
  EXPECT_FALSE(
      JsonUtil::fromJson<bb::Config>(R"({"channelConfigs":)" + deep + "}")->channelConfigs.size());
  EXPECT_EQ(JsonUtil::toJson(std::optional<bb::Config>()), "null");
}

TEST(JsonUtil, RecordsKeepDefaultsForMissingKeys) {
  bb::Config c;
  c.showInter = 2;
  c.bannerPos = "top";
  c.channelConfigs.push_back({"1.0.9", "vivo", ""});
  auto back = JsonUtil::fromJson<bb::Config>(JsonUtil::toJson(c));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->showInter, 2);
  EXPECT_EQ(back->bannerPos, "top");
  ASSERT_EQ(back->channelConfigs.size(), 1u);
  EXPECT_EQ(back->channelConfigs[0].channelName, "vivo");

  // A key that is present wins even when it is 0, and 2.9 is cut to 2, not rounded to 3.
  auto partial = JsonUtil::fromJson<bb::Config>(R"({"showReward":0,"interTimeFreq":2.9})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->showReward, 0);
  EXPECT_EQ(partial->interTimeFreq, 2);
  EXPECT_EQ(partial->bannerPos, "bottom");
  EXPECT_EQ(partial->latestVersion, "1.0.6");
}

}  // namespace
