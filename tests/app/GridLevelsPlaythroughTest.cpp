// The numbered grid levels played on the main scene with the pointer only: the grid opened from
// the story menu's Levels button, a cell of each of two kinds won (a wrong tap in one, answered
// and recovered from), and the grid back with the next numbers open and kept in prefs.json.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/common/GridPuzzleGenerator.h"
#include "support/Playthrough.h"

// A named namespace: the test sources are built in unity batches.
namespace grid_levels {

using bbtest::PlayResult;
using bbtest::PlayRun;
using bbtest::SceneDump;
using bbtest::WithPrefs;

using GridCase = bbtest::PlayCase;

const std::string kLevel = "UICanvas/Story/GridLevel";
const std::string kBoard = kLevel + "/Board";

std::string TapPiece(int i) {
  return "tap @" + kBoard + "/Piece" + std::to_string(i);
}

// Home, the first makeup step (the tweezers on both nose hairs: the tab bar is there between
// steps), the story tab, the Levels button; the grid opens on the first row. A press between the
// cells lets the next cell tap through (the first one after start-up only stops the grid).
std::vector<std::string> IntoGrid() {
  std::vector<std::string> s = bbtest::StartAndFirstMakeupStep();
  s.insert(s.end(), {"tap @UICanvas/BottomBar/TabStory", "wait 0.6",
                     "tap @UICanvas/Story/MenuStory/LevelsBtn", "wait 0.5", "dump {run}/grid.jsonl",
                     "tap 150 250", "wait 0.1"});
  return s;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines)
    s += l + "\n";
  return s;
}

// The cell's picture as drawn in the dump.
std::string PictureOf(const SceneDump& d, int piece) {
  const nlohmann::json* n = d.node(kBoard + "/Piece" + std::to_string(piece) + "/Picture");
  return n ? n->value("sprite", "") : "";
}

int PiecesShown(const SceneDump& d) {
  int n = 0;
  while (d.shown(kBoard + "/Piece" + std::to_string(n)))
    ++n;
  return n;
}

// The cell showing "Lv.N" carries the newest-level mark.
bool Newest(const SceneDump& d, int level) {
  const std::string grid = "UICanvas/Story/GridMenu/Grid/Content";
  for (const std::string& p : d.shownBelow(grid)) {
    size_t at = p.find("/LevelName");
    if (at == std::string::npos || d.text(p) != "Lv." + std::to_string(level)) continue;
    const nlohmann::json* mark = d.node(p.substr(0, at) + "/zhua2" + p.substr(at + 10));
    return mark && mark->value("active", false);
  }
  return false;
}

std::vector<GridCase> Cases() {
  const bb::GridPuzzle odd = bb::GridPuzzleGenerator::Generate(1);
  const bb::GridPuzzle sequence = bb::GridPuzzleGenerator::Generate(2);
  std::vector<std::string> script = IntoGrid();
  // Cell 1, find the odd one out: straight to the answer.
  script.insert(script.end(),
                {"tap 90 250", "wait 0.5", "dump {run}/odd.jsonl", TapPiece(odd.answer), "wait 0.3",
                 "dump {run}/oddWon.jsonl", "wait 1.7", "dump {run}/back.jsonl"});
  // Cell 2, repeat the sequence: watched, a wrong first tap, watched again, repeated.
  const int wrong = (sequence.sequence[0] + 1) % static_cast<int>(sequence.pieces.size());
  script.insert(script.end(), {"tap 210 250", "wait 0.3", "dump {run}/watch.jsonl", "wait 3.1",
                               "dump {run}/play.jsonl", TapPiece(wrong), "wait 0.1",
                               "dump {run}/wrong.jsonl", "wait 4.2"});
  for (int pad : sequence.sequence)
    script.insert(script.end(), {TapPiece(pad), "wait 0.15"});
  script.insert(script.end(), {"dump {run}/seqWon.jsonl", "wait 2.0"});

  return {
      {"TwoCellsOfTwoKindsWonWithAWrongTapRecovered",
       PlayRun()
           .withScript(Join(script))
           .withFrames(1620)
           .withPrepare(WithPrefs({{"UserChooseAgree", 1},
                                   {"UnlockStory", 1},
                                   {"EnterStory", 1},
                                   {"UnlockLevel", 1}})),
       [odd, sequence, wrong](const PlayResult& r) {
         auto grid = r.scriptDump("grid.jsonl");
         EXPECT_TRUE(grid.shown("UICanvas/Story/GridMenu"));
         EXPECT_TRUE(Newest(grid, 1));

         auto oddOpen = r.scriptDump("odd.jsonl");
         EXPECT_TRUE(oddOpen.shown(kLevel));
         EXPECT_EQ(oddOpen.text(kLevel + "/Title"), "Lv.1");
         EXPECT_EQ(oddOpen.text(kLevel + "/Hint"), "Tap the one that is different!");
         EXPECT_EQ(PiecesShown(oddOpen), static_cast<int>(odd.pieces.size()));
         const int other = odd.answer == 0 ? 1 : 0;
         EXPECT_NE(PictureOf(oddOpen, odd.answer), PictureOf(oddOpen, other));
         EXPECT_TRUE(PictureOf(oddOpen, other).starts_with("Story/") ||
                     PictureOf(oddOpen, other).starts_with("UI/"));
         // The win cue shows over the board before the grid comes back.
         auto oddWon = r.scriptDump("oddWon.jsonl");
         EXPECT_TRUE(oddWon.shown(kLevel + "/WinCue"));
         EXPECT_EQ(oddWon.text(kLevel + "/WinCue/Text"), "Well done!");
         auto back = r.scriptDump("back.jsonl");
         EXPECT_FALSE(back.shown(kLevel));
         EXPECT_TRUE(Newest(back, 2));

         auto watch = r.scriptDump("watch.jsonl");
         EXPECT_EQ(watch.text(kLevel + "/Title"), "Lv.2");
         EXPECT_EQ(watch.text(kLevel + "/Hint"), "Watch the order they light up in!");
         EXPECT_EQ(PiecesShown(watch), static_cast<int>(sequence.pieces.size()));
         EXPECT_FALSE(watch.shown(kLevel + "/WinCue"));
         EXPECT_EQ(r.scriptDump("play.jsonl").text(kLevel + "/Hint"),
                   "Now tap them in the same order!");
         // The wrong pad: the line says so and the tile turns to the wrong colour as it shakes.
         auto wrongTap = r.scriptDump("wrong.jsonl");
         EXPECT_EQ(wrongTap.text(kLevel + "/Hint"), "Oops! Watch once more.");
         const nlohmann::json* tile = wrongTap.node(kBoard + "/Piece" + std::to_string(wrong));
         ASSERT_NE(tile, nullptr);
         EXPECT_LT((*tile)["color"][1].get<double>(), 0.7);
         EXPECT_TRUE(wrongTap.shown(kLevel));
         // The wrong tap's buzz: one, after the first cell was won (the makeup step before the
         // story tab buzzes too).
         int buzzes = 0;
         bool firstWon = false;
         for (const nlohmann::json& call : r.bridge) {
           firstWon = firstWon || call.dump().find("complete_num") != std::string::npos;
           buzzes += firstWon && call.value("method", "") == "vibrator";
         }
         EXPECT_TRUE(firstWon);
         EXPECT_EQ(buzzes, 1);
         EXPECT_TRUE(r.scriptDump("seqWon.jsonl").shown(kLevel + "/WinCue"));

         // Both won: the grid is back with cell 3 the newest, and the progress is kept.
         EXPECT_FALSE(r.dump.shown(kLevel));
         EXPECT_TRUE(r.dump.shown("UICanvas/Story/GridMenu"));
         EXPECT_TRUE(Newest(r.dump, 3));
         EXPECT_EQ(r.pref("UnlockLevel"), 3);
         EXPECT_EQ(r.pref("CompleteNum"), 3);
       }},
      // In Chinese, the spot-the-change cell: its look, its question, its win; the game's own
      // random seed changed, the cell the same.
      {"SpotTheChangeInChinese",
       PlayRun()
           .withArgs({"--lang", "zh", "--seed", "7"})
           .withScript([] {
             const bb::GridPuzzle spot = bb::GridPuzzleGenerator::Generate(4);
             std::vector<std::string> s = IntoGrid();
             s.insert(s.end(), {"tap 450 250", "wait 0.5", "dump {run}/look.jsonl", "wait 4.2",
                                "dump {run}/ask.jsonl", TapPiece(spot.answer), "wait 2.0"});
             return Join(s);
           }())
           .withFrames(1160)
           .withPrepare(WithPrefs({{"UserChooseAgree", 1},
                                   {"UnlockStory", 1},
                                   {"EnterStory", 1},
                                   {"UnlockLevel", 4}})),
       [](const PlayResult& r) {
         auto look = r.scriptDump("look.jsonl");
         EXPECT_EQ(look.text(kLevel + "/Title"), "Lv.4");
         EXPECT_EQ(look.text(kLevel + "/Hint"), "记住这幅画面！");
         EXPECT_TRUE(look.shown(kLevel + "/Timer"));
         auto ask = r.scriptDump("ask.jsonl");
         EXPECT_EQ(ask.text(kLevel + "/Hint"), "哪里变了？点一下它！");
         EXPECT_FALSE(ask.shown(kLevel + "/Timer"));
         EXPECT_FALSE(r.dump.shown(kLevel));
         EXPECT_TRUE(Newest(r.dump, 5));
         EXPECT_EQ(r.pref("UnlockLevel"), 5);
       }},
  };
}

class GridLevelsPlaythrough : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridLevelsPlaythrough, Plays) {
  bbtest::PlayAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Grid, GridLevelsPlaythrough, ::testing::ValuesIn(Cases()),
                         bbtest::PlayCaseName());

}  // namespace grid_levels
