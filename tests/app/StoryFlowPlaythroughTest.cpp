// The story levels' hints and the levels that fade, teach and pack, played on the main scene as
// a player meets them: pointer input only, judged by the scene dumps, prefs.json and the bridge
// log. Each row is one run from a fresh data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/Playthrough.h"

namespace storyflowplay {

using bbtest::PlayResult;
using bbtest::PlayRun;
using bbtest::SceneDump;

using StoryCase = bbtest::PlayCase;

// A player who has been in the story mode before, with the given levels unlocked, at the start
// of the makeup mode.
std::function<void(const std::filesystem::path&)> StoryPlayer(int unlockedLevels) {
  return bbtest::WithPrefs(bbtest::StoryUnlocked(unlockedLevels));
}

// From the home screen to the story menu, then into a level.
std::string IntoLevel(int level, std::initializer_list<const char*> lines) {
  // The tab bar is there between the makeup steps (a tool at work takes it down): the first
  // step, the tweezers on both nose hairs, is played before the story tab is tapped.
  std::string s = bbtest::JoinScript({bbtest::StartAndFirstMakeupStep()}) +
                  "tap @UICanvas/BottomBar/TabStory\nwait 0.8\ntap @UICanvas/Story/MenuStory/Icon" +
                  std::to_string(level) + "\nwait 1.6\n";
  for (const char* l : lines)
    s += std::string(l) + "\n";
  return s;
}

// The level's opening conversation, read line by line.
#define TALK                                                                          \
  "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.2", \
      "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.6"

const std::string kPanel = "UICanvas/Story/GamingUI/HintPanel";
const std::string kHand = "UICanvas/Story/GamingUI/HintHand";

// The alpha of a node's picture colour.
double ColorAlpha(const SceneDump& d, const std::string& path) {
  const nlohmann::json* n = d.node(path);
  return n && n->contains("color") ? (*n)["color"][3].get<double>() : -1.0;
}

// The centre of a node's rectangle on screen.
std::pair<float, float> Centre(const SceneDump& d, const std::string& path) {
  auto r = d.rect(path);
  return r.size() == 4 ? std::pair{r[0] + r[2] / 2, r[1] + r[3] / 2} : std::pair{-1.f, -1.f};
}

// Names of the analytics events sent, in order.
std::vector<std::string> Events(const PlayResult& r) {
  std::vector<std::string> out;
  for (const auto& call : r.bridgeCalls("logThinkingDataEvent"))
    out.push_back(call["args"][0]);
  return out;
}

int Count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<int>(std::count(v.begin(), v.end(), s));
}

const std::vector<StoryCase>& Cases() {
  static const std::vector<StoryCase> cases = {
      // Every hint of Grandma's glasses step in turn — the line, the hand on the glasses, the
      // hand dragging from the bag to Grandma — then the skip through a reward video: closed
      // early it asks for the whole video, watched to the end it finishes the level.
      {"EveryHintOfTheFirstLevelThenTheSkipThroughAVideo",
       PlayRun()
           .withScript(IntoLevel(1, {TALK,
                                     "tap @UICanvas/Story/GamingUI/MainUI/HintBtn",
                                     "wait 0.3",
                                     "dump {run}/line.jsonl",
                                     "tap @UICanvas/Story/GamingUI/HintPanel/MoreBtn",
                                     "wait 0.3",
                                     "dump {run}/point.jsonl",
                                     "tap @UICanvas/Story/GamingUI/HintPanel/CloseBtn",
                                     "wait 0.3",
                                     "dump {run}/closed.jsonl",
                                     "tap @UICanvas/Story/GamingUI/MainUI/HintBtn",
                                     "wait 0.3",
                                     "tap @UICanvas/Story/GamingUI/HintPanel/MoreBtn",
                                     "wait 0.3",
                                     "dump {run}/drag.jsonl",
                                     "tap @UICanvas/Story/GamingUI/HintPanel/SkipBtn",
                                     "wait 0.3",
                                     "tap @AdOverlay/RewardVideo/CloseBtn",
                                     "wait 0.3",
                                     "dump {run}/early.jsonl",
                                     "tap @UICanvas/Story/GamingUI/HintPanel/SkipBtn",
                                     "wait 0.3",
                                     "tap @AdOverlay/RewardVideo/WatchBtn",
                                     "wait 2.5",
                                     "dump {run}/win.jsonl"}))
           .withFrames(1540)
           .withPrepare(StoryPlayer(1)),
       [](const PlayResult& r) {
         auto line = r.scriptDump("line.jsonl");
         EXPECT_EQ(line.alpha(kPanel), 1);
         EXPECT_EQ(line.text(kPanel + "/Line"),
                   "Grandma can't see without her glasses. Have a look around the room.");
         EXPECT_FALSE(line.shown(kHand)) << "the first hint only talks";
         EXPECT_TRUE(line.shown(kPanel + "/MoreBtn"));
         EXPECT_FALSE(line.shown(kPanel + "/SkipBtn"));
         auto point = r.scriptDump("point.jsonl");
         EXPECT_EQ(point.text(kPanel + "/Line"),
                   "The glasses are on the sofa, next to the cushion. Tap them.");
         ASSERT_TRUE(point.shown(kHand));
         auto [gx, gy] = Centre(point, "UICanvas/Story/Level1/Glasses");
         auto hand = point.rect(kHand);
         ASSERT_EQ(hand.size(), 4u);
         // The fingertip (top middle of the hand) is on the glasses.
         EXPECT_NEAR(hand[0] + hand[2] * 0.54f, gx, 20);
         EXPECT_NEAR(hand[1], gy, 30);
         // Closed, the panel lets the player act; the hand keeps pointing.
         auto closed = r.scriptDump("closed.jsonl");
         EXPECT_EQ(closed.alpha(kPanel), 0);
         EXPECT_TRUE(closed.shown(kHand));
         // Opened again it goes on from the hint the player had reached.
         auto drag = r.scriptDump("drag.jsonl");
         EXPECT_EQ(drag.text(kPanel + "/Line"), "Now drag the glasses from your bag onto Grandma.");
         EXPECT_TRUE(drag.shown(kHand));
         EXPECT_FALSE(drag.shown(kPanel + "/MoreBtn"));
         EXPECT_TRUE(drag.shown(kPanel + "/SkipBtn"));
         EXPECT_EQ(drag.text(kPanel + "/SkipBtn/Label"), "Watch a video to skip");
         auto early = r.scriptDump("early.jsonl");
         EXPECT_EQ(early.text(kPanel + "/Line"),
                   "Watch the video to the end to skip, or try again later.");
         EXPECT_EQ(early.alpha("UICanvas/Story/GamingUI/WinUI"), 0) << "no skip yet";
         auto win = r.scriptDump("win.jsonl");
         EXPECT_EQ(win.alpha("UICanvas/Story/GamingUI/WinUI"), 1);
         EXPECT_EQ(win.alpha(kPanel), 0);
         EXPECT_FALSE(win.shown(kHand));
         EXPECT_EQ(r.pref("hint_used0"), 1);
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 2);
         auto events = Events(r);
         EXPECT_EQ(Count(events, "storyhint"), 3);
         EXPECT_EQ(Count(events, "storyskip"), 1);
         EXPECT_EQ(Count(events, "ad_triger2"), 2);
         EXPECT_EQ(Count(events, "ad_show2"), 1);
         EXPECT_EQ(Count(events, "storyfinish"), 1);
         for (const auto& call : r.bridgeCalls("logThinkingDataEvent"))
           if (call["args"][0] == "storyhint") {
             EXPECT_EQ(call["args"][1]["game"], "story");
             EXPECT_EQ(call["args"][1]["index"], 1);
           }
       }},
      // Grandma's birthday as a new player meets it: the talk, the tutorial hand on the
      // lipstick, the crayon picked by mistake (a cross and a word), the lipstick and the blush
      // brush dragged onto Grandma, the fade to her party, the last words and the win.
      {"GrandmasBirthdayPaintedAndWon",
       PlayRun()
           .withScript(
               IntoLevel(7, {TALK,
                             "wait 1.3",
                             "dump {run}/tutor.jsonl",
                             "wait 0.6",
                             "tap @UICanvas/Story/Level7/Stage/CrayonPick",
                             "wait 0.3",
                             "dump {run}/wrong.jsonl",
                             "wait 1.0",
                             "tap @UICanvas/Story/Level7/Stage/LipstickPick",
                             "wait 1.6",
                             "dump {run}/tool.jsonl",
                             "press @UICanvas/Story/Level7/World/Tools/LipstickTool",
                             "move 270 506 0.6",
                             "wait 0.1",
                             "release",
                             "wait 1.8",
                             "dump {run}/lips.jsonl",
                             "tap @UICanvas/Story/Level7/Stage/BlushPick",
                             "wait 1.6",
                             "press @UICanvas/Story/Level7/World/Tools/BlushTool",
                             "move 208 483 0.6",
                             "wait 0.1",
                             "release",
                             "wait 3.2",
                             "dump {run}/party.jsonl",
                             "wait 1.5",
                             TALK,
                             "wait 2.6",
                             "dump {run}/win.jsonl",
                             "tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn",
                             "wait 0.8"}))
           .withFrames(2040)
           .withPrepare(StoryPlayer(7)),
       [](const PlayResult& r) {
         const std::string level = "UICanvas/Story/Level7/";
         auto tutor = r.scriptDump("tutor.jsonl");
         EXPECT_TRUE(tutor.shown(level + "Stage/TutorHand1"));
         EXPECT_EQ(tutor.text("UICanvas/Story/GamingUI/MainUI/Task/Text"),
                   "Tap the lipstick, then drag it onto Grandma's lips.");
         auto wrong = r.scriptDump("wrong.jsonl");
         EXPECT_EQ(ColorAlpha(wrong, level + "Stage/CrayonPick/Cross"), 1);
         EXPECT_EQ(wrong.text("UICanvas/Story/Message/Text"),
                   "A crayon is for drawing, not for faces!");
         EXPECT_FALSE(wrong.shown(level + "Stage/TutorHand1")) << "the first press put it away";
         auto tool = r.scriptDump("tool.jsonl");
         EXPECT_TRUE(tool.shown(level + "World/Tools/LipstickTool"));
         EXPECT_FALSE(tool.shown(level + "Stage/LipstickPick"));
         auto lips = r.scriptDump("lips.jsonl");
         EXPECT_EQ(ColorAlpha(lips, level + "World/Lips"), 1);
         EXPECT_EQ(lips.text("UICanvas/Story/GamingUI/MainUI/Task/Text"),
                   "Now tap the blush brush and brush Grandma's cheeks.");
         auto party = r.scriptDump("party.jsonl");
         EXPECT_EQ(party.alpha(level + "PartyPage"), 1);
         EXPECT_EQ(party.alpha(level + "Stage"), 0);
         EXPECT_FALSE(party.shown(level + "World/Face")) << "faded out under the cover";
         auto win = r.scriptDump("win.jsonl");
         EXPECT_EQ(win.alpha("UICanvas/Story/GamingUI/WinUI"), 1);
         EXPECT_EQ(win.text("UICanvas/Story/GamingUI/WinUI/Panel/Message"),
                   "Grandma shines at her birthday party!");
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 8);
         EXPECT_EQ(r.pref("maxStoryLevel"), 7);
         EXPECT_EQ(r.pref("TutorStep8"), 1) << "the tutorial is not shown again";
         EXPECT_EQ(r.pref("TutorHand1"), 1);
         EXPECT_EQ(r.pref("makeup_progress"), "0,0") << "the story's tools leave the makeup alone";
         EXPECT_EQ(r.dump.node("UICanvas/Story/Level7"), nullptr) << "the level was cleared";
         EXPECT_EQ(r.dump.alpha("UICanvas/Story/MenuStory/Icon8"), 1) << "the next level is open";
       }},
      // Grandma's birthday again after its tutorial was seen ("TutorStep8"): no tutorial hand,
      // and the hints' hand drags from where the tool rests onto the lips, a world picture seen
      // through the camera.
      {"GrandmasBirthdayAgainWithoutTheTutorialAndWithHints",
       PlayRun()
           .withScript(IntoLevel(7, {TALK, "wait 1.5", "dump {run}/start.jsonl",
                                     "tap @UICanvas/Story/GamingUI/MainUI/HintBtn", "wait 0.3",
                                     "tap @UICanvas/Story/GamingUI/HintPanel/MoreBtn", "wait 0.3",
                                     "tap @UICanvas/Story/GamingUI/HintPanel/MoreBtn", "wait 1.25",
                                     "dump {run}/hint.jsonl"}))
           .withFrames(1140)
           .withPrepare([](const std::filesystem::path& dir) {
             std::ofstream(dir / "prefs.json") << nlohmann::json{
                 {"UserChooseAgree", 1},  {"UnlockStory", 1}, {"EnterStory", 1},
                 {"UnlockStoryLevel", 7}, {"TutorStep8", 1},  {"makeup_progress", "0,0"}};
           }),
       [](const PlayResult& r) {
         const std::string level = "UICanvas/Story/Level7/";
         auto start = r.scriptDump("start.jsonl");
         EXPECT_FALSE(start.shown(level + "Stage/TutorHand1"));
         EXPECT_EQ(start.node(level + "Stage/LipstickPick")->value("puzzleState", ""), "Start")
             << "the level goes on without its tutorial";
         auto hint = r.scriptDump("hint.jsonl");
         EXPECT_EQ(hint.text(kPanel + "/Line"), "Drag the lipstick up onto Grandma's lips.");
         auto [lx, ly] = Centre(hint, level + "World/Lips");
         auto hand = hint.rect(kHand);
         ASSERT_EQ(hand.size(), 4u);
         // At the end of its drag, the fingertip is on the lips.
         EXPECT_NEAR(hand[0] + hand[2] * 0.54f, lx, 12);
         EXPECT_NEAR(hand[1] + hand[3] * 0.06f, ly, 12);
         EXPECT_EQ(r.pref("hint_used6"), 1);
       }},
      // Packing for the trip: the cup, the cactus and Kitty are the wrong picks of the three
      // stages; the stage done shows as n/3; after the straps the suitcase leaves and Grandma
      // says goodbye.
      {"PackingForTheTripInThreeStagesAndWon",
       PlayRun()
           .withScript(
               IntoLevel(8, {TALK,
                             "wait 0.6",
                             "tap @UICanvas/Story/Level8/Stages/Stage1/Cup",
                             "wait 0.3",
                             "dump {run}/cup.jsonl",
                             "wait 0.7",
                             "tap @UICanvas/Story/Level8/Stages/Stage1/Shirt",
                             "wait 0.5",
                             "tap @UICanvas/Story/Level8/Stages/Stage1/Dress",
                             "wait 0.6",
                             "dump {run}/stage1.jsonl",
                             "wait 1.4",
                             "dump {run}/stage2.jsonl",
                             "tap @UICanvas/Story/Level8/Stages/Stage2/Cactus",
                             "wait 0.8",
                             "tap @UICanvas/Story/Level8/Stages/Stage2/Toothbrush",
                             "wait 0.5",
                             "tap @UICanvas/Story/Level8/Stages/Stage2/Book",
                             "wait 2.4",
                             "tap @UICanvas/Story/Level8/Stages/Stage3/Kitty",
                             "wait 0.8",
                             "dump {run}/stage3.jsonl",
                             "tap @UICanvas/Story/Level8/Stages/Stage3/Lid",
                             "wait 0.6",
                             "tap @UICanvas/Story/Level8/StrapHolder/Strap1",
                             "wait 0.4",
                             "tap @UICanvas/Story/Level8/StrapHolder/Strap2",
                             "wait 0.6",
                             "dump {run}/closed.jsonl",
                             "wait 5",
                             TALK,
                             "wait 2.6",
                             "dump {run}/win.jsonl",
                             "tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn",
                             "wait 0.8"}))
           .withFrames(2540)
           .withPrepare(StoryPlayer(8)),
       [](const PlayResult& r) {
         const std::string level = "UICanvas/Story/Level8/";
         const std::string task = "UICanvas/Story/GamingUI/MainUI/Task/Text";
         auto cup = r.scriptDump("cup.jsonl");
         EXPECT_EQ(cup.text(task), "1/3 Fold the clothes: tap each one.");
         EXPECT_EQ(cup.text("UICanvas/Story/Message/Text"),
                   "A cup doesn't fold — it stays in the kitchen!");
         EXPECT_TRUE(cup.shown(level + "Stages/Stage1/Cup")) << "a wrong pick stays where it is";
         auto stage1 = r.scriptDump("stage1.jsonl");
         EXPECT_EQ(stage1.text(level + "Pack/Progress"), "1/3");
         EXPECT_GT(stage1.alpha(level + "Pack"), 0.5);
         EXPECT_EQ(ColorAlpha(stage1, level + "Suitcase/In/ShirtIn"), 1);
         EXPECT_FALSE(stage1.shown(level + "Stages/Stage1"));
         auto stage2 = r.scriptDump("stage2.jsonl");
         EXPECT_TRUE(stage2.shown(level + "Stages/Stage2/Toothbrush"));
         EXPECT_EQ(stage2.text(task), "2/3 Pack what Grandma needs: tap it.");
         auto stage3 = r.scriptDump("stage3.jsonl");
         EXPECT_EQ(stage3.text(task), "3/3 Close the lid, then buckle both straps.");
         EXPECT_EQ(stage3.text("UICanvas/Story/Message/Text"),
                   "Kitty, you can't come in the suitcase!");
         auto closed = r.scriptDump("closed.jsonl");
         EXPECT_EQ(ColorAlpha(closed, level + "Suitcase/Closed"), 1);
         EXPECT_EQ(ColorAlpha(closed, level + "Suitcase/Buckle1"), 1);
         EXPECT_EQ(ColorAlpha(closed, level + "Suitcase/Buckle2"), 1);
         EXPECT_EQ(closed.text(level + "Pack/Progress"), "3/3");
         auto win = r.scriptDump("win.jsonl");
         EXPECT_EQ(win.alpha("UICanvas/Story/GamingUI/WinUI"), 1);
         EXPECT_EQ(win.text("UICanvas/Story/GamingUI/WinUI/Panel/Message"),
                   "The suitcase is packed for the seaside!");
         EXPECT_EQ(win.alpha(level + "Suitcase"), 0) << "sent off";
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 9);
         EXPECT_EQ(r.pref("maxStoryLevel"), 8);
         EXPECT_EQ(r.dump.node("UICanvas/Story/Level8"), nullptr) << "the level was cleared";
       }},
      // Where the platform has no reward video the skip is free: Kitty's bowls step, every hint
      // (the hand on the fish, then from the bag into the fish bowl), then the skip.
      {"EveryHintOfTheSecondLevelThenAFreeSkipWithoutAds",
       PlayRun()
           .withArgs({"--ads", "none"})
           .withScript(IntoLevel(
               2, {TALK, "tap @UICanvas/Story/GamingUI/MainUI/HintBtn", "wait 0.3",
                   "tap @UICanvas/Story/GamingUI/HintPanel/MoreBtn", "wait 0.3",
                   "dump {run}/point.jsonl", "tap @UICanvas/Story/GamingUI/HintPanel/MoreBtn",
                   "wait 0.3", "dump {run}/last.jsonl",
                   "tap @UICanvas/Story/GamingUI/HintPanel/SkipBtn", "wait 2.5",
                   "dump {run}/win.jsonl"}))
           .withFrames(1240)
           .withPrepare(StoryPlayer(2)),
       [](const PlayResult& r) {
         auto point = r.scriptDump("point.jsonl");
         EXPECT_EQ(point.text(kPanel + "/Line"), "Tap the fish and the milk to pick them up.");
         EXPECT_TRUE(point.shown(kHand));
         auto last = r.scriptDump("last.jsonl");
         EXPECT_EQ(last.text(kPanel + "/SkipBtn/Label"), "Skip this level");
         auto win = r.scriptDump("win.jsonl");
         EXPECT_EQ(win.alpha("UICanvas/Story/GamingUI/WinUI"), 1);
         EXPECT_EQ(r.pref("hint_used1"), 1);
         EXPECT_EQ(r.pref("hint_used0"), nullptr);
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 3);
         auto events = Events(r);
         EXPECT_EQ(Count(events, "storyhint"), 3);
         EXPECT_EQ(Count(events, "ad_triger2"), 0);
         EXPECT_TRUE(r.bridgeCalls("showRewardVideo").empty());
       }},
  };
  return cases;
}

class StoryFlowPlaythrough : public testing::TestWithParam<StoryCase> {};

TEST_P(StoryFlowPlaythrough, PlaysAsAPlayerSeesIt) {
  bbtest::PlayAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(MainScene, StoryFlowPlaythrough, testing::ValuesIn(Cases()),
                         bbtest::PlayCaseName());

}  // namespace storyflowplay
