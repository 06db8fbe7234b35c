// Scenario tests of the makeup flow on a small fixture: two-tool levels of a test tool on tiny
// characters whose layers are plain sprite nodes.
#include "game/makeup/flow/LevelFlow.h"

#include <gtest/gtest.h>

#include <climits>

#include <filesystem>

#include "engine/base/Files.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/common/GalleryStore.h"
#include "game/makeup/screens/SelectCharUI.h"
#include "game/makeup/screens/TitleUI.h"
#include "game/makeup/screens/UpdateUI.h"
#include "support/FlowFixture.h"

namespace bbtest {
ENG_REGISTER(FlowTestTool) {
  t.Base<bb::ToolBase>();
}
}  // namespace bbtest

namespace {

using bb::LevelFlow;
using eng::Json;
using eng::Node;

class FlowTest : public bbtest::FlowTest {
 protected:
  void SetUp() override {
    bbtest::FlowTest::SetUp();
    InitController();
  }
};

TEST_F(FlowTest, FreshStartLoadsTheFirstCharacterAndItsFirstTool) {
  flow->OnStart();
  EXPECT_EQ(flow->CharacterName(), "c0");
  EXPECT_EQ(flow->Character()->name(), "c0");
  EXPECT_EQ(flow->levelIndex(), 0);
  EXPECT_EQ(RunningTool(), "FlowTestTool");
  EXPECT_EQ(bbtest::FlowTestTool::started, 1);
  EXPECT_EQ(flow->toolStepCount(), 3);
  EXPECT_FLOAT_EQ(base->localScale().x, 0.7f);
}

TEST_F(FlowTest, SavedProgressReplaysFinishedLevelsAndStartsTheSavedOne) {
  world.prefs().SetString("makeup_progress", "2,1");
  world.prefs().SetInt("c2_kouhong_", 1);
  flow->OnStart();
  EXPECT_EQ(flow->CharacterName(), "c2");
  EXPECT_EQ(flow->levelIndex(), 1);
  EXPECT_EQ(RunningTool(), "GuaDao");
  // Level 0 ended with the lipstick: the chosen finished lipstick shows, the bare lips are gone.
  EXPECT_TRUE(CharacterLayer("khz1")->activeSelf());
  EXPECT_FALSE(CharacterLayer("khz0")->activeSelf());
  EXPECT_FALSE(CharacterLayer("zuiba")->activeSelf());
  EXPECT_TRUE(CharacterLayer("shenghucha")->activeSelf());  // level 1 not replayed
}

TEST_F(FlowTest, SetLevelStateTable) {
  flow->OnStart();
  struct Case {
    const char* tool;
    const char* layer;
    bool shown;
  } cases[] = {{"GuaDao", "shenghucha", false},      {"DianDongGuaDao", "shenghucha", false},
               {"FenBing", "fenbing", true},         {"KouHong", "khz0", true},
               {"KouHong", "zuiba", false},          {"YiFu", "yifu0", true},
               {"FenCiZhen", "dou0", true},          {"RuShuangMianMoTool", "dou0", false},
               {"RuShuangMianMoTool", "pit0", false}};
  for (auto& c : cases) {
    CharacterLayer(c.layer)->SetActive(!c.shown);
    flow->face().SetLevelState(c.tool);
    EXPECT_EQ(CharacterLayer(c.layer)->activeSelf(), c.shown) << c.tool << " " << c.layer;
  }
  flow->face().SetLevelState("NotATool");  // changes nothing and does not fail
}

TEST_F(FlowTest, UnreadableOrOutOfRosterProgressStartsAtTheBeginning) {
  // The largest level numbers a damaged store may hold must not reach the level arithmetic.
  for (auto saved : {"x,y", "7,0", "1", "-1,0", "0,2147483647", "0,10000"}) {
    world.prefs().SetString("makeup_progress", saved);
    flow->OnStart();
    EXPECT_EQ(flow->CharacterName(), "c0") << saved;
    EXPECT_EQ(flow->levelIndex(), 0) << saved;
  }
  // Left after the last level: the next character, as the unlock screen would.
  world.prefs().SetString("makeup_progress", "0,2");
  flow->OnStart();
  EXPECT_EQ(flow->CharacterName(), "c1");
  EXPECT_EQ(flow->levelIndex(), 0);
}

TEST_F(FlowTest, FinishingToolsAdvancesTheLevelAndShowsButtonsAtTheRightTime) {
  flow->OnStart();
  nextTool->node()->SetActive(false);
  nextLevel->node()->SetActive(false);
  flow->OnFinishTool();
  Frames(1);
  EXPECT_TRUE(nextTool->node()->activeSelf());
  EXPECT_EQ(RunningTool(), "");  // the tool is destroyed
  EXPECT_EQ(world.prefs().GetString("makeup_progress"), "0,0");
  nextTool->Click();
  EXPECT_EQ(RunningTool(), "KouHong");
  EXPECT_FALSE(nextTool->node()->activeSelf());

  base->SetLocalScale({1, 1, 1});
  flow->OnFinishTool();  // the last tool of level 0
  EXPECT_EQ(flow->levelIndex(), 1);
  EXPECT_EQ(flow->toolIndex(), 0);
  Frames(30);
  EXPECT_FALSE(nextLevel->node()->activeSelf());  // only once the zoom-out has ended
  Frames(35);
  EXPECT_TRUE(nextLevel->node()->activeSelf());
  EXPECT_FLOAT_EQ(base->localScale().x, 0.7f);
}

TEST_F(FlowTest, DressingStepAdvancesPastTheLastLevelIntoTheCapture) {
  flow->OnStart();
  flow->SetStep(1, 2);         // the dressing tool moved the index itself
  flow->OnClickNextToolBtn();  // no camera with a capture: nothing opens, nothing breaks
  EXPECT_EQ(flow->levelIndex(), 2);
  EXPECT_EQ(flow->toolIndex(), 0);
}

TEST_F(FlowTest, NextCharacterWrapsAndCountsTheGallery) {
  flow->OnStart();
  flow->LoadCharacterFromIndex(2);
  EXPECT_EQ(flow->GetNextCharName(), "c0");
  flow->OnNextCharacter();
  EXPECT_EQ(flow->CharacterName(), "c0");
  EXPECT_EQ(world.prefs().GetInt("last_gallery_num"), 1);
  EXPECT_EQ(flow->GetCurrentGalleryName(), "00000001-c0");
  // A damaged store's running number stays where it is rather than wrapping.
  world.prefs().SetInt("last_gallery_num", 2147483647);
  flow->OnNextCharacter();
  EXPECT_EQ(world.prefs().GetInt("last_gallery_num"), 2147483647);
  world.prefs().SetInt("last_gallery_num", -5);
  flow->OnNextCharacter();
  EXPECT_EQ(world.prefs().GetInt("last_gallery_num"), 0);
  // A negative number read back names the look as number 0, never "-2147483648-c0".
  world.prefs().SetInt("last_gallery_num", INT_MIN);
  EXPECT_EQ(flow->GetCurrentGalleryName().substr(0, 9), "00000000-");
}

// A stop right after the first save of the move to the next character (only the store's first
// write lands) must leave the new character with its own look number, not the last look's.
TEST_F(FlowTest, NextCharacterSavesItsLookNumberWithTheProgress) {
  flow->OnStart();
  int writes = 0;
  eng::files::SetWriteFaultHook([&writes](size_t written) { return written > 0 || ++writes == 1; });
  flow->OnNextCharacter();
  eng::files::SetWriteFaultHook(nullptr);
  eng::Prefs onDisk;
  onDisk.Open(data.path());
  EXPECT_EQ(onDisk.GetString("makeup_progress"), "1,0");
  EXPECT_EQ(onDisk.GetInt("last_gallery_num"), 1);
}

// The character replaced does not keep its pictures cached once it is gone: otherwise each would
// stay until the next character loads, two characters' pictures at a time.
TEST_F(FlowTest, TheReplacedCharactersPicturesAreReleased) {
  std::filesystem::create_directories(assets / "Art");
  for (const char* name : {"c0", "c1"}) {
    ASSERT_TRUE(
        eng::Image(2, 2, {255, 0, 0, 255}).SavePng(assets / (std::string("Art/") + name + ".png")));
    Json face{
        {"name", "face"},
        {"components",
         Json::array({Json{{"type", "SpriteRenderer"}, {"sprite", std::string("Art/") + name}}})}};
    assets.Write(std::string("CharacterPrefab/") + name + ".json",
                 Json{{"name", "root"}, {"children", Json::array({face})}}.dump());
  }
  flow->OnStart();
  std::weak_ptr<eng::Sprite> first = world.resources().Load<eng::Sprite>("Art/c0");
  ASSERT_FALSE(first.expired());
  flow->OnNextCharacter();
  Frames(2);
  EXPECT_EQ(flow->CharacterName(), "c1");
  EXPECT_TRUE(first.expired());
}

TEST_F(FlowTest, ChooseCharacterButtonRule) {
  flow->OnStart();
  EXPECT_FALSE(selectBtn->activeSelf());
  world.prefs().SetInt("c1_finished", 1);
  flow->CheckShouldShowSelectUIBtn();
  EXPECT_TRUE(selectBtn->activeSelf());
  flow->SetStep(1, 0);
  flow->CheckShouldShowSelectUIBtn();
  EXPECT_FALSE(selectBtn->activeSelf());
  flow->isDebugMode = true;
  flow->CheckShouldShowSelectUIBtn();
  EXPECT_TRUE(selectBtn->activeSelf());
}

TEST_F(FlowTest, InterstitialPacing) {
  flow->OnStart();  // two levels per character
  struct Case {
    int mode, character, finishedLevels;
    const char* lastTool;
    bool show;
  } cases[] = {
      {1, 0, 1, "KouHong", false},
      {1, 1, 1, "KouHong", true},
      {1, 1, 1, "YanXian", false},
      {1, 3, 1, "FenBing", true},
      {1, 4, 1, "KouHong", false},
      {1, 4, 2, "KouHong", false},
      {1, 5, 0, "X", true},
      {0, 4, 0, "X", false},
      {2, 0, 5, "X", true},
      {2, 0, 1, "KouHong", false},
      {2, 1, 1, "KouHong", true},
      // Any other switch value keeps the ordinary rules; a complete character never gets one.
      {3, 0, 1, "KouHong", false},
      {3, 2, 1, "FenBing", true},
      {1, 1, 2, "KouHong", false},
      {2, 0, 2, "KouHong", false},
      {2, 4, 1, "X", false},
      {2, 4, 0, "X", true},
  };
  for (auto& c : cases) {
    bb::GameRoot::config().showInter = c.mode;
    bb::AdPacing::Moment at{c.character, c.finishedLevels,
                            flow->face().description().GetLevelCount(), c.lastTool};
    EXPECT_EQ(flow->ads().CheckShowInterConfig(at), c.show)
        << c.mode << " " << c.character << " " << c.finishedLevels << " " << c.lastTool;
  }
}

TEST_F(FlowTest, GalleryNamesListingAndLikesText) {
  flow->OnStart();
  EXPECT_EQ(flow->GetCurrentGalleryName(), "00000000-c0");
  bb::GalleryStore gallery = bb::GameRoot::Gallery(world);
  ASSERT_TRUE(gallery.Store(eng::Image(512, 421, {1, 2, 3, 255}), "00000000-juese_01"));
  data.Write("gallery/00000001-juese_02.png", "not a png");
  EXPECT_TRUE(gallery.ListLooks().empty());  // no likes yet
  world.prefs().SetInt("Likes_00000000-juese_01", 10);
  world.prefs().SetInt("Likes_00000001-juese_02", 10);
  auto looks = gallery.ListLooks();
  ASSERT_EQ(looks.size(), 1u);  // the damaged file is skipped
  EXPECT_EQ(eng::Image::LoadFile(looks[0]).width(), 512);
  struct Case {
    long long likes;
    const char* text;
  } texts[] = {{0, "0"},       {9999, "9999"},   {10000, "10k"},   {12345, "12.3k"},
               {12000, "12k"}, {17059, "17.1k"}, {16749, "16.7k"}, {99960, "100k"}};
  for (auto& t : texts)
    EXPECT_EQ(bb::GalleryStore::LikesText(t.likes), t.text) << t.likes;
}

TEST(UpdatePrompt, OnlyForAnOlderRunningVersion) {
  EXPECT_TRUE(bb::UpdateUI::IsOlder("1.0.6", "1.0.7"));
  EXPECT_FALSE(bb::UpdateUI::IsOlder("1.0.7", "1.0.7"));
  EXPECT_FALSE(bb::UpdateUI::IsOlder("1.0.8", "1.0.7"));
  EXPECT_TRUE(bb::UpdateUI::IsOlder("1.0.9", "1.0.10"));
}

}  // namespace

namespace {

// The character selection screen: the current character first, then the finished ones in roster
// order; OK on the current character keeps it as it is.
class SelectCharTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    screenNode = world.CreateNode("SelectCharUI");
    screenNode->AddComponent<eng::ToggleGroup>();
    screen = screenNode->AddComponent<bb::SelectCharUI>();
    eng::Node* icon = world.CreateNode("IconTemplate", screenNode);
    world.CreateNode("RawImage", world.CreateNode("Frame", icon))->AddComponent<eng::RawImage>();
    world.CreateNode("Toggle", icon)->AddComponent<eng::Toggle>();
    world.CreateNode("BackSelect", icon)->SetActive(false);  // shown while selected
    icon->SetActive(false);
    screen->iconTemplate = eng::Ref<eng::Node>(icon);
    screen->content = eng::Ref<eng::Node>(world.CreateNode("Content", screenNode));
    flow->selectCharUI = eng::Ref<bb::SelectCharUI>(screen);
    InitController();  // the flow wires the screen to its choice
  }
  std::vector<std::string> Icons() {
    std::vector<std::string> names;
    for (eng::Node* n : screen->content->children())
      if (!n->IsDestroying()) names.push_back(n->name());
    return names;
  }
  eng::Node* screenNode = nullptr;
  bb::SelectCharUI* screen = nullptr;
};

TEST_F(SelectCharTest, CurrentCharacterFirstThenTheFinishedOnes) {
  world.prefs().SetString("makeup_progress", "1,0");
  flow->OnStart();
  flow->OnClickSelectCharBtn();
  EXPECT_EQ(Icons(), (std::vector<std::string>{"c1"}));  // nothing finished yet
  world.prefs().SetInt("c2_finished", 1);
  world.prefs().SetInt("c0_finished", 1);
  flow->OnClickSelectCharBtn();
  world.Step(1.0 / 60);
  EXPECT_EQ(Icons(), (std::vector<std::string>{"c1", "c0", "c2"}));
  EXPECT_EQ(screen->curCharIndex, 1);  // the current character's toggle is on
  EXPECT_TRUE(screen->content->Find("c1/BackSelect")->activeSelf());
  EXPECT_FALSE(screen->content->Find("c0/BackSelect")->activeSelf());
}

TEST_F(SelectCharTest, OkOnTheCurrentCharacterDoesNotReloadIt) {
  flow->OnStart();
  flow->OnFinishTool();  // one tool done: the level is under way
  eng::Node* before = flow->Character();
  flow->OnClickSelectCharBtn();
  screen->OnClickOKBtn();
  world.Step(1.0 / 60);
  EXPECT_EQ(flow->Character(), before);
  EXPECT_EQ(flow->toolIndex(), 1);
  EXPECT_FALSE(screenNode->activeSelf());

  world.prefs().SetInt("c2_finished", 1);
  flow->OnClickSelectCharBtn();
  screen->content->Find("c2/Toggle")->GetComponent<eng::Toggle>()->SetIsOn(true);
  screen->OnClickOKBtn();
  EXPECT_EQ(flow->CharacterName(), "c2");
  EXPECT_EQ(flow->levelIndex(), 0);
  EXPECT_EQ(world.prefs().GetString("makeup_progress"), "2,0");
}

}  // namespace
