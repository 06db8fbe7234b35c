/*
 * Checks the path from a tab-separated table to what the player sees: one language column is
 * parsed into a map of keys, the manager loads it on waking, and labels, pictures and formatted
 * captions take their content from there. Parsing and language names are tested through static
 * calls without a world, the rest on real nodes. The system language is shared by the whole
 * process and has to be set before the manager is created; tests that change it put English back
 * at the end. The last test stands apart and covers only the fitting of a font to its box.
 */
#include "game/services/GPLocalizeMgr.h"

#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/GPLocalizedImage.h"
#include "game/services/GPLocalizedText.h"
#include "game/ui/FontAutoSize.h"
#include "support/TempDir.h"

namespace {

using bb::GPLocalizeMgr;

TEST(Localisation, ColumnFollowsTheSystemLanguage) {
  const std::string table = "Key\tEnglish\tChinese\nID_1\tStart\t开始\n";
  struct Case {
    // A language with no column of its own, such as Japanese, reads the first text column, and so
    // does an empty name.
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
  const std::string table =
      "Key\tEnglish\tChinese\r\n"
      "ID_8\tNext character **%\\nkeep going\t下一个 **%\r\n"
      "\n"
      "x\n"
      "ID_9\tOnly English\n";
  std::map<std::string, std::string> out;
  GPLocalizeMgr::ParseTable(table, "English", out);
  // The table holds a backslash and an "n" as two characters; parsing turns them into a real line
  // break.
  EXPECT_EQ(out["ID_8"], "Next character **%\nkeep going");
  EXPECT_EQ(out.count("x"), 0u);  // a one-character line is not an entry
  // The check for "x" uses count() because reading it with [] would insert the key and make this
  // size 3.
  EXPECT_EQ(out.size(), 2u);
  out.clear();
  GPLocalizeMgr::ParseTable(table, "Chinese", out);
  // This cell is the last on a line ending in \r\n, so a carriage return left in place would show
  // up here.
  EXPECT_EQ(out["ID_8"], "下一个 **%");
  // The row stops after its English cell. The Chinese text is then empty and does not fall back to
  // "Only English".
  EXPECT_EQ(out["ID_9"], "");
}

TEST(Localisation, ManagerLoadsAtWakeAndTheFirstOneStays) {
  eng::World world;
  GPLocalizeMgr::SetSystemLanguage("Chinese");
  auto* first = world.CreateNode("Loc")->AddComponent<GPLocalizeMgr>();
  // Set after the table has loaded and still used below, so the text for a missing key is read at
  // lookup time.
  first->missingTextString = "?";
  // Ready straight after AddComponent, with no frame stepped: loading happens on waking.
  EXPECT_TRUE(first->GetIsReady());
  EXPECT_EQ(GPLocalizeMgr::Instance(), first);
  EXPECT_EQ(first->GetLocalizedValue("no such key"), "?");
  eng::Node* second = world.CreateNode("Loc2");
  second->AddComponent<GPLocalizeMgr>();
  world.Step(1.0 / 60);
  // The later manager takes its whole node with it, so nothing else should live on a node that may
  // hold a duplicate.
  EXPECT_EQ(world.Find("Loc2"), nullptr);
  EXPECT_EQ(GPLocalizeMgr::Instance(), first);
  GPLocalizeMgr::SetSystemLanguage("English");
}

TEST(Localisation, LocaleNames) {
  EXPECT_EQ(GPLocalizeMgr::LanguageNameFromLocale("zh_CN"), "Chinese");
  EXPECT_EQ(GPLocalizeMgr::LanguageNameFromLocale("en-US"), "English");
  EXPECT_EQ(GPLocalizeMgr::LanguageNameFromLocale("xx"), "English");
  // The language option: a code or a name in any case; another name reads the first column.
  const std::pair<const char*, const char*> options[] = {
      {"zh", "Chinese"},        {"zh-CN", "Chinese"},        {"zh_Hans_CN", "Chinese"},
      {"ZH", "Chinese"},        {"Chinese", "Chinese"},      {"chinese", "Chinese"},
      {"en", "English"},        {"English", "English"},      {"xx", "English"},
      {"Japanese", "Japanese"}, {"Klingonese", "Klingonese"}};
  for (auto& [option, name] : options)
    EXPECT_EQ(GPLocalizeMgr::LanguageName(option), name) << option;
}

// The scene-side helpers: a text filled from its key at start, a picture by language, a font that
// shrinks until its text fits.
TEST(Localisation, TextsAndPicturesFollowTheLanguageAtStart) {
  bbtest::TempDir assets;
  eng::files::WriteAtomic(assets / "MultiLanguage.txt",
                          std::string("Key\tEnglish\tChinese\nID_8\tGo **%\\nnow\t\u8fdb\n"
                                      "ID_50\tLevel {0}\t\u7b2c{0}\u5173\n"));
  for (const char* language : {"English", "Chinese"}) {
    // A fresh world per language, because texts are filled once at start and the first manager
    // stays. The old manager has to go with its world before the other language can load.
    eng::World world;
    world.MakeCurrent();
    world.resources().AddRoot(assets.path());
    GPLocalizeMgr::SetSystemLanguage(language);
    world.CreateNode("Loc")->AddComponent<GPLocalizeMgr>();
    eng::Node* label = world.CreateNode("Label");
    label->AddComponent<eng::RectTransform>();
    auto* text = label->AddComponent<eng::Text>();
    // A starting text that no lookup yields, so an untouched label differs from one that was
    // filled with an empty result.
    text->text = "unset";
    label->AddComponent<bb::GPLocalizedText>()->key = "ID_8";
    eng::Node* missing = world.CreateNode("Missing");
    auto* missingText = missing->AddComponent<eng::Text>();
    missingText->text = "unset";
    missing->AddComponent<bb::GPLocalizedText>()->key = "ID_404";
    eng::Node* pic = world.CreateNode("Pic");
    pic->AddComponent<eng::RectTransform>();
    auto* image = pic->AddComponent<eng::UIImage>();
    auto* loc = pic->AddComponent<bb::GPLocalizedImage>();
    loc->cnImg = eng::Sprite::Placeholder("cn");
    loc->enImg = eng::Sprite::Placeholder("en");
    world.Step(1.0 / 60);
    bool chinese = std::string(language) == "Chinese";
    EXPECT_EQ(text->text, chinese ? "\u8fdb" : "Go **%\nnow") << language;
    EXPECT_EQ(missingText->text, "") << language;
    EXPECT_EQ(image->sprite->name, chinese ? "cn" : "en") << language;
    // Captions the code fills in take their pattern from the table too.
    EXPECT_EQ(GPLocalizeMgr::Format("ID_50", "Lv {0}", "3"), chinese ? "\u7b2c3\u5173" : "Level 3");
    EXPECT_EQ(GPLocalizeMgr::Format("ID_404", "Lv {0}", "3"), "Lv 3");
  }
  EXPECT_EQ(GPLocalizeMgr::Format("ID_50", "Lv {0}", "3"), "Lv 3");  // no manager
  GPLocalizeMgr::SetSystemLanguage("English");
}

TEST(Localisation, AutoSizeShrinksTheFontUntilTheTextFits) {
  eng::World world;
  world.MakeCurrent();
  eng::Node* n = world.CreateNode("Label");
  auto* rect = n->AddComponent<eng::RectTransform>();
  auto* text = n->AddComponent<eng::Text>();
  text->text = "A rather long caption for a small box";
  text->fontSize = 60;
  // Measured at size 60, so the size must be set first. Half that width forces the font to shrink,
  // while a height of 400 leaves width as the limit.
  rect->sizeDelta = {text->preferredWidth() / 2, 400};
  auto* fit = n->AddComponent<bb::FontAutoSize>();
  fit->InitAutoSize();  // off: records only
  EXPECT_EQ(fit->mBeginFontSize, 60);
  EXPECT_EQ(text->fontSize, 60);
  fit->mAdaptiveSize = true;
  fit->InitAutoSize();
  EXPECT_LT(text->fontSize, 60);
  EXPECT_LE(text->preferredWidth(), rect->sizeDelta.x);
  // Shows that the fit is the largest possible: the chosen size fits, and a single point more
  // already overflows.
  text->fontSize += 1;
  EXPECT_GT(text->preferredWidth(), rect->sizeDelta.x);  // one step larger does not fit
  // A box that nothing fits stops at the smallest size instead of looping.
  rect->sizeDelta = {0, 0};
  // Runs the fit from the other axis too, where an empty box must also end at size 1.
  fit->mStartAxis = bb::StartAxisType::Vertical;
  fit->InitAutoSize();
  EXPECT_EQ(text->fontSize, 1);
}

}  // namespace
