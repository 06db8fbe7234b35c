// Faults a player met in the story menu and the first two story levels, each played on the main
// scene with the pointer as the player met it and judged by the scene dumps and prefs.json: a
// missed slide for Kitty's yarn, a path to the door that did not reach it, an empty task panel
// on a replay, and menu marks that said nothing (a heart and sparkles on every icon, placeholder
// icons shown as levels).
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/Playthrough.h"

namespace story_menu_faults {

using bbtest::PlayResult;
using bbtest::PlayRun;
using bbtest::SceneDump;

using FaultCase = bbtest::PlayCase;

// A player who has been in the story mode before, at the start of the makeup mode.
std::function<void(const std::filesystem::path&)> StoryPlayer(int unlocked, int entered) {
  nlohmann::json prefs = bbtest::StoryUnlocked(unlocked);
  prefs["maxStoryLevel"] = entered;
  return bbtest::WithPrefs(prefs);
}

// From the home screen to the story menu: the first makeup step (the tweezers on both nose
// hairs) is played first, as a tool at work keeps the tab bar down.
std::vector<std::string> ToMenu() {
  std::vector<std::string> s = bbtest::StartAndFirstMakeupStep();
  s.insert(s.end(), {"tap @UICanvas/BottomBar/TabStory", "wait 0.8"});
  return s;
}

// The level's opening conversation, read line by line.
const std::vector<std::string> kTalk = {
    "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.2",
    "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.6"};

// The alpha of a node's picture colour.
double ColorAlpha(const SceneDump& d, const std::string& path) {
  const nlohmann::json* n = d.node(path);
  return n && n->contains("color") ? (*n)["color"][3].get<double>() : -1.0;
}

std::string Value(const SceneDump& d, const std::string& path, const char* key) {
  const nlohmann::json* n = d.node(path);
  return n ? n->value(key, "") : "missing";
}

const std::string kMenu = "UICanvas/Story/MenuStory/";
const std::string kL1 = "UICanvas/Story/Level1/";
const std::string kL2 = "UICanvas/Story/Level2/";
const std::string kTask = "UICanvas/Story/GamingUI/MainUI/Task";
const std::string kMsg = "UICanvas/Story/Message/Text";
const std::string kWin = "UICanvas/Story/GamingUI/WinUI";
const std::string kContinue = "tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn";
constexpr int kIcons = 14;

std::string Icon(int level) {
  return kMenu + "Icon" + std::to_string(level);
}

// The icon's marks as the player sees them: the stars of a won level, the heart of a new one.
bool Stars(const SceneDump& d, int level) {
  return ColorAlpha(d, Icon(level) + "/Star0") == 1 && ColorAlpha(d, Icon(level) + "/Star2") == 1;
}
bool Heart(const SceneDump& d, int level) {
  return ColorAlpha(d, Icon(level) + "/New") == 1;
}

// The levels with content: a level still to be authored is an empty root in the scene, which the
// scene dump at exit lists with every node below it, active or not.
std::set<int> AuthoredLevels(const PlayResult& r) {
  std::set<int> levels;
  const std::string prefix = "UICanvas/Story/Level";
  std::ifstream in(std::filesystem::path(r.folder->path()) / "exit.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto node = nlohmann::json::parse(line, nullptr, false);
    const std::string path = node.is_object() ? node.value("path", "") : "";
    if (path.rfind(prefix, 0) != 0) continue;
    size_t digits = prefix.size();
    while (digits < path.size() && std::isdigit(static_cast<unsigned char>(path[digits])))
      ++digits;
    if (digits > prefix.size() && path.compare(digits, 9, "Template/") == 0)
      levels.insert(std::stoi(path.substr(prefix.size(), digits - prefix.size())));
  }
  return levels;
}

const std::vector<FaultCase>& Cases() {
  static const std::vector<FaultCase> cases = {
      // Kitty's level: an accidental 20 px swipe drops the yarn, which falls past the basket
      // and off the screen. The miss is told, the yarn is back on its shelf and the drawing
      // area is there again; the next slide, from dot to dot, rolls it home and wins. Back on
      // the menu the level won shows its stars and the third icon opens as a real level, new,
      // with no "coming soon".
      {"KittysYarnMissedIsTriedAgainInPlaceThenWon",
       PlayRun()
           .withScript(
               bbtest::JoinScript({ToMenu(),
                                   {"tap @UICanvas/Story/MenuStory/Icon2", "wait 1.6"},
                                   kTalk,
                                   {"tap @UICanvas/Story/Level2/Fish",
                                    "wait 0.9",
                                    "tap @UICanvas/Story/Level2/Milk",
                                    "wait 0.9",
                                    "drag @UICanvas/Story/GamingUI/MainUI/Banner/Slots/Slot0 "
                                    "@UICanvas/Story/Level2/Bowls/FishBowl 0.4",
                                    "wait 0.2",
                                    "drag @UICanvas/Story/GamingUI/MainUI/Banner/Slots/Slot0 "
                                    "@UICanvas/Story/Level2/Bowls/MilkBowl 0.4",
                                    "wait 0.5",
                                    "dump {run}/ready.jsonl",
                                    "press 270 420",
                                    "move 290 420 0.1",
                                    "release",
                                    "wait 0.4",
                                    "dump {run}/falling.jsonl",
                                    "wait 1.6",
                                    "dump {run}/missed.jsonl",
                                    "press @UICanvas/Story/Level2/Slide/Draw/From",
                                    "move @UICanvas/Story/Level2/Slide/Draw/To 0.5",
                                    "release",
                                    "wait 3.4",
                                    "dump {run}/win.jsonl",
                                    kContinue,
                                    "wait 1.9"}}))
           .withFrames(1640)
           .withPrepare(StoryPlayer(2, 1)),
       [](const PlayResult& r) {
         auto ready = r.scriptDump("ready.jsonl");
         auto home = ready.rect(kL2 + "Slide/World/Yarn");
         ASSERT_EQ(home.size(), 4u);
         EXPECT_TRUE(ready.shown(kL2 + "Slide/Draw/Area"));
         auto falling = r.scriptDump("falling.jsonl");
         auto fall = falling.rect(kL2 + "Slide/World/Yarn");
         ASSERT_EQ(fall.size(), 4u);
         EXPECT_GT(fall[1], home[1] + 100) << "the swipe let the yarn drop";
         EXPECT_FALSE(falling.shown(kL2 + "Slide/Draw/Area"));
         auto missed = r.scriptDump("missed.jsonl");
         EXPECT_EQ(Value(missed, kL2 + "Slide", "puzzleLast"), "OnWrong");
         EXPECT_EQ(Value(missed, kL2 + "Slide", "puzzleState"), "Start");
         auto back = missed.rect(kL2 + "Slide/World/Yarn");
         ASSERT_EQ(back.size(), 4u);
         EXPECT_NEAR(back[0], home[0], 1);
         EXPECT_NEAR(back[1], home[1], 1) << "the yarn is back on its shelf";
         EXPECT_TRUE(missed.shown(kL2 + "Slide/Draw/Area")) << "the player can draw again";
         EXPECT_TRUE(missed.shown(kL2 + "Slide/Draw/From"));
         EXPECT_EQ(missed.text(kMsg),
                   "The yarn missed the basket. It is back on the shelf: draw a new slide!");
         EXPECT_EQ(missed.alpha(kWin), 0);
         auto win = r.scriptDump("win.jsonl");
         EXPECT_EQ(Value(win, kL2 + "Slide", "puzzleLast"), "OnRight");
         EXPECT_EQ(Value(win, kL2 + "Slide/World/Basket", "sprite"), "Story/basket_yarn");
         EXPECT_EQ(win.alpha(kWin), 1);
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 3);
         EXPECT_EQ(r.pref("maxStoryLevel"), 2);
         // The menu it returns to.
         EXPECT_EQ(r.dump.alpha(Icon(3)), 1);
         EXPECT_TRUE(Heart(r.dump, 3)) << "new until played";
         EXPECT_FALSE(Stars(r.dump, 3));
         EXPECT_TRUE(Stars(r.dump, 2)) << "just won";
         EXPECT_FALSE(Heart(r.dump, 2));
         EXPECT_FALSE(r.dump.shown(kMenu + "Soon")) << "level 3 is a real level";
         EXPECT_EQ(r.dump.alpha(Icon(4)), 0);
       }},
      // Grandma's path: a stroke that stops short of the door and one across the room are
      // misses (told, the line wiped, no win); the stroke from the dot to the flag wins.
      {"GrandmasPathMustJoinTheDotToTheDoor",
       PlayRun()
           .withScript(bbtest::JoinScript(
               {ToMenu(),
                {"tap @UICanvas/Story/MenuStory/Icon1", "wait 1.6"},
                kTalk,
                {"tap @UICanvas/Story/Level1/Glasses", "wait 0.9",
                 "drag @UICanvas/Story/GamingUI/MainUI/Banner/Slots/Slot0 "
                 "@UICanvas/Story/Level1/Grandma 0.5",
                 "wait 1.3"},
                kTalk,
                {"press @UICanvas/Story/Level1/Draw/From", "move 380 520 0.3", "release",
                 "wait 0.3", "dump {run}/short.jsonl", "wait 0.4", "press 100 300",
                 "move 200 360 0.3", "release", "wait 0.3", "dump {run}/across.jsonl", "wait 0.4",
                 "press @UICanvas/Story/Level1/Draw/From", "move 420 640 0.3",
                 "move @UICanvas/Story/Level1/Draw/To 0.3", "release", "wait 2.5",
                 "dump {run}/win.jsonl"}}))
           .withFrames(1700)
           .withPrepare(StoryPlayer(1, 0)),
       [](const PlayResult& r) {
         for (const char* file : {"short.jsonl", "across.jsonl"}) {
           SCOPED_TRACE(file);
           auto miss = r.scriptDump(file);
           EXPECT_EQ(Value(miss, kL1 + "Draw", "puzzleState"), "Start") << "not won";
           EXPECT_EQ(Value(miss, kL1 + "Draw", "puzzleLast"), "OnWrong");
           EXPECT_EQ(miss.text(kMsg),
                     "The path must run from the dot to the flag by the door. Try again!");
           EXPECT_TRUE(miss.shown(kL1 + "Draw/To")) << "the goal is still marked";
           EXPECT_TRUE(miss.rect("StoryLine").empty()) << "the line was wiped";
           EXPECT_EQ(miss.alpha(kWin), 0);
         }
         auto win = r.scriptDump("win.jsonl");
         EXPECT_EQ(Value(win, kL1 + "Draw", "puzzleState"), "End");
         EXPECT_EQ(win.alpha(kWin), 1);
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 2);
       }},
      // Kitty's level entered, left by its home button after the talk told the task, and
      // entered again: while Grandma talks there is no task panel, white and empty, from the
      // visit before; the task comes back with the talk's end.
      {"LevelTwoReplayedShowsNoEmptyTaskPanel",
       PlayRun()
           .withScript(bbtest::JoinScript(
               {ToMenu(),
                {"tap @UICanvas/Story/MenuStory/Icon2", "wait 1.6"},
                kTalk,
                {"wait 0.6", "dump {run}/told.jsonl", "tap @UICanvas/Story/GamingUI/MainUI/BackBtn",
                 "wait 0.8", "tap @UICanvas/Story/MenuStory/Icon2", "wait 0.2",
                 "dump {run}/start.jsonl", "wait 1.4", "dump {run}/intro.jsonl"},
                kTalk,
                {"wait 0.6", "dump {run}/again.jsonl"}}))
           .withFrames(1300)
           .withPrepare(StoryPlayer(3, 2)),
       [](const PlayResult& r) {
         auto told = r.scriptDump("told.jsonl");
         EXPECT_EQ(told.alpha(kTask), 1);
         EXPECT_NE(told.text(kTask + "/Text"), "");
         for (const char* file : {"start.jsonl", "intro.jsonl"}) {
           SCOPED_TRACE(file);
           auto d = r.scriptDump(file);
           EXPECT_TRUE(d.shown("UICanvas/Story/Level2"));
           EXPECT_EQ(d.alpha(kTask), 0) << "no empty task panel";
         }
         auto again = r.scriptDump("again.jsonl");
         EXPECT_EQ(again.alpha(kTask), 1);
         EXPECT_EQ(again.text(kTask + "/Text"), told.text(kTask + "/Text"));
       }},
      // Two levels won, the third never entered: stars on the won ones, the heart on the third
      // only. Entering the third takes its heart away for good (it is kept in prefs.json); the
      // icons still locked show neither.
      {"MenuMarksWhatIsNewUntilPlayedAndWhatWasWon",
       PlayRun()
           .withScript(bbtest::JoinScript(
               {ToMenu(),
                {"dump {run}/before.jsonl", "tap @UICanvas/Story/MenuStory/Icon3", "wait 1.6",
                 "tap @UICanvas/Story/GamingUI/MainUI/BackBtn", "wait 0.8"}}))
           .withFrames(840)
           .withPrepare(StoryPlayer(3, 2)),
       [](const PlayResult& r) {
         auto before = r.scriptDump("before.jsonl");
         for (int level : {1, 2}) {
           SCOPED_TRACE(level);
           EXPECT_TRUE(Stars(before, level));
           EXPECT_FALSE(Heart(before, level));
         }
         EXPECT_FALSE(Stars(before, 3));
         EXPECT_TRUE(Heart(before, 3));
         EXPECT_EQ(before.alpha(Icon(4)), 0);
         EXPECT_EQ(r.pref("maxStoryLevel"), 3);
         EXPECT_EQ(r.dump.alpha(Icon(3)), 1);
         EXPECT_FALSE(Heart(r.dump, 3)) << "played";
         EXPECT_FALSE(Stars(r.dump, 3)) << "left, not won";
         EXPECT_TRUE(Stars(r.dump, 2));
       }},
      // Every level won: every authored icon shows its stars and none a heart or a reveal; an
      // icon whose level is still an empty root stays behind its lock plate and the bubble says
      // more are coming (only then).
      {"AllWonShowsEveryLevelWonAndNoPlaceholderAsALevel",
       PlayRun()
           .withScript(bbtest::JoinScript({ToMenu(), {"wait 0.6"}}))
           .withFrames(760)
           .withPrepare(StoryPlayer(kIcons + 1, kIcons)),
       [](const PlayResult& r) {
         const std::set<int> authored = AuthoredLevels(r);
         for (int level : {1, 2, 3, 8})
           EXPECT_TRUE(authored.count(level)) << level;
         for (int level = 1; level <= kIcons; ++level) {
           SCOPED_TRACE(level);
           const bool real = authored.count(level) > 0;
           EXPECT_EQ(r.dump.alpha(Icon(level)), real ? 1 : 0);
           EXPECT_EQ(Stars(r.dump, level), real);
           EXPECT_FALSE(Heart(r.dump, level));
         }
         EXPECT_EQ(r.dump.shown(kMenu + "Soon"), authored.size() < size_t(kIcons));
         EXPECT_EQ(r.pref("UnlockStoryLevel"), kIcons + 1) << "nothing further was unlocked";
       }},
  };
  return cases;
}

class StoryMenuAndLevelFaultsPlaythroughTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StoryMenuAndLevelFaultsPlaythroughTest, PlaysAsThePlayerMeetsIt) {
  bbtest::PlayAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Faults, StoryMenuAndLevelFaultsPlaythroughTest,
                         ::testing::ValuesIn(Cases()), bbtest::PlayCaseName());

}  // namespace story_menu_faults
