// The finish and unlock screens on the flow fixture: their texts, the progress of the next
// character, the likes, and whole playthroughs from a level's end through the screens.
#include "game/makeup/screens/FinishUI.h"

#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "game/common/GalleryStore.h"
#include "support/ScreensFixture.h"

namespace {

using bb::FinishUI;
using bbtest::ScreensTest;
using eng::Json;

TEST(FinishTexts, LikesAboveNineThousandNineHundredNinetyNineShowTenthsOfThousands) {
  struct Case {
    long long likes;
    const char* text;
  } cases[] = {{0, "0 Likes"},         {9999, "9999 Likes"},   {10000, "10k Likes"},
               {12345, "12.3k Likes"}, {12399, "12.4k Likes"}, {12250, "12.2k Likes"},
               {12350, "12.4k Likes"}, {99960, "100k Likes"},  {2147483647, "2147483.6k Likes"}};
  for (auto& c : cases)
    EXPECT_EQ(FinishUI::LikesText(c.likes), c.text) << c.likes;
}

TEST(FinishTexts, CaptionColoursThePercentage) {
  std::string caption = FinishUI::CaptionTemplate("Next look **% ready");
  EXPECT_EQ(caption, "Next look <color=#D6FEFF>**</color> ready");
  EXPECT_EQ(FinishUI::ProgressCaption(caption, 0.25f),
            "Next look <color=#D6FEFF>25%</color> ready");
  EXPECT_EQ(FinishUI::ProgressCaption(caption, 1.f), "Next look <color=#D6FEFF>100%</color> ready");
  // A text without the placeholder is shown as it is.
  EXPECT_EQ(FinishUI::ProgressCaption(FinishUI::CaptionTemplate("Well done"), 0.5f), "Well done");
}

class FinishScreen : public ScreensTest {
 protected:
  eng::Image Photo() { return eng::Image(512, 421, {200, 100, 50, 255}); }
  eng::Vec2 PanelPos(eng::Component* screen) {
    return eng::RectTransform::Of(screen->node())->anchoredPosition;
  }
  // Plays the running level to its end and presses the next-level button; the photo stands in
  // for the capture (covered by the capture tests).
  void FinishLevel() {
    int tools = flow->face().description().GetLevelToolCount(flow->levelIndex());
    for (int i = 0; i < tools; ++i) {
      flow->OnFinishTool();
      if (i + 1 < tools) nextTool->Click();
    }
    Frames(70);  // the zoom-out ends and the next-level button shows
    ASSERT_TRUE(nextLevel->node()->activeSelf());
    nextLevel->Click();
    flow->OnImageCaptured(Photo());
    Frames(120);  // slide in, progress and likes run to their end
  }
};

TEST_F(FinishScreen, ProgressOfAFourLevelCharacter) {
  flow->OnStart();
  struct Case {
    int finished;
    const char *from, *to;
    float fillFrom, fillTo;
  } cases[] = {
      {1, "0%", "25%", 1.f, 0.75f}, {2, "25%", "50%", 0.75f, 0.5f}, {4, "75%", "100%", 0.25f, 0.f}};
  for (auto& c : cases) {
    finish->OnShow(Photo(), {c.finished, 4, "c0", "c1", {}, flow->GetCurrentGalleryName()});
    EXPECT_FLOAT_EQ(finish->progressMaskImg->fillAmount, c.fillFrom) << c.finished;
    EXPECT_NE(finish->progressText->text.find(c.from), std::string::npos) << c.finished;
    Frames(120);
    EXPECT_NEAR(finish->progressMaskImg->fillAmount, c.fillTo, 1e-4) << c.finished;
    EXPECT_EQ(finish->progressText->text,
              "Next look <color=#D6FEFF>" + std::string(c.to) + "</color> ready")
        << c.finished;
  }
}

TEST_F(FinishScreen, LikesAddTheListedToolsOfTheFinishedLevelAndCountUp) {
  flow->OnStart();
  std::string key = "Likes_" + flow->GetCurrentGalleryName();
  world.prefs().SetInt(key, 10000);
  FinishUI::Round round{1, 2, "c0", "c1", {"KouHong", "GuaDao", "FenBing"}, key.substr(6)};
  finish->OnShow(Photo(), round);
  int total = world.prefs().GetInt(key);
  EXPECT_GE(total, 10000 + 1500);
  EXPECT_LE(total, 10000 + 2997);
  EXPECT_EQ(finish->likesText->text, "10k Likes");  // counting starts at the old total
  Frames(120);
  EXPECT_EQ(finish->likesText->text, FinishUI::LikesText(total));
  // A level of unlisted tools adds nothing.
  round.levelsDone = 2;
  round.likedTools = {"FlowTestTool"};
  finish->OnShow(Photo(), round);
  EXPECT_EQ(world.prefs().GetInt(key), total);
}

TEST_F(FinishScreen, AStepWithoutItsToolTemplateIsPassedOverAndEarnsNoLikes) {
  // ZheXia and FenCiZhen are listed tools, but in this damaged install their templates do not
  // read.
  assets.Write("CharacterDesc/c0.json",
               Json{{"levels", {"ZheXia,1", "FlowTestTool,1", "FenCiZhen,1", "KouHong,2"}}}.dump());
  assets.Write("Tool/ZheXia.json", "{ not a template");
  assets.Write("Tool/FenCiZhen.json", "");
  std::vector<std::string> errors;
  auto previous = eng::SetLogSink([&errors](eng::LogLevel level, std::string_view text) {
    if (level == eng::LogLevel::Error && text.find("tool template") != std::string_view::npos)
      errors.emplace_back(text);
  });
  flow->OnStart();
  EXPECT_EQ(RunningTool(), "");  // the first step was passed over at once
  ASSERT_TRUE(nextTool->node()->activeSelf());
  nextTool->Click();
  EXPECT_EQ(RunningTool(), "FlowTestTool");
  flow->OnFinishTool();
  nextTool->Click();
  eng::SetLogSink(previous);
  std::string all;
  for (auto& e : errors)
    all += e + "\n";
  ASSERT_EQ(errors.size(), 2u) << all;
  EXPECT_NE(errors[0].find("'Tool/ZheXia' could not be loaded"), std::string::npos) << all;
  EXPECT_NE(errors[1].find("'Tool/FenCiZhen' could not be loaded"), std::string::npos) << all;
  Frames(70);  // the last step was passed over too: the level ends
  ASSERT_TRUE(nextLevel->node()->activeSelf());
  nextLevel->Click();
  flow->OnImageCaptured(Photo());
  EXPECT_EQ(world.prefs().GetInt("Likes_00000000-c0"), 0);  // FlowTestTool is not listed
  finish->nextBtn->Click();
  EXPECT_EQ(RunningTool(), "KouHong");  // the next level starts as usual
}

TEST_F(FinishScreen, PlaysThroughBothLevelsAndTheUnlockScreenToTheNextCharacter) {
  flow->OnStart();
  EXPECT_FALSE(finish->node()->activeSelf());
  EXPECT_EQ(PanelPos(finish), (eng::Vec2{2200, 0}));

  // Title bar through level 0: after the first tool and the next-tool button, item 0 is
  // finished and item 1 current.
  ASSERT_EQ(title->itemList.size(), 2u);
  flow->OnFinishTool();
  nextTool->Click();
  EXPECT_TRUE(title->itemList[0]->finishIcon->activeSelf());
  EXPECT_TRUE(title->itemList[1]->highlightIcon->activeSelf());
  EXPECT_FALSE(title->itemList[1]->finishIcon->activeSelf());
  flow->OnFinishTool();
  EXPECT_TRUE(title->itemList[1]->finishIcon->activeSelf());
  Frames(70);
  nextLevel->Click();
  EXPECT_FALSE(nextLevel->node()->activeSelf());  // pressed once, the level counts once
  flow->OnImageCaptured(Photo());
  Frames(120);

  EXPECT_TRUE(finish->node()->activeSelf());
  EXPECT_EQ(PanelPos(finish), (eng::Vec2{0, 0}));
  EXPECT_EQ(finish->mainIcon->texture->width(), 512);
  EXPECT_EQ(finish->lastCharName, "c1");
  int likes = world.prefs().GetInt("Likes_00000000-c0");
  EXPECT_GE(likes, 500);  // KouHong is a listed tool
  finish->nextBtn->Click();
  EXPECT_EQ(flow->levelIndex(), 1);
  EXPECT_EQ(RunningTool(), "GuaDao");
  EXPECT_EQ(title->itemList.size(), 2u);
  EXPECT_TRUE(title->itemList[0]->highlightIcon->activeSelf());
  Frames(40);
  EXPECT_FALSE(finish->node()->activeSelf());  // slid out and hidden

  FinishLevel();  // the last level of c0
  EXPECT_GT(world.prefs().GetInt("Likes_00000000-c0"), likes);
  EXPECT_FALSE(std::filesystem::exists(data / "gallery/00000000-c0.png"));
  finish->nextBtn->Click();
  EXPECT_TRUE(bb::GalleryStore::IsPng(data / "gallery/00000000-c0.png"));
  EXPECT_TRUE(unlock->node()->activeSelf());
  EXPECT_EQ(world.prefs().GetInt("c0_finished"), 1);
  EXPECT_EQ(world.prefs().GetInt("player_role_num"), 2);
  Frames(80);
  EXPECT_EQ(eng::RectTransform::Of(unlock->node())->anchoredPosition, (eng::Vec2{0, 0}));
  EXPECT_EQ(unlock->bar->anchoredPosition, (eng::Vec2{30, -458}));

  unlock->nextBtn->Click();
  EXPECT_EQ(flow->CharacterName(), "c1");
  EXPECT_EQ(world.prefs().GetString("makeup_progress"), "1,0");
  EXPECT_EQ(world.prefs().GetInt("last_gallery_num"), 1);
  Frames(40);
  EXPECT_FALSE(unlock->node()->activeSelf());

  // What reached the platform, in order.
  auto enter = Events("enter");
  ASSERT_EQ(enter.size(), 3u);
  EXPECT_EQ(enter[0], (Json{{"role", "r1"}, {"index", 1}}));
  EXPECT_EQ(enter[1], (Json{{"role", "r1"}, {"index", 2}}));
  EXPECT_EQ(enter[2], (Json{{"role", "r2"}, {"index", 1}}));
  auto done = Events("finish");
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[1], (Json{{"role", "r1"}, {"index", 2}}));
  EXPECT_EQ(Events("unlock"), std::vector<Json>{(Json{{"role", "c1"}})});
  auto props = Calls("setThinkingDataUserProperty");
  EXPECT_EQ(props.back()["args"][0], (Json{{"role_num", 1}}));
  EXPECT_TRUE(Events("ad_triger").empty());  // the first character never gets an interstitial
}

// A look whose picture cannot be written leaves no record: no likes, not finished, its number not
// counted; the unlock screen tells the player and the game still moves on.
enum class LookFault { kGalleryIsAFile, kDiskFullDuringThePicture };
class UnwritableLook : public FinishScreen, public ::testing::WithParamInterface<LookFault> {};

TEST_P(UnwritableLook, IsNotRecordedAndThePlayerIsToldAndTheGameMovesOn) {
  const LookFault fault = GetParam();
  using enum LookFault;
  if (fault == kGalleryIsAFile) data.Write("gallery", "a file where the folder should be");
  std::vector<std::string> errors;
  auto previous = eng::SetLogSink([&](eng::LogLevel level, std::string_view text) {
    if (level == eng::LogLevel::Error) errors.emplace_back(text);
  });
  flow->OnStart();
  FinishLevel();
  finish->nextBtn->Click();
  FinishLevel();
  EXPECT_GT(world.prefs().GetInt("Likes_00000000-c0"), 0);
  // The next write is the picture's; the saves after it find room again.
  int writes = 0;
  if (fault == kDiskFullDuringThePicture)
    eng::files::SetWriteFaultHook([&writes](size_t written) {
      if (written == 0) ++writes;
      return writes != 1 || written == 0;
    });
  finish->nextBtn->Click();
  eng::files::SetWriteFaultHook(nullptr);
  eng::SetLogSink(previous);
  EXPECT_FALSE(errors.empty());
  EXPECT_FALSE(std::filesystem::exists(data / "gallery/00000000-c0.png"));
  EXPECT_TRUE(unlock->node()->activeSelf());
  EXPECT_TRUE(unlock->lookNotKept->activeSelf());
  eng::Prefs onDisk;
  onDisk.Open(data.path());
  for (const eng::Prefs* prefs : {&world.prefs(), &onDisk}) {
    EXPECT_FALSE(prefs->HasKey("Likes_00000000-c0"));
    EXPECT_FALSE(prefs->HasKey("c0_finished"));
  }
  Frames(80);
  unlock->nextBtn->Click();
  EXPECT_EQ(flow->CharacterName(), "c1");
  EXPECT_EQ(world.prefs().GetString("makeup_progress"), "1,0");
  EXPECT_EQ(world.prefs().GetInt("last_gallery_num"), 0);
  EXPECT_EQ(world.prefs().GetInt("player_role_num"), 2);
}

INSTANTIATE_TEST_SUITE_P(FinishScreen, UnwritableLook,
                         ::testing::Values(LookFault::kGalleryIsAFile,
                                           LookFault::kDiskFullDuringThePicture));

TEST_F(FinishScreen, RoleCountGrowsOnEveryUnlockAndIsReportedWithinTheRoster) {
  flow->OnStart();  // a roster of three
  struct Case {
    int stored;
    bool reported, third;
  } cases[] = {{1, true, false}, {2, true, false}, {3, true, true}, {4, false, false}};
  for (auto& c : cases) {
    world.prefs().SetInt("player_role_num", c.stored);
    size_t props = Calls("setThinkingDataUserProperty").size();
    size_t tokens = Calls("logAdjustEvent").size();
    unlock->OnShow("c0", "c1", 3);
    EXPECT_EQ(world.prefs().GetInt("player_role_num"), c.stored + 1);
    auto now = Calls("setThinkingDataUserProperty");
    ASSERT_EQ(now.size(), props + (c.reported ? 1 : 0)) << c.stored;
    if (c.reported) {
      EXPECT_EQ(now.back()["args"][0], (Json{{"role_num", c.stored}}));
    }
    auto adjust = Calls("logAdjustEvent");
    ASSERT_EQ(adjust.size(), tokens + (c.third ? 1 : 0)) << c.stored;
    if (c.third) {
      EXPECT_EQ(adjust.back()["args"][0], "ffffff");
    }
  }
}

}  // namespace
