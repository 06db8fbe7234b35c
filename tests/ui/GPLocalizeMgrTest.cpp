/*
 * Checks the localisation table parser on literal tables, then the manager's loading and
 * single-instance rule in a small world, then the mapping from locale codes to language names. The
 * parser tests need no world, since ParseTable fills a map the caller passes in.
 */
#include "ui/GPLocalizeMgr.h"

#include <gtest/gtest.h>

#include "engine/World.h"

namespace {

using bb::GPLocalizeMgr;

TEST(Localisation, ColumnFollowsTheSystemLanguage) {
  const std::string table = "Key\tEnglish\tChinese\nID_1\tStart\t开始\n";
  struct Case {
    // Japanese and the empty name match no column, so both expect the English text.
    const char* language;
    const char* expected;
  } cases[] = {{"Chinese", "开始"}, {"English", "Start"}, {"Japanese", "Start"}, {"", "Start"}};
  for (auto& c : cases) {
    std::map<std::string, std::string> out;
    GPLocalizeMgr::ParseTable(table, c.language, out);
    EXPECT_EQ(out["ID_1"], c.expected) << c.language;
  }
}

TEST(Localisation, LineBreaksShortLinesAndMissingCells) {
  // The doubled backslash puts a literal backslash and n in the cell, which the parser turns into
  // a real line break.
  const std::string table =
      "Key\tEnglish\tChinese\r\n"
      "ID_8\tNext character **%\\nkeep going\t下一个 **%\r\n"
      "\n"
      "x\n"
      "ID_9\tOnly English\n";
  std::map<std::string, std::string> out;
  GPLocalizeMgr::ParseTable(table, "English", out);
  EXPECT_EQ(out["ID_8"], "Next character **%\nkeep going");
  EXPECT_EQ(out.count("x"), 0u);  // a one-character line is not an entry
  EXPECT_EQ(out.size(), 2u);
  // Cleared so that no English value can satisfy the Chinese checks.
  out.clear();
  GPLocalizeMgr::ParseTable(table, "Chinese", out);
  EXPECT_EQ(out["ID_8"], "下一个 **%");
  EXPECT_EQ(out["ID_9"], "");
}

TEST(Localisation, ManagerLoadsAtWakeAndTheFirstOneStays) {
  eng::World world;
  // Set before the component is added, because the manager loads during AddComponent.
  GPLocalizeMgr::SetSystemLanguage("Chinese");
  auto* first = world.CreateNode("Loc")->AddComponent<GPLocalizeMgr>();
  first->missingTextString = "?";
  EXPECT_TRUE(first->GetIsReady());
  EXPECT_EQ(GPLocalizeMgr::instance(), first);
  EXPECT_EQ(first->GetLocalizedValue("no such key"), "?");
  eng::Node* second = world.CreateNode("Loc2");
  second->AddComponent<GPLocalizeMgr>();
  // The duplicate's node is gone once a frame has run.
  world.Step(1.0 / 60);
  EXPECT_EQ(world.Find("Loc2"), nullptr);
  EXPECT_EQ(GPLocalizeMgr::instance(), first);
  // The language is static, so it is put back for later tests.
  GPLocalizeMgr::SetSystemLanguage("English");
}

TEST(Localisation, LocaleNames) {
  EXPECT_EQ(GPLocalizeMgr::LanguageNameFromLocale("zh_CN"), "Chinese");
  EXPECT_EQ(GPLocalizeMgr::LanguageNameFromLocale("en-US"), "English");
  EXPECT_EQ(GPLocalizeMgr::LanguageNameFromLocale("xx"), "English");
}

}  // namespace
