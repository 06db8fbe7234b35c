// The story levels that ask the player to move things and the phone, played on the main scene
// with the pointer, keys and input-script senses only: each makes one wrong move that the level
// answers and undoes, is then won, and leaves the next level unlocked and the first-time hints
// remembered.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/Playthrough.h"

// A named namespace: the test sources are built in unity batches.
namespace motion_levels {

using bbtest::JoinScript;
using bbtest::PlayResult;
using bbtest::PlayRun;
using bbtest::SceneDump;
using bbtest::StoryUnlocked;
using bbtest::WithPrefs;

using LevelCase = bbtest::PlayCase;

// From the home screen into story level n, through its two lines of dialog.
std::vector<std::string> IntoLevel(int n) {
  std::vector<std::string> s = bbtest::StartAndFirstMakeupStep();
  s.insert(s.end(),
           {"tap @UICanvas/BottomBar/TabStory", "wait 0.8", "dump {run}/menu.jsonl",
            "tap @UICanvas/Story/MenuStory/Icon" + std::to_string(n), "wait 1.6",
            "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.3",
            "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 1.5"});
  return s;
}

// The pointer pressed at angle a0 on a circle of radius r (window pixels) around (cx, cy), swept
// to a1 in small steps and released: how a player turns a picture on the wall.
std::vector<std::string> Circle(float cx, float cy, float r, float a0, float a1) {
  auto at = [&](float deg) {
    float rad = deg * 3.14159265f / 180;
    return std::to_string(int(std::lround(cx + r * std::cos(rad)))) + " " +
           std::to_string(int(std::lround(cy - r * std::sin(rad))));
  };
  std::vector<std::string> lines{"press " + at(a0)};
  for (int i = 1; i <= 8; ++i)
    lines.push_back("move " + at(a0 + (a1 - a0) * float(i) / 8) + " 0.04");
  lines.push_back("release");
  return lines;
}

const std::string kL3 = "UICanvas/Story/Level3";
const std::string kL4 = "UICanvas/Story/Level4";
const std::string kWin = "UICanvas/Story/GamingUI/WinUI";
const std::string kMsg = "UICanvas/Story/Message/Text";

std::vector<LevelCase> Cases() {
  // The flower picture hangs at 24 degrees around window point (212, 408); after the pan the
  // sunny one hangs at -32 degrees around (109, 322), the photo lies at (239, 413) and its nail
  // shines at (383, 232).
  const float fx = 212, fy = 408, fr = 60, sx = 109, sy = 322, sr = 50;
  return {
      {"PicturesStraightenedAndThePhotoHung",
       PlayRun()
           .withScript(JoinScript(
               {IntoLevel(3),
                {"dump {run}/task.jsonl"},
                Circle(fx, fy, fr, 20, 30),  // the wrong way round
                {"wait 0.3", "dump {run}/crooked.jsonl", "wait 1.2"},
                Circle(fx, fy, fr, 20, -14),
                {"wait 0.3", "dump {run}/straight.jsonl", "wait 0.6", "dump {run}/panning.jsonl",
                 "wait 2.9"},
                Circle(sx, sy, sr, -20, 12),
                {"wait 0.3", "dump {run}/sun.jsonl", "wait 1.0"},
                {"drag 239 413 140 300 0.5", "wait 0.3", "dump {run}/dropped.jsonl", "wait 1.2"},
                {"press 239 413", "move 300 330 0.3", "move 383 232 0.3", "wait 0.2", "release",
                 "wait 3.0", "dump {run}/win.jsonl"},
                {"tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn", "wait 0.8"}}))
           .withFrames(2400)
           .withPrepare(WithPrefs(StoryUnlocked(3))),
       [](const PlayResult& r) {
         auto task = r.scriptDump("task.jsonl");
         EXPECT_EQ(task.text("UICanvas/Story/GamingUI/MainUI/Task/Text"),
                   "Turn the flower picture until it hangs straight.");
         EXPECT_DOUBLE_EQ(task.alpha(kL3 + "/RotateHint"), 1) << "the first time, it shows how";
         EXPECT_EQ(task.text(kL3 + "/RotateHint/Panel/Text"), "Drag around the picture to turn it");
         auto crooked = r.scriptDump("crooked.jsonl");
         EXPECT_EQ(crooked.state(kL3 + "/World/Flowers"), "Start");
         EXPECT_EQ(crooked.text(kMsg), "Still crooked. Keep turning!");
         auto straight = r.scriptDump("straight.jsonl");
         EXPECT_EQ(straight.state(kL3 + "/World/Flowers"), "End");
         EXPECT_TRUE(straight.shown(kL3 + "/World/Flowers/Glow"));
         EXPECT_FALSE(straight.shown(kL3 + "/RotateHint"));
         EXPECT_EQ(r.scriptDump("panning.jsonl").text(kMsg),
                   "One straight! There are more along the wall.");
         auto sun = r.scriptDump("sun.jsonl");
         EXPECT_EQ(sun.state(kL3 + "/World/Sun"), "End");
         EXPECT_TRUE(sun.shown(kL3 + "/World/Sun/Glow"));
         // Dropped away from the nail, the photo is back on the sideboard and says where it goes.
         auto dropped = r.scriptDump("dropped.jsonl");
         EXPECT_TRUE(dropped.shown(kL3 + "/World/Photo"));
         EXPECT_EQ(dropped.text(kMsg), "Not there. It hangs on the shiny nail up on the wall.");
         auto photo = dropped.rect(kL3 + "/World/Photo");
         ASSERT_EQ(photo.size(), 4u);
         EXPECT_NEAR(photo[0] + photo[2] / 2, 239, 2) << "back where it lay";
         auto win = r.scriptDump("win.jsonl");
         EXPECT_TRUE(win.shown(kL3 + "/World/Hung"));
         EXPECT_FALSE(win.shown(kL3 + "/World/Photo"));
         EXPECT_TRUE(win.shown(kL3 + "/Grandma/Happy"));
         EXPECT_DOUBLE_EQ(win.alpha(kWin), 1);
         EXPECT_EQ(win.text(kWin + "/Panel/Message"), "Grandma's pictures hang straight again!");
         // Back in the menu: level 4 is open and the camera is where the menu left it.
         EXPECT_DOUBLE_EQ(r.dump.alpha("UICanvas/Story/MenuStory/Icon4"), 1);
         EXPECT_EQ(r.dump.rect("Background"), r.scriptDump("menu.jsonl").rect("Background"));
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 4);
         EXPECT_EQ(r.pref("maxStoryLevel"), 3);
         EXPECT_EQ(r.pref("hand_rotate"), 1);
       }},
      {"YarnRolledOutByTiltAndTheAppleShakenDown",
       PlayRun()
           .withScript(JoinScript(
               {IntoLevel(4),
                {"dump {run}/task.jsonl", "tilt right", "wait 0.3", "dump {run}/wrong.jsonl",
                 "tilt up", "wait 1.0"},
                // The left arrow leans the phone to the left while it is held.
                {"key left", "wait 3.5", "dump {run}/yarn.jsonl"},
                // Kitty bats it away: the right arrow rolls it back.
                {"key right", "wait 3.0", "dump {run}/back.jsonl"},
                // One shake from the keyboard, one from the mouse swung sideways
                // with the secondary button held.
                {"key s", "wait 1.2", "dump {run}/wobble.jsonl"},
                {"press 270 500 right", "move 350 500 0.05", "move 190 500 0.05",
                 "move 350 500 0.05", "move 190 500 0.05", "move 350 500 0.05", "release",
                 "wait 3.0", "dump {run}/win.jsonl"},
                {"tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn", "wait 0.8"}}))
           .withFrames(2100)
           .withPrepare(WithPrefs(StoryUnlocked(4))),
       [](const PlayResult& r) {
         auto task = r.scriptDump("task.jsonl");
         EXPECT_EQ(task.text("UICanvas/Story/GamingUI/MainUI/Task/Text"),
                   "Tilt the phone to the left to roll the yarn out.");
         EXPECT_DOUBLE_EQ(task.alpha(kL4 + "/TiltHint"), 1);
         auto wrong = r.scriptDump("wrong.jsonl");
         EXPECT_EQ(wrong.text(kMsg),
                   "That way it rolls deeper under the sofa. Try the other side!");
         EXPECT_EQ(wrong.state(kL4 + "/Yarn"), "Start");
         auto yarn = r.scriptDump("yarn.jsonl");
         EXPECT_EQ(yarn.state(kL4 + "/Yarn"), "End");
         EXPECT_FALSE(yarn.shown(kL4 + "/TiltHint"));
         EXPECT_FALSE(yarn.shown(kL4 + "/WrongTilt")) << "no more wrong-way messages";
         EXPECT_EQ(yarn.text("UICanvas/Story/GamingUI/MainUI/Task/Text"),
                   "Tilt the phone to the right to roll it back to Kitty.");
         auto back = r.scriptDump("back.jsonl");
         EXPECT_EQ(back.state(kL4 + "/YarnBack"), "End");
         EXPECT_TRUE(back.shown(kL4 + "/Kitty/Happy"));
         auto out = back.rect(kL4 + "/Yarn"), kitty = back.rect(kL4 + "/Kitty");
         ASSERT_EQ(out.size(), 4u);
         ASSERT_EQ(kitty.size(), 4u);
         EXPECT_LT(out[0], kitty[0] + kitty[2] + 60) << "rolled back next to Kitty";
         EXPECT_GT(out[0], kitty[0]);
         EXPECT_DOUBLE_EQ(back.alpha(kL4 + "/ShakeHint"), 1);
         auto wobble = r.scriptDump("wobble.jsonl");
         EXPECT_EQ(wobble.text(kMsg), "It wobbles! Shake once more!");
         EXPECT_TRUE(wobble.shown(kL4 + "/Apple"));
         EXPECT_FALSE(wobble.shown(kL4 + "/Basket/Full"));
         auto win = r.scriptDump("win.jsonl");
         EXPECT_TRUE(win.shown(kL4 + "/Basket/Full"));
         EXPECT_FALSE(win.shown(kL4 + "/Apple"));
         EXPECT_DOUBLE_EQ(win.alpha(kWin), 1);
         EXPECT_EQ(win.text(kWin + "/Panel/Message"),
                   "Kitty has her yarn, and Grandma has her apple!");
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 5);
         EXPECT_EQ(r.pref("maxStoryLevel"), 4);
         EXPECT_EQ(r.pref("hand_tilt"), 1);
         EXPECT_EQ(r.pref("hand_shake"), 1);
       }},
      // Left by the back button while the camera pans along the wall: the menu and the makeup
      // mode see the room where it was.
      {"LeftWhileTheCameraPans",
       PlayRun()
           .withScript(JoinScript(
               {IntoLevel(3),
                Circle(fx, fy, fr, 20, -14),
                {"wait 1.3", "tap @UICanvas/Story/GamingUI/MainUI/BackBtn", "wait 2.0",
                 "dump {run}/menu2.jsonl", "tap @UICanvas/BottomBar/TabMakeup", "wait 0.8"}}))
           .withFrames(1400)
           .withPrepare(WithPrefs(StoryUnlocked(3))),
       [](const PlayResult& r) {
         auto before = r.scriptDump("menu.jsonl").rect("Background");
         EXPECT_EQ(r.scriptDump("menu2.jsonl").rect("Background"), before);
         EXPECT_EQ(r.dump.rect("Background"), before);
         EXPECT_FALSE(r.dump.shown(kL3));
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 3) << "not won";
       }},
      // Played again, the first-time pictogram stays away and the level starts over.
      {"TiltHintShownOnlyTheFirstTime",
       PlayRun()
           .withScript(JoinScript({IntoLevel(4), {"dump {run}/task.jsonl"}}))
           .withFrames(1000)
           .withPrepare(WithPrefs([] {
             nlohmann::json p = StoryUnlocked(5);
             p["hand_tilt"] = 1;
             return p;
           }())),
       [](const PlayResult& r) {
         auto task = r.scriptDump("task.jsonl");
         EXPECT_DOUBLE_EQ(task.alpha(kL4 + "/TiltHint"), 0);
         EXPECT_EQ(task.state(kL4 + "/Yarn"), "Start");
       }},
  };
}

class MotionLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(MotionLevels, PlaysAsAPlayerSeesIt) {
  bbtest::PlayAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(MainScene, MotionLevels, testing::ValuesIn(Cases()),
                         bbtest::PlayCaseName());

}  // namespace motion_levels
