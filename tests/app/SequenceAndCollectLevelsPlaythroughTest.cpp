// The music-box tune and the jigsaw levels, played on the main scene with the pointer only: each
// makes one wrong move that the level answers and undoes, is then won, and leaves the next level
// unlocked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/Playthrough.h"

// A named namespace: the test sources are built in unity batches.
namespace sequence_collect_levels {

using bbtest::JoinScript;
using bbtest::PlayResult;
using bbtest::PlayRun;
using bbtest::SceneDump;
using bbtest::StoryUnlocked;
using bbtest::WithPrefs;

using LevelCase = bbtest::PlayCase;

// From the home screen into story level n, through its two lines of dialog. The tab bar is there
// between the makeup steps: the first one (the tweezers on both nose hairs) is played first.
std::vector<std::string> IntoLevel(int n) {
  std::vector<std::string> s = bbtest::StartAndFirstMakeupStep();
  // Each line of dialog takes two taps, one to complete the typed text and one to move on, so two
  // lines need four. The longer wait after the last tap gives the level time to start before the
  // caller's first step.
  s.insert(s.end(),
           {"tap @UICanvas/BottomBar/TabStory", "wait 0.8",
            "tap @UICanvas/Story/MenuStory/Icon" + std::to_string(n), "wait 1.6",
            "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.3",
            "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 1.5"});
  return s;
}

// The closing lines of a level, read to the end, and its win screen.
std::vector<std::string> ThroughTheEnding() {
  // One entry holds two script lines, a tap and its pause. Repeated six times, at two taps a line,
  // it reads up to three closing lines.
  const std::string next = "tap @UICanvas/Story/Dialog\nwait 0.3";
  // The 2.2 s wait lets the win screen finish building up, since the checks want its alpha at
  // exactly 1. The tap on Continue then returns to the menu, where the run's final dump finds the
  // next level's icon.
  return {next,
          next,
          next,
          next,
          next,
          next,
          "wait 2.2",
          "dump {run}/win.jsonl",
          "tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn",
          "wait 0.8"};
}

// A drag by the pointer from one window point to another, held a moment before the release.
std::vector<std::string> Drag(int x0, int y0, int x1, int y1) {
  // The pointer passes through the midpoint, rounded down by integer division: from (80, 485) to
  // (300, 520) it goes by way of (190, 502). The last wait gives the level 0.4 s to answer the
  // drop, so a dump can follow a drag directly.
  return {"press " + std::to_string(x0) + " " + std::to_string(y0),
          "move " + std::to_string((x0 + x1) / 2) + " " + std::to_string((y0 + y1) / 2) + " 0.2",
          "move " + std::to_string(x1) + " " + std::to_string(y1) + " 0.2",
          "wait 0.2",
          "release",
          "wait 0.4"};
}

// Reads the fourth component of the node's own colour. A missing node or one without a colour
// gives -1, so a check for an alpha of 0 fails on a wrong path instead of passing as "faded away".
double ImageAlpha(const SceneDump& d, const std::string& path) {
  const nlohmann::json* n = d.node(path);
  return n && n->contains("color") ? (*n)["color"][3].get<double>() : -1.0;
}

const std::string kL9 = "UICanvas/Story/Level9";
const std::string kL10 = "UICanvas/Story/Level10";
const std::string kWin = "UICanvas/Story/GamingUI/WinUI";
const std::string kMsg = "UICanvas/Story/Message/Text";
const std::string kTask = "UICanvas/Story/GamingUI/MainUI/Task/Text";
const std::string kPanel = "UICanvas/Story/GamingUI/HintPanel";

// Window points of the music box's buttons and of the jigsaw's pieces and covers.
const char* kPink = "tap 160 566";
// The three buttons stand in one row, 75 apart. The same points are pressed for both verses,
// although the second verse has its own node, Tune2.
const char* kMint = "tap 235 566";
const char* kLilac = "tap 310 566";

// Each row is a name, a run and its checks. The script writes named dumps along the way and the
// checks read them back by the same names, while r.dump is the scene at the end of the run. The
// run lasts as many frames as withFrames gives, so a longer script needs a larger count or its
// last dumps are not reached.
std::vector<LevelCase> Cases() {
  return {
      {"KittysLullabyPlayedOnTheMusicBox",
       PlayRun()
           .withScript(JoinScript(
               {IntoLevel(9),
                {"wait 2.0", "dump {run}/focus.jsonl", "wait 3.8", "dump {run}/tune.jsonl"},
                // Mint is right, lilac is not the second note.
                {kMint, "wait 0.1", kLilac, "wait 0.1", "dump {run}/wrong.jsonl", "wait 0.5",
                 "dump {run}/again.jsonl"},
                {"tap @UICanvas/Story/Level9/Card", "wait 0.8", "dump {run}/card.jsonl",
                 "wait 1.4"},
                {kMint, "wait 0.2", kPink, "wait 0.2", kLilac, "wait 0.2",
                 "dump {run}/played.jsonl", "wait 1.2"},
                // Grandma asks for the second verse, which goes lilac, pink, mint.
                {"tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.3",
                 "tap @UICanvas/Story/Dialog", "wait 2.0", "dump {run}/verse.jsonl", kLilac,
                 "wait 0.2", kPink, "wait 0.2", kMint, "wait 1.2"},
                ThroughTheEnding()}))
           .withFrames(2500)
           .withPrepare(WithPrefs(StoryUnlocked(9))),
       [](const PlayResult& r) {
         // The ring has narrowed onto the buttons and the bubble explains.
         auto focus = r.scriptDump("focus.jsonl");
         EXPECT_EQ(focus.text(kTask), "Watch the music box: its buttons light up in order.");
         EXPECT_EQ(focus.state(kL9 + "/Focus"), "Start");
         // Lower bounds rather than exact values: the picture may still be fading when the dump is
         // taken.
         EXPECT_GT(ImageAlpha(focus, kL9 + "/Bubble"), 0.5);
         EXPECT_GT(ImageAlpha(focus, kL9 + "/Focus/Ring"), 0.9);
         auto tune = r.scriptDump("tune.jsonl");
         EXPECT_EQ(tune.state(kL9 + "/Focus"), "End");
         EXPECT_DOUBLE_EQ(ImageAlpha(tune, kL9 + "/Focus/Ring"), 0) << "faded away";
         EXPECT_EQ(tune.text(kTask), "Press the three buttons in the order they lit up.");
         // The buttons must be dark before the player's first press, or a light left over from the
         // demonstration would pass for a pressed note in the later dumps.
         for (const char* b : {"/Tune/Pink", "/Tune/Mint", "/Tune/Lilac"}) {
           EXPECT_TRUE(tune.drawn(kL9 + b)) << b << ": shown, then dark again";
           EXPECT_FALSE(tune.drawn(kL9 + b + "/Lit")) << b;
         }
         auto wrong = r.scriptDump("wrong.jsonl");
         // Taken 0.1 s after the wrong press, in the short time when the right note is still lit
         // and the wrong one is marked. The next dump, 0.5 s later, finds both gone.
         EXPECT_TRUE(wrong.drawn(kL9 + "/Tune/Mint/Lit"));
         EXPECT_TRUE(wrong.drawn(kL9 + "/Tune/Lilac/Wrong"));
         auto again = r.scriptDump("again.jsonl");
         // The right note goes dark too: a mistake loses the whole sequence, which is why the
         // script begins again from mint instead of going on with pink.
         EXPECT_FALSE(again.drawn(kL9 + "/Tune/Mint/Lit"));
         EXPECT_FALSE(again.drawn(kL9 + "/Tune/Lilac/Wrong"));
         EXPECT_EQ(again.state(kL9 + "/Tune"), "Start");
         EXPECT_EQ(again.text(kMsg),
                   "Oops, that note is wrong! Start again from the first one. "
                   "Grandma's card on the door shows the tune.");
         EXPECT_DOUBLE_EQ(ImageAlpha(r.scriptDump("card.jsonl"), kL9 + "/BigCard"), 1)
             << "the card pops up with the tune";
         auto played = r.scriptDump("played.jsonl");
         // The order mint, pink, lilac ends the first tune, and all three lights stay on for the
         // 0.2 s up to the dump.
         EXPECT_EQ(played.state(kL9 + "/Tune"), "End");
         for (const char* b : {"/Tune/Pink/Lit", "/Tune/Mint/Lit", "/Tune/Lilac/Lit"})
           EXPECT_TRUE(played.drawn(kL9 + b)) << b;
         auto verse = r.scriptDump("verse.jsonl");
         EXPECT_EQ(verse.text(kTask), "Second verse: press the buttons in their new order.");
         // The first verse's buttons have to be out of the way, because the second verse is
         // pressed at the same window points.
         EXPECT_FALSE(verse.shown(kL9 + "/Tune"));
         EXPECT_TRUE(verse.shown(kL9 + "/Card2"));
         // The second verse starts with a state of its own, separate from the finished first one.
         EXPECT_EQ(verse.state(kL9 + "/Tune2"), "Start");
         auto win = r.scriptDump("win.jsonl");
         EXPECT_EQ(win.state(kL9 + "/Tune2"), "End");
         // Both pictures are checked, so that Kitty is not shown awake and asleep at once.
         EXPECT_TRUE(win.shown(kL9 + "/Kitty/Asleep"));
         EXPECT_FALSE(win.shown(kL9 + "/Kitty/Awake"));
         EXPECT_DOUBLE_EQ(win.alpha(kWin), 1);
         EXPECT_EQ(win.text(kWin + "/Panel/Message"), "Kitty fell asleep to her lullaby!");
         // From here on the checks look at the end of the run, back in the menu.
         EXPECT_DOUBLE_EQ(r.dump.alpha("UICanvas/Story/MenuStory/Icon10"), 1);
         // The unlocked level is the next one to play, the highest level is the one just won:
         // winning level 9 gives 10 and 9.
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 10);
         EXPECT_EQ(r.pref("maxStoryLevel"), 9);
         // Hint keys count from zero, so level 9 writes hint_used8. The key must be absent, not
         // merely 0.
         EXPECT_FALSE(r.prefs.contains("hint_used8")) << "no hint was asked for";
       }},
      {"GrandmasJigsawFoundAndPutTogether",
       PlayRun()
           .withScript(JoinScript(
               {IntoLevel(10),
                {"dump {run}/task.jsonl", "tap @UICanvas/Story/GamingUI/MainUI/HintBtn", "wait 0.4",
                 "dump {run}/hint.jsonl", "tap @UICanvas/Story/GamingUI/HintPanel/CloseBtn",
                 "wait 0.4"},
                // The blue piece of another puzzle, brought to the board.
                Drag(80, 485, 300, 520),
                {"dump {run}/wrong.jsonl", "wait 1.0"},
                Drag(165, 595, 260, 480),
                {"dump {run}/one.jsonl"},
                // The cushion slides aside; its piece dropped beside the board comes back.
                {"tap 225 685", "wait 0.9"},
                Drag(225, 690, 480, 250),
                {"dump {run}/missed.jsonl"},
                Drag(225, 690, 340, 480),
                {"tap 80 670", "wait 0.5", "dump {run}/drawer.jsonl"},
                Drag(80, 653, 260, 560),
                {"tap 435 680", "wait 0.5", "dump {run}/kitty.jsonl"},
                Drag(435, 697, 340, 560),
                {"dump {run}/done.jsonl", "wait 1.0"},
                ThroughTheEnding()}))
           .withFrames(2300)
           .withPrepare(WithPrefs(StoryUnlocked(10))),
       [](const PlayResult& r) {
         // Taken before anything is moved, this dump also gives the starting positions that the
         // later ones are compared with.
         auto task = r.scriptDump("task.jsonl");
         EXPECT_EQ(task.text(kTask), "Find the four missing pieces and drag them onto the puzzle.");
         EXPECT_EQ(task.state(kL10 + "/Board"), "Start");
         // The script closes the hint panel again before the first drag, so that the pointer
         // reaches the pieces.
         EXPECT_EQ(r.scriptDump("hint.jsonl").text(kPanel + "/Line"),
                   "Four pieces are missing: one lies on the floor, the others are hiding under "
                   "things.");
         auto wrong = r.scriptDump("wrong.jsonl");
         EXPECT_EQ(wrong.text(kMsg),
                   "That blue piece is from Kitty's old puzzle. It doesn't belong here!");
         EXPECT_TRUE(wrong.shown(kL10 + "/Sofa/OddPiece"));
         // Exact equality: the piece must be back at its starting point within the 0.4 s that Drag
         // waits after the release.
         EXPECT_EQ(wrong.centre(kL10 + "/Sofa/OddPiece"), task.centre(kL10 + "/Sofa/OddPiece"))
             << "back on the sofa";
         auto one = r.scriptDump("one.jsonl");
         // The piece leaves the rug and appears in its own slot, and the neighbouring slot stays
         // empty.
         EXPECT_FALSE(one.shown(kL10 + "/Rug/Piece1"));
         EXPECT_TRUE(one.drawn(kL10 + "/Board/Slot1/Piece"));
         EXPECT_FALSE(one.drawn(kL10 + "/Board/Slot2/Piece"));
         auto missed = r.scriptDump("missed.jsonl");
         EXPECT_TRUE(missed.shown(kL10 + "/Cushion/Piece2"));
         // The piece returns to where it lay under the cushion, not to where the cushion has slid.
         // The script relies on this, as it picks the piece up again from the same point (225,
         // 690).
         EXPECT_EQ(missed.centre(kL10 + "/Cushion/Piece2"), task.centre(kL10 + "/Cushion/Piece2"))
             << "a drop beside the board puts the piece back";
         EXPECT_FALSE(missed.drawn(kL10 + "/Board/Slot2/Piece"));
         auto moved = missed.centre(kL10 + "/Cushion/Cover");
         // Only a clear move to the right is asked for, more than 50, so the exact length of the
         // slide can change.
         EXPECT_GT(moved.first, task.centre(kL10 + "/Cushion/Cover").first + 50)
             << "the cushion slid aside";
         EXPECT_TRUE(r.scriptDump("drawer.jsonl").shown(kL10 + "/DrawerOpen/Piece3"));
         auto kitty = r.scriptDump("kitty.jsonl");
         // Kitty is two nodes, one lying on the piece and one awake on the sofa; the tap swaps
         // them and frees the fourth piece for the drag.
         EXPECT_FALSE(kitty.shown(kL10 + "/KittySpot/Kitty"));
         EXPECT_TRUE(kitty.shown(kL10 + "/KittyAwake"));
         EXPECT_EQ(kitty.text(kMsg), "Kitty hops onto the sofa. She was lying on a piece!");
         auto done = r.scriptDump("done.jsonl");
         EXPECT_EQ(done.state(kL10 + "/Board"), "End");
         // The script drops pieces 1 to 4 at (260, 480), (340, 480), (260, 560) and (340, 560), a
         // two by two grid with a step of 80. Moving the board means changing these points as
         // well.
         for (int i = 1; i <= 4; ++i)
           EXPECT_TRUE(done.drawn(kL10 + "/Board/Slot" + std::to_string(i) + "/Piece")) << i;
         auto win = r.scriptDump("win.jsonl");
         EXPECT_TRUE(win.shown(kL10 + "/Grandma/Happy"));
         EXPECT_DOUBLE_EQ(win.alpha(kWin), 1);
         EXPECT_EQ(win.text(kWin + "/Panel/Message"), "Grandma's jigsaw is whole again!");
         EXPECT_DOUBLE_EQ(r.dump.alpha("UICanvas/Story/MenuStory/Icon11"), 1);
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 11);
         EXPECT_EQ(r.pref("maxStoryLevel"), 10);
         // This run opened the hint panel once, so the key that stays absent in the other level is
         // written here, again counted from zero.
         EXPECT_EQ(r.pref("hint_used9"), 1) << "the hint was read";
       }},
  };
}

// An empty fixture that gives these rows a suite name of their own.
class SequenceAndCollectLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(SequenceAndCollectLevels, PlaysAsAPlayerSeesIt) {
  bbtest::PlayAndCheck(GetParam());
}

// A new row in Cases becomes a test by itself. gtest requires the generated names to be unique and
// made of letters, digits and underscores, so name rows accordingly.
INSTANTIATE_TEST_SUITE_P(MainScene, SequenceAndCollectLevels, testing::ValuesIn(Cases()),
                         bbtest::PlayCaseName());

}  // namespace sequence_collect_levels
