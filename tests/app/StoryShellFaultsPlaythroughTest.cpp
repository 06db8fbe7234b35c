// The story shell as a player meets it on the main scene, with the pointer only: the story tab
// opens from the saved progress and says how it opens while locked, the tab bar and its bubble
// stay clear of the banner and the tools, taps on the settings panel leave a conversation where
// it is, the floating message leaves the top buttons free, no Chinese line starts with a stop,
// and taps in the story never reach the makeup tool under it. Each row is one run from a fresh
// data folder, judged by the scene dumps, prefs.json and the log.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/SaveKeys.h"
#include "support/Playthrough.h"

// Named apart from the other playthrough tables, which a unity batch may compile with it.
namespace storyshellfaults {
namespace {

using bbtest::PlayResult;
using bbtest::PlayRun;
using bbtest::SceneDump;
namespace keys = bb::SaveKeys;

using ShellCase = bbtest::PlayCase;

// A data folder whose player agreed before and holds these preferences.
std::function<void(const std::filesystem::path&)> WithPrefs(nlohmann::json prefs) {
  return [prefs](const std::filesystem::path& dir) mutable {
    prefs["UserChooseAgree"] = 1;
    std::ofstream(dir / "prefs.json") << prefs.dump();
  };
}

// A player who has been in the story mode, with the given levels unlocked, at the start of the
// makeup mode.
std::function<void(const std::filesystem::path&)> StoryPlayer(int unlockedLevels) {
  return WithPrefs({{keys::kUnlockStory, 1},
                    {keys::kEnterStory, 1},
                    {keys::kUnlockStoryLevel, unlockedLevels},
                    {keys::kMakeupProgress, "0,0"}});
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines)
    s += l + "\n";
  return s;
}

// Start, then the first step of the first level (the tweezers on both nose hairs): the tab bar
// is up again once it is done.
const std::string kStartAndTweezers = bbtest::JoinScript({bbtest::StartAndFirstMakeupStep()});

// From the home screen to the story menu, then into a level.
std::string IntoLevel(int level, std::initializer_list<std::string> lines) {
  return kStartAndTweezers + "tap @UICanvas/BottomBar/TabStory\nwait 0.8\n" +
         "tap @UICanvas/Story/MenuStory/Icon" + std::to_string(level) + "\nwait 1.6\n" +
         Lines(lines);
}

// A level's opening conversation of two lines, read to its end.
const std::initializer_list<std::string> kTalk = {
    "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.2",
    "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.6"};

// A tap on a node, then a dump of each of the frames that follow: "name0", "name1", ... .
std::string TapAndDumpFrames(const std::string& node, const std::string& name, int frames) {
  std::string s = "tap @" + node + "\n";
  for (int i = 0; i < frames; ++i)
    s += "dump {run}/" + name + std::to_string(i) + ".jsonl\nwait 0.0167\n";
  return s;
}

double Alpha(const SceneDump& d, const std::string& path) {
  const nlohmann::json* n = d.node(path);
  return n ? n->value("alpha", -1.0) : -1.0;
}

bool Intersect(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != 4 || b.size() != 4) return false;
  return a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
}

bool Inside(const std::vector<float>& inner, const std::vector<float>& outer) {
  return inner.size() == 4 && outer.size() == 4 && inner[0] >= outer[0] && inner[1] >= outer[1] &&
         inner[0] + inner[2] <= outer[0] + outer[2] && inner[1] + inner[3] <= outer[1] + outer[3];
}

// The tab bar is either wholly above the banner or gone from the screen: never half under it.
void BarClearOfTheBanner(const SceneDump& d, const std::string& frame) {
  SCOPED_TRACE(frame);
  if (!d.shown("UICanvas/BottomBar") || !d.shown("AdOverlay/Banner")) return;
  auto bar = d.rect("UICanvas/BottomBar");
  auto banner = d.rect("AdOverlay/Banner");
  ASSERT_EQ(bar.size() + banner.size(), 8u);
  bool above = bar[1] + bar[3] <= banner[1] + 0.5f;
  bool gone = bar[1] >= 960;
  EXPECT_TRUE(above || gone) << "bar at y " << bar[1] << ".." << bar[1] + bar[3] << ", banner from "
                             << banner[1];
}

// Closing punctuation no line may start with.
bool StartsWithClosing(const std::string& line) {
  static const char* const kClosing[] = {"。", "，", "、", "；", "：", "？", "！", "）",
                                         "」", "』", "】", "》", "〉", "…",  "”",  "’"};
  for (const char* c : kClosing)
    if (std::string_view(line).substr(0, std::string_view(c).size()) == c) return true;
  return false;
}

// Every wrapped text of a dump, checked line by line; returns how many wrapped texts it saw.
int CheckLineStarts(const bbtest::SceneDump& d, const std::vector<std::string>& paths) {
  int wrapped = 0;
  for (const std::string& path : paths) {
    const nlohmann::json* n = d.node(path);
    if (!n || !n->contains("lines")) continue;
    ++wrapped;
    for (const auto& line : (*n)["lines"])
      EXPECT_FALSE(StartsWithClosing(line.get<std::string>())) << path << ": " << line;
  }
  return wrapped;
}

const std::string kBubble = "UICanvas/BottomBar/UnlockMsg";
const std::string kDialogLine = "UICanvas/Story/Dialog/Msg";
const std::string kHintLine = "UICanvas/Story/GamingUI/HintPanel/Line";

const std::vector<ShellCase>& Cases() {
  static const std::vector<ShellCase> cases = {
      // The game was closed on the finish screen of the first makeup level: its Next, which
      // unlocks the stories, was never tapped, but the saved progress holds the level. At the
      // next start the story tab is open, marked by its dot and the hand.
      {"LeftOnTheFirstFinishScreenTheStoriesOpenAtTheNextStart",
       PlayRun()
           .withScript("wait 1\n")
           .withFrames(90)
           .withPrepare(WithPrefs({{keys::kMakeupProgress, "0,1"}})),
       [](const PlayResult& r) {
         EXPECT_EQ(r.pref(keys::kUnlockStory), 1);
         EXPECT_FALSE(r.dump.shown("UICanvas/BottomBar/TabStory/BtnTishi"));
         EXPECT_TRUE(r.dump.shown("UICanvas/BottomBar/TabStory/RedDot"));
         EXPECT_TRUE(r.dump.shown("UICanvas/BottomBar/TutorialHand"));
       }},
      // Played on through the finish screen, its Next opens the stories at once.
      {"TheFirstFinishScreensNextOpensTheStories",
       PlayRun().withAutoplay("makeup:1").withFrames(3600),
       [](const PlayResult& r) {
         EXPECT_EQ(r.pref(keys::kMakeupProgress), "0,1");
         EXPECT_EQ(r.pref(keys::kUnlockStory), 1);
         EXPECT_FALSE(r.dump.shown("UICanvas/BottomBar/TabStory/BtnTishi"));
         EXPECT_TRUE(r.dump.shown("UICanvas/BottomBar/TabStory/RedDot"));
       }},
      // A new player stays locked out until the first level is done.
      {"ANewPlayersStoryTabStaysLocked",
       PlayRun()
           .withScript("wait 1\n")
           .withFrames(90)
           .withPrepare(WithPrefs({{keys::kMakeupProgress, "0,0"}})),
       [](const PlayResult& r) {
         EXPECT_TRUE(r.pref(keys::kUnlockStory).is_null());
         EXPECT_TRUE(r.dump.shown("UICanvas/BottomBar/TabStory/BtnTishi"));
       }},
      // The locked tab answers a tap with how it unlocks, in a bubble inside the bar: the next
      // tool comes in at the right and is never under it.
      {"TheLockedTabSaysHowItUnlocksAndLeavesTheToolInView",
       PlayRun()
           .withScript(
               kStartAndTweezers +
               Lines({"tap @UICanvas/BottomBar/TabStory", "wait 0.2", "dump {run}/said.jsonl",
                      "screenshot {run}/said.png", "tap @UICanvas/NextToolBtn", "wait 0.5",
                      "dump {run}/tool.jsonl", "wait 0.5"}))
           .withFrames(720)
           .withPrepare(WithPrefs({{keys::kMakeupProgress, "0,0"}})),
       [](const PlayResult& r) {
         auto said = r.scriptDump("said.jsonl");
         ASSERT_TRUE(said.shown(kBubble));
         EXPECT_EQ(said.text(kBubble + "/Text"), "Finish Level 1 to unlock");
         EXPECT_TRUE(Inside(said.rect(kBubble), said.rect("UICanvas/BottomBar")))
             << "the bubble stays inside the tab bar";
         EXPECT_FALSE(Intersect(said.rect(kBubble), said.rect("UICanvas/BottomBar/TabStory")));
         EXPECT_FALSE(Intersect(said.rect(kBubble), said.rect("UICanvas/BottomBar/TabMakeup")));
         auto tool = r.scriptDump("tool.jsonl");
         ASSERT_TRUE(tool.shown("ToolParent/PaoMo"));
         if (tool.shown(kBubble)) {
           EXPECT_FALSE(Intersect(tool.rect(kBubble), tool.rect("ToolParent/PaoMo")));
         }
         // The bubble's place while it is up is where the tool rests once in.
         EXPECT_FALSE(Intersect(said.rect(kBubble), r.dump.rect("ToolParent/PaoMo")));
       }},
      {"TheLockedTabSaysHowItUnlocksInChinese",
       PlayRun()
           .withArgs({"--lang", "zh"})
           .withScript(kStartAndTweezers + Lines({"tap @UICanvas/BottomBar/TabStory", "wait 0.2",
                                                  "screenshot {run}/said.png"}))
           .withFrames(660)
           .withPrepare(WithPrefs({{keys::kMakeupProgress, "0,0"}})),
       [](const PlayResult& r) {
         ASSERT_TRUE(r.dump.shown(kBubble));
         EXPECT_EQ(r.dump.text(kBubble + "/Text"), "完成第1关\n即可解锁");
         EXPECT_TRUE(Inside(r.dump.rect(kBubble), r.dump.rect("UICanvas/BottomBar")));
         // The next step's button keeps its three characters on one line.
         ASSERT_NE(r.dump.node("UICanvas/NextToolBtn/Label"), nullptr);
         EXPECT_EQ(r.dump.text("UICanvas/NextToolBtn/Label"), "下一步");
         EXPECT_FALSE(r.dump.node("UICanvas/NextToolBtn/Label")->contains("lines"));
       }},
      // The settings opened during a conversation: its button, its switches and its panel take
      // their taps; the line underneath stays until the player taps the dialog again.
      {"SettingsTapsDuringAConversationLeaveTheLineWhereItIs",
       PlayRun()
           .withScript(IntoLevel(
               1, {"tap @UICanvas/Story/Dialog", "wait 0.5", "dump {run}/before.jsonl",
                   "tap @UICanvas/SettingsBtn", "wait 0.6", "tap 45 480", "wait 0.4",
                   "tap @UICanvas/Settings/Panel/Vibrate", "wait 0.4", "tap 45 300", "wait 0.4",
                   "screenshot {run}/settings.png", "tap @UICanvas/Settings/Panel/CloseBtn",
                   "wait 0.6", "dump {run}/after.jsonl", "tap @UICanvas/Story/Dialog", "wait 0.5",
                   "dump {run}/next.jsonl"}))
           .withFrames(1080)
           .withPrepare(StoryPlayer(1)),
       [](const PlayResult& r) {
         auto before = r.scriptDump("before.jsonl");
         auto after = r.scriptDump("after.jsonl");
         ASSERT_FALSE(before.text(kDialogLine).empty());
         EXPECT_EQ(after.text(kDialogLine), before.text(kDialogLine));
         EXPECT_EQ(Alpha(after, "UICanvas/Story/Dialog"), 1);
         EXPECT_EQ(r.pref(keys::kVibrateOn), 0) << "the switch took its tap";
         // A tap meant for the dialog still moves it on.
         EXPECT_NE(r.scriptDump("next.jsonl").text(kDialogLine), before.text(kDialogLine));
       }},
      // A wrong pick's message floats below the top buttons: Home and the hint stay in view,
      // and Home takes the player back to the menu while it shows.
      {"TheFloatingMessageLeavesTheTopButtonsFree",
       PlayRun()
           .withScript(IntoLevel(8, kTalk) +
                       Lines({"wait 0.6", "tap @UICanvas/Story/Level8/Stages/Stage1/Cup",
                              "wait 0.6", "dump {run}/msg.jsonl", "screenshot {run}/msg.png",
                              "tap 75 205", "wait 0.8"}))
           .withFrames(1140)
           .withPrepare(StoryPlayer(8)),
       [](const PlayResult& r) {
         auto msg = r.scriptDump("msg.jsonl");
         EXPECT_GT(Alpha(msg, "UICanvas/Story/Message"), 0.9);
         EXPECT_FALSE(msg.text("UICanvas/Story/Message/Text").empty());
         auto box = msg.rect("UICanvas/Story/Message");
         for (const char* button : {"BackBtn", "HintBtn"}) {
           auto b = msg.rect(std::string("UICanvas/Story/GamingUI/MainUI/") + button);
           ASSERT_EQ(b.size(), 4u) << button;
           EXPECT_FALSE(Intersect(box, b)) << button;
         }
         EXPECT_FALSE(r.dump.shown("UICanvas/Story/Level8")) << "Home left the level";
         EXPECT_GT(Alpha(r.dump, "UICanvas/Story/MenuStory"), 0.9);
       }},
      // Chinese: no wrapped line starts with a stop or a closing mark — the hint of the
      // glasses and Grandma's first line among them.
      {"NoChineseLineStartsWithClosingPunctuation",
       PlayRun()
           .withArgs({"--lang", "zh"})
           .withScript(
               IntoLevel(1, {"wait 3", "dump {run}/talk.jsonl", "tap @UICanvas/Story/Dialog",
                             "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.2",
                             "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog",
                             "wait 0.6", "tap @UICanvas/Story/GamingUI/MainUI/HintBtn", "wait 0.3",
                             "tap @UICanvas/Story/GamingUI/HintPanel/MoreBtn", "wait 0.4",
                             "dump {run}/hint.jsonl", "screenshot {run}/hint.png"}))
           .withFrames(1140)
           .withPrepare(StoryPlayer(1)),
       [](const PlayResult& r) {
         auto hint = r.scriptDump("hint.jsonl");
         ASSERT_NE(hint.node(kHintLine), nullptr);
         ASSERT_TRUE(hint.node(kHintLine)->contains("lines")) << hint.text(kHintLine);
         std::vector<std::string> texts = {kHintLine, kDialogLine,
                                           "UICanvas/Story/GamingUI/MainUI/Task/Text",
                                           "UICanvas/Story/Message/Text"};
         EXPECT_GE(CheckLineStarts(hint, texts), 1);
         CheckLineStarts(r.scriptDump("talk.jsonl"), texts);
       }},
      // A tool that was starting as the player switched to the stories (no banner: the bar
      // slides away over a second) stays out of reach under the story screens.
      {"StoryTapsNeverReachTheMakeupToolUnderThem",
       PlayRun()
           .withArgs({"--ads", "none", "--verbose"})
           .withScript(
               kStartAndTweezers +
               Lines({"tap @UICanvas/NextToolBtn", "wait 0.1", "tap @UICanvas/BottomBar/TabStory",
                      "wait 0.8", "tap 270 400", "wait 0.3", "tap @UICanvas/Story/MenuStory/Icon1",
                      "wait 1.6", "tap 270 500", "wait 0.5", "tap 100 300", "wait 0.5",
                      "drag 100 300 400 600 0.5", "wait 0.5"}))
           .withFrames(900)
           .withPrepare(StoryPlayer(1)),
       [](const PlayResult& r) {
         EXPECT_TRUE(r.dump.shown("UICanvas/Story/Level1"));
         EXPECT_TRUE(r.dump.shown("ToolParent/PaoMo")) << "the tool is still there, untouched";
         EXPECT_EQ(r.log.find("painted share"), std::string::npos);
         EXPECT_TRUE(r.pref(keys::ToolHintSeen("PaoMo")).is_null()) << "its hint is still due";
       }},
      // Start and the next tool with the banner at the bottom: in every frame the tab bar is
      // above the banner or gone, never half under it.
      {"TheBannerNeverCoversTheTabBar",
       PlayRun()
           .withScript("wait 0.5\n" + TapAndDumpFrames("UICanvas/HomePage/StartBtn", "start", 8) +
                       "wait 3.5\n" + kStartAndTweezers.substr(kStartAndTweezers.find("press")) +
                       "dump {run}/between.jsonl\n" +
                       TapAndDumpFrames("UICanvas/NextToolBtn", "next", 8))
           .withFrames(720)
           .withPrepare(WithPrefs({{keys::kMakeupProgress, "0,0"}})),
       [](const PlayResult& r) {
         auto between = r.scriptDump("between.jsonl");
         ASSERT_TRUE(between.shown("AdOverlay/Banner"));
         ASSERT_TRUE(between.shown("UICanvas/NextToolBtn"));
         BarClearOfTheBanner(between, "between the steps");
         for (const char* name : {"start", "next"})
           for (int i = 0; i < 8; ++i)
             BarClearOfTheBanner(r.scriptDump(name + std::to_string(i) + ".jsonl"),
                                 name + std::to_string(i));
         EXPECT_TRUE(r.scriptDump("next7.jsonl").shown("ToolParent/PaoMo"));
       }},
  };
  return cases;
}

class StoryShellFaultsPlaythrough : public testing::TestWithParam<ShellCase> {};

TEST_P(StoryShellFaultsPlaythrough, PlaysAsAPlayerSeesIt) {
  bbtest::PlayAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(MainScene, StoryShellFaultsPlaythrough, testing::ValuesIn(Cases()),
                         bbtest::PlayCaseName());

}  // namespace
}  // namespace storyshellfaults
