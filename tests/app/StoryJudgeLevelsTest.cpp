// The story levels built from the judging and counting pieces, played on the main scene with the
// pointer only, as a player meets them: Grandma's recipe cards (a memory game) and her garden.
// Each makes one wrong move and recovers, wins, and leaves the next level unlocked.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Playthrough.h"

// A named namespace: the test sources are compiled in unity batches.
namespace bbtest::judge_levels {

using bbtest::JoinScript;
using bbtest::PlayResult;
using bbtest::PlayRun;
using bbtest::SceneDump;
using bbtest::StoryUnlocked;
using bbtest::WithPrefs;

// From the home screen into story level n, through its talk of `lines` lines.
std::vector<std::string> IntoLevel(int n, int lines) {
  std::vector<std::string> s = bbtest::StartAndFirstMakeupStep();
  s.insert(s.end(), {"tap @UICanvas/BottomBar/TabStory", "wait 0.5",
                     "tap @UICanvas/Story/MenuStory/Icon" + std::to_string(n), "wait 1.6"});
  // Each line is typed out; the first tap completes it, the second moves on.
  for (int i = 0; i < lines; ++i) {
    s.emplace_back("tap @UICanvas/Story/Dialog");
    s.emplace_back("wait 0.3");
    s.emplace_back("tap @UICanvas/Story/Dialog");
    s.emplace_back("wait 0.3");
  }
  s.push_back("wait 0.3");
  return s;
}

std::string State(const SceneDump& d, const std::string& path, const char* key = "puzzleState") {
  const nlohmann::json* n = d.node(path);
  return n ? n->value(key, "") : "missing";
}

// ---- level 5: Grandma's recipe cards --------------------------------------------------------

const std::string kBoard = "UICanvas/Story/Level5/Board/";

// The seed fixes the deal; a first run reads it from the table as the player would see it if
// every card were turned, so the second run knows where the pairs are.
std::map<std::string, std::vector<int>> ReadDeal() {
  std::vector<std::string> s = IntoLevel(5, 3);
  s.push_back("dump {run}/deal.jsonl");
  PlayResult r = bbtest::Play(PlayRun()
                                  .withScript(JoinScript({s}))
                                  .withFrames(1100)
                                  .withPrepare(WithPrefs(StoryUnlocked(5))));
  std::map<std::string, std::vector<int>> deal;
  SceneDump d = r.scriptDump("deal.jsonl");
  for (int k = 1; k <= 10; ++k) {
    const nlohmann::json* pic = d.node(kBoard + "Card" + std::to_string(k) + "/Front/Picture");
    if (pic) deal[pic->value("sprite", "")].push_back(k);
  }
  return deal;
}

TEST(StoryJudgeLevels, GrandmasRecipeCardsArePairedAfterOneWrongPair) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  auto deal = ReadDeal();
  ASSERT_EQ(deal.size(), 5u) << "five pictures, two cards each";
  std::vector<std::vector<int>> pairs;
  for (auto& [sprite, cards] : deal) {
    ASSERT_EQ(cards.size(), 2u) << sprite;
    pairs.push_back(cards);
  }
  auto card = [](int k) { return "@" + kBoard + "Card" + std::to_string(k); };
  // The wrong move: the first card of two different pairs.
  int wrongA = pairs[0][0], wrongB = pairs[1][0];
  std::vector<std::string> s = IntoLevel(5, 3);
  s.insert(s.end(),
           {"dump {run}/board.jsonl", "tap " + card(wrongA), "wait 0.3", "tap " + card(wrongB),
            "wait 0.2", "dump {run}/wrong.jsonl", "wait 1.2", "dump {run}/back.jsonl"});
  for (const auto& p : pairs)
    s.insert(s.end(), {"tap " + card(p[0]), "wait 0.4", "tap " + card(p[1]), "wait 0.8"});
  s.insert(s.end(), {"dump {run}/paired.jsonl", "wait 3.5", "dump {run}/win.jsonl",
                     "tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn", "wait 0.8"});
  PlayResult r = bbtest::Play(PlayRun()
                                  .withScript(JoinScript({s}))
                                  .withFrames(2300)
                                  .withPrepare(WithPrefs(StoryUnlocked(5))));
  SCOPED_TRACE("game log:\n" + r.log);
  ASSERT_EQ(r.exitCode, 0);
  auto front = [](int k) { return kBoard + "Card" + std::to_string(k) + "/Front"; };

  SceneDump board = r.scriptDump("board.jsonl");
  EXPECT_EQ(board.text("UICanvas/Story/GamingUI/MainUI/Task/Text"),
            "Turn over two cards at a time and find all five pairs.");
  for (int k = 1; k <= 10; ++k)
    EXPECT_FALSE(board.shown(front(k))) << "every card starts face down";

  // A wrong pair shows both faces, says so and buzzes, then both turn back by themselves.
  SceneDump wrong = r.scriptDump("wrong.jsonl");
  EXPECT_TRUE(wrong.shown(front(wrongA)));
  EXPECT_TRUE(wrong.shown(front(wrongB)));
  EXPECT_EQ(State(wrong, kBoard.substr(0, kBoard.size() - 1), "puzzleLast"), "OnWrong");
  EXPECT_EQ(wrong.text("UICanvas/Story/Message/Text"), "Not a pair. They turn back.");
  SceneDump back = r.scriptDump("back.jsonl");
  EXPECT_FALSE(back.shown(front(wrongA)));
  EXPECT_FALSE(back.shown(front(wrongB)));
  EXPECT_EQ(State(back, kBoard + "Card" + std::to_string(wrongA)), "Start") << "plays again";
  EXPECT_FALSE(r.bridgeCalls("vibrator").empty());

  // Right pairs stay face up with a sparkle; the fifth wins the level.
  SceneDump paired = r.scriptDump("paired.jsonl");
  for (int k = 1; k <= 10; ++k) {
    EXPECT_TRUE(paired.shown(front(k))) << k;
    EXPECT_TRUE(paired.shown(kBoard + "Card" + std::to_string(k) + "/Sparkle")) << k;
    EXPECT_EQ(State(paired, kBoard + "Card" + std::to_string(k)), "End") << "takes no more taps";
  }
  EXPECT_TRUE(paired.shown("UICanvas/Story/Level5/Grandma/Happy"));
  SceneDump win = r.scriptDump("win.jsonl");
  EXPECT_EQ(State(win, kBoard.substr(0, kBoard.size() - 1)), "End");
  EXPECT_DOUBLE_EQ(win.alpha("UICanvas/Story/GamingUI/WinUI"), 1);
  EXPECT_EQ(win.text("UICanvas/Story/GamingUI/WinUI/Panel/Message"),
            "Grandma's recipes are sorted. Time to bake!");
  EXPECT_EQ(r.dump.node("UICanvas/Story/Level5"), nullptr) << "the level was cleared";
  EXPECT_EQ(r.pref("UnlockStoryLevel"), 6);
  EXPECT_EQ(r.pref("maxStoryLevel"), 5);
  EXPECT_DOUBLE_EQ(r.dump.alpha("UICanvas/Story/MenuStory/Icon6"), 1) << "the next icon is open";
}

// ---- level 6: Grandma's garden --------------------------------------------------------------

const std::string kWorld = "UICanvas/Story/Level6/Garden/World/";

// The can is held over each drooping flower until it perks up (the held time is summed per
// flower), then the bee is dropped on the tulip first (wrong, it stays for another try) and then
// on the rose.
TEST(StoryJudgeLevels, GrandmasGardenIsWateredAndTheBeeFindsTheRose) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  auto at = [](const std::string& path) { return " @" + kWorld + path; };
  std::vector<std::string> s = IntoLevel(6, 3);
  s.insert(s.end(), {"dump {run}/garden.jsonl",
                     "press" + at("Can"),
                     "move" + at("Flower1/Droop") + " 0.4",
                     "wait 0.6",
                     "dump {run}/pouring.jsonl",
                     "wait 1.7",
                     "move" + at("Flower2/Droop") + " 0.4",
                     "wait 2.3",
                     "move" + at("Flower3/Droop") + " 0.4",
                     "wait 2.3",
                     "release",
                     "wait 1.0",
                     "dump {run}/watered.jsonl",
                     "press" + at("Bee"),
                     "move" + at("Flower1/Perky") + " 0.4",
                     "release",
                     "wait 0.3",
                     "dump {run}/wrong.jsonl",
                     "wait 1.0",
                     "press" + at("Bee"),
                     "move" + at("Flower2/Perky") + " 0.4",
                     "release",
                     "wait 3.5",
                     "dump {run}/win.jsonl",
                     "tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn",
                     "wait 0.8"});
  PlayResult r = bbtest::Play(PlayRun()
                                  .withScript(JoinScript({s}))
                                  .withFrames(2300)
                                  .withPrepare(WithPrefs(StoryUnlocked(6))));
  SCOPED_TRACE("game log:\n" + r.log);
  ASSERT_EQ(r.exitCode, 0);

  SceneDump garden = r.scriptDump("garden.jsonl");
  EXPECT_EQ(garden.text("UICanvas/Story/GamingUI/MainUI/Task/Text"),
            "Hold the watering can over each drooping flower until it perks up.");
  EXPECT_TRUE(garden.shown(kWorld + "CanGlow")) << "the can to pick up is marked";
  EXPECT_FALSE(garden.shown(kWorld + "Bee"));
  // While the can is over a flower the water drops on it; the mark has gone with the first move.
  SceneDump pouring = r.scriptDump("pouring.jsonl");
  EXPECT_TRUE(pouring.shown(kWorld + "Flower1/Drops"));
  EXPECT_FALSE(pouring.shown(kWorld + "Flower1/Perky")) << "not held long enough yet";
  EXPECT_FALSE(pouring.shown(kWorld + "CanGlow"));

  SceneDump watered = r.scriptDump("watered.jsonl");
  for (const char* f : {"Flower1", "Flower2", "Flower3"}) {
    EXPECT_TRUE(watered.shown(kWorld + f + "/Perky")) << f;
    EXPECT_FALSE(watered.shown(kWorld + f + "/Droop")) << f;
  }
  EXPECT_EQ(State(watered, kWorld + "Watering"), "End");
  EXPECT_FALSE(watered.shown(kWorld + "Can"));
  EXPECT_TRUE(watered.shown(kWorld + "Bee"));
  EXPECT_EQ(watered.text("UICanvas/Story/GamingUI/MainUI/Task/Text"),
            "Now drag the bee to the pink rose.");

  // The tulip is the wrong flower: said, buzzed, and the bee can be picked up again.
  SceneDump wrong = r.scriptDump("wrong.jsonl");
  EXPECT_EQ(State(wrong, kWorld + "Bee", "puzzleLast"), "OnWrong");
  EXPECT_EQ(State(wrong, kWorld + "Bee"), "Start");
  EXPECT_EQ(wrong.text("UICanvas/Story/Message/Text"), "That's not the rose!");
  EXPECT_FALSE(r.bridgeCalls("vibrator").empty());

  SceneDump win = r.scriptDump("win.jsonl");
  EXPECT_EQ(State(win, kWorld + "Bee", "puzzleLast"), "OnRight");
  EXPECT_TRUE(win.shown(kWorld + "Hearts"));
  EXPECT_TRUE(win.shown("UICanvas/Story/Level6/Grandma/Happy"));
  EXPECT_DOUBLE_EQ(win.alpha("UICanvas/Story/GamingUI/WinUI"), 1);
  EXPECT_EQ(win.text("UICanvas/Story/GamingUI/WinUI/Panel/Message"),
            "The garden is happy and the bee found her rose!");
  EXPECT_EQ(r.dump.node("UICanvas/Story/Level6"), nullptr) << "the level was cleared";
  EXPECT_EQ(r.pref("UnlockStoryLevel"), 7);
  EXPECT_EQ(r.pref("maxStoryLevel"), 6);
}

}  // namespace bbtest::judge_levels
