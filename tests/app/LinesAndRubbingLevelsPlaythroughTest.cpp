// The story levels built on drawn lines and rubbing, played on the main scene with the pointer
// only, as a player meets them: Grandma's mixed-up socks joined pair by pair (a wrong line is
// refused and the player goes on), and the steamy bathroom mirror wiped around sleeping Kitty
// (a wipe over her and one too short are answered, then a long one clears it) before the lucky
// card is scratched. Each is won, leaves the next level unlocked and keeps the player's progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Playthrough.h"

// A named namespace: the test sources are compiled in unity batches.
namespace lines_and_rubbing_levels {

using bbtest::PlayResult;
using bbtest::PlayRun;
using bbtest::SceneDump;

using LevelCase = bbtest::PlayCase;

std::function<void(const std::filesystem::path&)> UnlockedUpTo(int level) {
  return bbtest::WithPrefs(bbtest::StoryUnlocked(level));
}

// From the home screen into story level n, through its talk of `lines` lines, then `play`.
std::string IntoLevel(int n, int lines, const std::vector<std::string>& play) {
  // The tab bar is there between the makeup steps: the first one (the tweezers on both nose
  // hairs) is played before the story tab is tapped.
  std::string s = bbtest::JoinScript({bbtest::StartAndFirstMakeupStep()}) +
                  "tap @UICanvas/BottomBar/TabStory\nwait 0.5\n";
  s += "tap @UICanvas/Story/MenuStory/Icon" + std::to_string(n) + "\nwait 1.6\n";
  // Each line is typed out; the first tap completes it, the second moves on.
  for (int i = 0; i < lines; ++i)
    s += "tap @UICanvas/Story/Dialog\nwait 0.3\ntap @UICanvas/Story/Dialog\nwait 0.3\n";
  s += "wait 0.5\n";
  for (const auto& l : play)
    s += l + "\n";
  return s;
}

std::string State(const SceneDump& d, const std::string& path, const char* key = "puzzleState") {
  const nlohmann::json* n = d.node(path);
  return n ? n->value(key, "") : "missing";
}

double Alpha(const SceneDump& d, const std::string& path) {
  const nlohmann::json* n = d.node(path);
  if (!n) return -1;
  if (n->contains("alpha")) return (*n)["alpha"].get<double>();
  return n->contains("color") ? (*n)["color"][3].get<double>() : 1.0;
}

const std::string kTask = "UICanvas/Story/GamingUI/MainUI/Task/Text";
const std::string kMsg = "UICanvas/Story/Message/Text";
const std::string kWin = "UICanvas/Story/GamingUI/WinUI";
const std::string kContinue = "tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn";

// ---- level 13: the sock pairs ---------------------------------------------------------------

const std::string kL13 = "UICanvas/Story/Level13/";
const std::string kSocks = kL13 + "Socks/";
const std::string kPairs = kL13 + "Room/World/Pairs";

// Press a sock and drag the line onto another, as a player draws it.
std::vector<std::string> DrawLine(const std::string& from, const std::string& to) {
  return {"press @" + kSocks + from, "move @" + kSocks + to + " 0.4", "release", "wait 0.4"};
}

std::vector<std::string> SockPlay() {
  std::vector<std::string> s{"dump {run}/task.jsonl",
                             // Pink striped to blue striped: refused while the finger is down.
                             "press @" + kSocks + "PinkLeft", "move @" + kSocks + "BlueRight 0.4",
                             "wait 0.1", "dump {run}/wrong.jsonl", "release", "wait 0.8",
                             "dump {run}/back.jsonl",
                             // The pink pair by two taps, the rest drawn.
                             "tap @" + kSocks + "PinkLeft", "wait 0.2",
                             "tap @" + kSocks + "PinkRight", "wait 0.3", "dump {run}/pair.jsonl"};
  for (const char* sock : {"Yellow", "Blue", "Mint", "Lilac"})
    for (auto& l : DrawLine(std::string(sock) + "Left", std::string(sock) + "Right"))
      s.push_back(l);
  for (const char* l : {"wait 2.6", "dump {run}/win.jsonl"})
    s.emplace_back(l);
  s.push_back(kContinue);
  s.emplace_back("wait 0.8");
  return s;
}

void CheckSocks(const PlayResult& r) {
  auto task = r.scriptDump("task.jsonl");
  EXPECT_EQ(task.text(kTask), "Join each sock on the left to its twin on the right.");
  EXPECT_EQ(State(task, kPairs), "Start");
  EXPECT_FALSE(task.shown(kL13 + "Grandma/Happy"));

  // The wrong line shows for a moment, is said, buzzes, and leaves nothing selected or joined.
  auto wrong = r.scriptDump("wrong.jsonl");
  EXPECT_EQ(State(wrong, kPairs, "puzzleLast"), "OnWrong");
  EXPECT_EQ(wrong.text(kMsg), "Those two don't match. Look at the colour and the pattern!");
  EXPECT_TRUE(wrong.shown(kPairs + "/Band#2")) << "the refused line";
  EXPECT_DOUBLE_EQ(Alpha(wrong, kSocks + "PinkLeft"), 0) << "not selected any more";
  EXPECT_FALSE(r.bridgeCalls("vibrator").empty());
  auto back = r.scriptDump("back.jsonl");
  EXPECT_EQ(back.node(kPairs + "/Band#2"), nullptr) << "the refused line has gone";
  EXPECT_DOUBLE_EQ(Alpha(back, kSocks + "BlueRight"), 0);
  EXPECT_EQ(State(back, kPairs), "Start") << "plays on";

  auto pair = r.scriptDump("pair.jsonl");
  EXPECT_EQ(State(pair, kPairs, "puzzleLast"), "OnRight");
  EXPECT_EQ(pair.text(kMsg), "A pair!");
  EXPECT_DOUBLE_EQ(Alpha(pair, kSocks + "PinkLeft"), 1) << "joined socks keep their ring";
  EXPECT_DOUBLE_EQ(Alpha(pair, kSocks + "PinkRight"), 1);
  EXPECT_TRUE(pair.shown(kPairs + "/Band#2")) << "the pink line stays";

  auto win = r.scriptDump("win.jsonl");
  EXPECT_EQ(State(win, kPairs), "End");
  for (int k = 2; k <= 6; ++k)
    EXPECT_TRUE(win.shown(kPairs + "/Band#" + std::to_string(k))) << "line " << k;
  EXPECT_TRUE(win.shown(kL13 + "Grandma/Happy"));
  EXPECT_TRUE(win.shown(kL13 + "Kitty/Happy"));
  EXPECT_DOUBLE_EQ(Alpha(win, kWin), 1);
  EXPECT_EQ(win.text(kWin + "/Panel/Message"),
            "Every sock has its twin again. Kitty helps hang them up!");
  ASSERT_NE(win.node(kWin + "/Panel/Picture"), nullptr);
  EXPECT_EQ(win.node(kWin + "/Panel/Picture")->value("sprite", ""), "Story/win13");

  EXPECT_EQ(r.dump.node("UICanvas/Story/Level13"), nullptr) << "the level was cleared";
  EXPECT_DOUBLE_EQ(Alpha(r.dump, "UICanvas/Story/MenuStory/Icon14"), 1) << "the next icon";
  EXPECT_EQ(r.pref("UnlockStoryLevel"), 14);
  EXPECT_EQ(r.pref("maxStoryLevel"), 13);
}

// Taps on the socks while Grandma still talks draw no line.
void CheckSocksDuringTheTalk(const PlayResult& r) {
  auto early = r.scriptDump("early.jsonl");
  EXPECT_EQ(State(early, kPairs), "Wait");
  EXPECT_DOUBLE_EQ(Alpha(early, kSocks + "PinkLeft"), 0) << "not selected";
  EXPECT_EQ(early.node(kPairs + "/Band#2"), nullptr) << "no line";
}

// ---- level 14: the steamy mirror and the lucky card -------------------------------------------

const std::string kL14 = "UICanvas/Story/Level14/";
const std::string kBath = kL14 + "Bathroom/World/";

// The glass spans window pixels 102..438 x 240..509; Kitty sleeps over 126..232 x 430..506; the
// card spans 164..424 x 269..442 once shown.
std::vector<std::string> MirrorPlay() {
  std::vector<std::string> s{"dump {run}/task.jsonl",
                             // Down across Kitty.
                             "press 300 300", "move 170 470 0.4", "release", "wait 0.3",
                             "dump {run}/wrong.jsonl", "wait 1.8", "dump {run}/asleep.jsonl",
                             // One quick swipe is too little.
                             "press 150 260", "move 400 260 0.3", "release", "wait 0.3",
                             "dump {run}/short.jsonl", "wait 0.8",
                             // Back and forth above her without lifting the finger.
                             "press 120 250", "move 420 270 0.25", "move 120 300 0.25",
                             "move 420 330 0.25", "move 120 360 0.25", "move 420 390 0.25",
                             "move 250 410 0.25", "release", "wait 0.3", "dump {run}/clean.jsonl",
                             "wait 2.2"};
  // Grandma finds the card: two lines.
  for (int i = 0; i < 2; ++i)
    for (const char* l :
         {"tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.3"})
      s.emplace_back(l);
  s.insert(s.end(), {"wait 0.5", "dump {run}/card.jsonl"});
  // Rubbed row by row; the half-rubbed card is not won yet.
  for (int y = 275; y <= 445; y += 30) {
    s.push_back("drag 150 " + std::to_string(y) + " 440 " + std::to_string(y) + " 0.3");
    if (y == 335) s.emplace_back("dump {run}/half.jsonl");
  }
  s.insert(s.end(), {"wait 0.5", "dump {run}/prize.jsonl", "wait 2.2", "dump {run}/win.jsonl",
                     kContinue, "wait 0.8"});
  return s;
}

void CheckMirror(const PlayResult& r) {
  const std::string wipe = kL14 + "Wipe";
  auto task = r.scriptDump("task.jsonl");
  EXPECT_EQ(task.text(kTask),
            "Wipe the mirror back and forth in one long stroke, but go around Kitty.");
  EXPECT_EQ(State(task, wipe), "Start");
  EXPECT_DOUBLE_EQ(Alpha(task, kBath + "Glass/Fog"), 1);
  EXPECT_FALSE(task.shown(kBath + "Card"));

  // Over Kitty: she wakes up, it is said and buzzed, the mirror stays steamy.
  auto wrong = r.scriptDump("wrong.jsonl");
  EXPECT_EQ(State(wrong, wipe, "puzzleLast"), "OnWrong");
  EXPECT_EQ(wrong.text(kMsg), "Meow! You woke Kitty. Wipe around her, not over her!");
  EXPECT_TRUE(wrong.shown(kBath + "Kitty/Awake"));
  EXPECT_FALSE(wrong.shown(kBath + "Kitty/Asleep"));
  EXPECT_DOUBLE_EQ(Alpha(wrong, kBath + "Glass/Fog"), 1);
  EXPECT_FALSE(r.bridgeCalls("vibrator").empty());
  auto asleep = r.scriptDump("asleep.jsonl");
  EXPECT_TRUE(asleep.shown(kBath + "Kitty/Asleep")) << "back to sleep";
  EXPECT_FALSE(asleep.shown(kBath + "Kitty/Awake"));

  auto little = r.scriptDump("short.jsonl");
  EXPECT_EQ(little.text(kMsg), "Not clean yet! Keep your finger down and wipe back and forth.");
  EXPECT_EQ(State(little, wipe), "Start");
  EXPECT_DOUBLE_EQ(Alpha(little, kBath + "Glass/Fog"), 1);

  auto clean = r.scriptDump("clean.jsonl");
  EXPECT_EQ(State(clean, wipe), "End");
  EXPECT_DOUBLE_EQ(Alpha(clean, kBath + "Glass/Fog"), 0);
  EXPECT_DOUBLE_EQ(Alpha(clean, kBath + "Glass/Shine"), 1);
  EXPECT_FALSE(clean.shown(wipe + "/Draw")) << "no more wiping";
  EXPECT_FALSE(clean.shown(kBath + "Line"));

  auto card = r.scriptDump("card.jsonl");
  EXPECT_TRUE(card.shown(kBath + "Card"));
  EXPECT_EQ(card.text(kTask), "Rub the silver off the lucky card with your finger.");
  EXPECT_EQ(State(card, kBath + "Card/Foil"), "Start");
  EXPECT_EQ(State(r.scriptDump("half.jsonl"), kBath + "Card/Foil"), "Start") << "half rubbed";

  auto prize = r.scriptDump("prize.jsonl");
  EXPECT_EQ(State(prize, kBath + "Card/Foil"), "End");
  EXPECT_EQ(prize.text(kMsg), "First prize!");
  EXPECT_TRUE(prize.shown(kBath + "Kitty/Happy"));
  EXPECT_FALSE(prize.shown(kBath + "Kitty/Asleep"));
  EXPECT_TRUE(prize.shown(kL14 + "Grandma/Happy"));
  EXPECT_TRUE(prize.shown(kBath + "Hearts"));

  auto win = r.scriptDump("win.jsonl");
  EXPECT_DOUBLE_EQ(Alpha(win, kWin), 1);
  EXPECT_EQ(win.text(kWin + "/Panel/Message"),
            "First prize: a whole basket of fish! Kitty is the happiest cat in town.");
  ASSERT_NE(win.node(kWin + "/Panel/Picture"), nullptr);
  EXPECT_EQ(win.node(kWin + "/Panel/Picture")->value("sprite", ""), "Story/win14");

  // The last level: won, recorded and gone like the others.
  EXPECT_EQ(r.dump.node("UICanvas/Story/Level14"), nullptr) << "the level was cleared";
  EXPECT_TRUE(r.dump.shown("UICanvas/Story/MenuStory"));
  EXPECT_EQ(r.pref("UnlockStoryLevel"), 15);
  EXPECT_EQ(r.pref("maxStoryLevel"), 14);
}

// Left by the back button in the middle of a wipe: the level goes with its stroke, nothing is won.
void CheckLeftMidWipe(const PlayResult& r) {
  EXPECT_EQ(r.dump.node("UICanvas/Story/Level14"), nullptr) << "the level was cleared";
  EXPECT_TRUE(r.dump.shown("UICanvas/Story/MenuStory"));
  EXPECT_EQ(r.pref("UnlockStoryLevel"), 14) << "not won";
}

std::vector<LevelCase> Cases() {
  return {
      {"SocksPairedAfterARefusedLine",
       PlayRun()
           .withScript(IntoLevel(13, 3, SockPlay()))
           .withFrames(1750)
           .withPrepare(UnlockedUpTo(13)),
       CheckSocks},
      {"SocksTakeNoTapsWhileGrandmaTalks",
       PlayRun()
           .withScript(
               IntoLevel(13, 0,
                         {"wait 0.7", "tap @" + kSocks + "PinkLeft", "wait 0.3",
                          "tap @" + kSocks + "PinkRight", "wait 0.3", "dump {run}/early.jsonl"}))
           .withFrames(1000)
           .withPrepare(UnlockedUpTo(13)),
       CheckSocksDuringTheTalk},
      {"MirrorWipedAroundKittyAndTheLuckyCardScratched",
       PlayRun()
           .withScript(IntoLevel(14, 3, MirrorPlay()))
           .withFrames(2500)
           .withPrepare(UnlockedUpTo(14)),
       CheckMirror},
      {"LeftInTheMiddleOfAWipe",
       PlayRun()
           .withScript(IntoLevel(14, 3,
                                 {"press 150 260", "move 400 260 0.3", "release", "wait 0.3",
                                  "tap @UICanvas/Story/GamingUI/MainUI/BackBtn", "wait 1.5"}))
           .withFrames(1200)
           .withPrepare(UnlockedUpTo(14)),
       CheckLeftMidWipe},
  };
}

class LinesAndRubbingLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(LinesAndRubbingLevels, PlaysAsAPlayerSeesIt) {
  bbtest::PlayAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(MainScene, LinesAndRubbingLevels, testing::ValuesIn(Cases()),
                         bbtest::PlayCaseName());

}  // namespace lines_and_rubbing_levels
