// Story levels 11 and 12 played on the main scene with the pointer: the photo level (find the
// camera and its film, then shoot Kitty at the top of her jump, freely and then on three frames of
// film) and the tea level (the kettle onto the stove, then a mug of hot water and a teabag picked
// into the banner and brewed into the tea Grandma is given). Each row makes a wrong move the level
// answers and undoes, and the photo level is also failed on its film and retried.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/Playthrough.h"

// A named namespace: the test sources are built in unity batches.
namespace shoot_and_combine_levels {

using bbtest::JoinScript;
using bbtest::PlayResult;
using bbtest::PlayRun;
using bbtest::SceneDump;
using bbtest::StoryUnlocked;
using bbtest::WithPrefs;

using LevelCase = bbtest::PlayCase;

// From the home screen into story level n, through its `lines` lines of dialog (each typed out:
// the first tap completes it, the second moves on).
std::vector<std::string> IntoLevel(int n, int lines) {
  // The tab bar is there between the makeup steps: the first one (the tweezers on both nose
  // hairs) is played before the story tab is tapped.
  std::vector<std::string> s = bbtest::StartAndFirstMakeupStep();
  s.insert(s.end(), {"tap @UICanvas/BottomBar/TabStory", "wait 0.8",
                     "tap @UICanvas/Story/MenuStory/Icon" + std::to_string(n), "wait 1.6"});
  for (int i = 0; i < lines; ++i)
    s.insert(s.end(), {"tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog",
                       i + 1 < lines ? "wait 0.3" : "wait 1.0"});
  return s;
}

std::string Sprite(const SceneDump& d, const std::string& path) {
  const nlohmann::json* n = d.node(path);
  return n ? n->value("sprite", "") : "";
}

const std::string kL11 = "UICanvas/Story/Level11";
const std::string kL12 = "UICanvas/Story/Level12";
const std::string kWin = "UICanvas/Story/GamingUI/WinUI";
const std::string kMsg = "UICanvas/Story/Message/Text";
const std::string kTask = "UICanvas/Story/GamingUI/MainUI/Task/Text";
const std::string kSlots = "UICanvas/Story/GamingUI/MainUI/Banner/Slots";
const char* const kShutter = "tap @UICanvas/Story/Level11/Again/Shutter";
const char* const kContinue = "tap @UICanvas/Story/GamingUI/WinUI/Panel/FadeGroup/ContinueBtn";

// Level 11 up to the first photo: the recipe book tapped by mistake, the film and the camera
// found, a press while Kitty is still crouching (a blurry photo), then the press as her paws reach
// the feather. The free shot takes a press anywhere; its loop restarts as the step starts, and
// after a miss it resumes where it was.
std::vector<std::string> FirstPhoto() {
  return {"dump {run}/search.jsonl",
          "tap @UICanvas/Story/Level11/Search/Book",
          "wait 0.5",
          "dump {run}/book.jsonl",
          "tap @UICanvas/Story/Level11/Search/Film",
          "wait 0.5",
          "tap @UICanvas/Story/Level11/Search/Camera",
          "wait 1.4",
          "tap @UICanvas/Story/Level11/Jump/Viewfinder",
          "wait 0.5",
          "dump {run}/miss.jsonl",
          "wait 1.3",
          "tap @UICanvas/Story/Level11/Jump/Viewfinder",
          "wait 0.3",
          "dump {run}/hit.jsonl"};
}

// The two lines Grandma and I say over the album, then the win screen builds up.
const std::vector<std::string> kTwoLinesToTheWin = {
    "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 0.3",
    "tap @UICanvas/Story/Dialog", "wait 0.3", "tap @UICanvas/Story/Dialog", "wait 2.5",
    "dump {run}/win.jsonl"};

std::vector<LevelCase> Cases() {
  return {
      {"KittyPhotographedAtTheTopOfHerJump",
       PlayRun()
           .withScript(JoinScript({IntoLevel(11, 3),
                                   FirstPhoto(),
                                   // The counted shot starts 2.8 s after the first hit and runs 1.2
                                   // times as fast: the shutter at the top of its first jump.
                                   {"wait 3.4", kShutter, "wait 0.4", "dump {run}/hit2.jsonl",
                                    "wait 3.3", "dump {run}/album.jsonl"},
                                   kTwoLinesToTheWin,
                                   {kContinue, "wait 1.0"}}))
           .withFrames(2250)
           .withPrepare(WithPrefs(StoryUnlocked(11))),
       [](const PlayResult& r) {
         auto search = r.scriptDump("search.jsonl");
         EXPECT_EQ(search.text(kTask), "Find Grandma's camera and a roll of film: tap them.");
         EXPECT_EQ(search.state(kL11 + "/Search"), "Start") << "the level-start rule started it";
         auto book = r.scriptDump("book.jsonl");
         EXPECT_EQ(book.text(kMsg),
                   "Just Grandma's recipe book. The camera must be somewhere else.");
         EXPECT_EQ(book.state(kL11 + "/Search"), "Start");
         EXPECT_TRUE(book.shown(kL11 + "/Search/Book")) << "the book stays where it was";
         EXPECT_FALSE(book.drawn(kL11 + "/Checklist/CameraIcon/Check"));
         // Too early: the photo comes out blurry, and the game goes on.
         auto miss = r.scriptDump("miss.jsonl");
         EXPECT_EQ(miss.state(kL11 + "/Search"), "End");
         EXPECT_EQ(miss.text(kTask), "Tap the screen when Kitty's paws reach the feather.");
         EXPECT_EQ(miss.state(kL11 + "/Jump"), "Start");
         EXPECT_EQ(Sprite(miss, kL11 + "/Jump/Blurry"), "Story/photo_blur");
         EXPECT_EQ(Sprite(miss, kL11 + "/Jump/Miss"), "UI/icon_close");
         auto hit = r.scriptDump("hit.jsonl");
         EXPECT_EQ(Sprite(hit, kL11 + "/Jump/Flash"), "Story/flash");
         EXPECT_EQ(Sprite(hit, kL11 + "/Jump/Kitty"), "Story/kitty_jump") << "caught in the air";
         EXPECT_EQ(Sprite(hit, kL11 + "/Jump/Blurry"), "");
         auto hit2 = r.scriptDump("hit2.jsonl");
         EXPECT_EQ(hit2.state(kL11 + "/Jump"), "End");
         EXPECT_TRUE(hit2.drawn(kL11 + "/Photos/Photo1"));
         EXPECT_EQ(hit2.text(kTask),
                   "Kitty jumps faster now! Only 3 frames of film: press the shutter at the top.");
         auto album = r.scriptDump("album.jsonl");
         EXPECT_EQ(album.state(kL11 + "/Again"), "End");
         for (const char* film : {"Film1", "Film2", "Film3"})
           EXPECT_TRUE(album.shown(kL11 + "/Again/Films/" + film)) << film << " not used";
         EXPECT_TRUE(album.drawn(kL11 + "/Photos/Photo2"));
         EXPECT_DOUBLE_EQ(album.alpha(kL11 + "/FailurePanel"), 0);
         auto win = r.scriptDump("win.jsonl");
         EXPECT_TRUE(win.shown(kL11 + "/Grandma/Happy"));
         EXPECT_TRUE(win.shown(kL11 + "/KittyHappy"));
         EXPECT_DOUBLE_EQ(win.alpha(kWin), 1);
         EXPECT_EQ(win.text(kWin + "/Panel/Message"), "Kitty's big jump is in Grandma's album!");
         EXPECT_EQ(Sprite(win, kWin + "/Panel/Picture"), "Story/win11");
         // Back in the menu, level 12 is open.
         EXPECT_DOUBLE_EQ(r.dump.alpha("UICanvas/Story/MenuStory/Icon12"), 1);
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 12);
         EXPECT_EQ(r.pref("maxStoryLevel"), 11);
       }},
      // Three presses before the top use up the film: the failure panel offers Retry, which
      // loads new film and restarts the jump; the next press at the top takes the photo.
      {"PhotoFailedOnItsFilmAndRetried",
       PlayRun()
           .withScript(
               JoinScript({IntoLevel(11, 3),
                           FirstPhoto(),
                           {"wait 2.7", kShutter, "wait 1.1", "dump {run}/miss1.jsonl", kShutter,
                            "wait 1.1", kShutter, "wait 1.7", "dump {run}/failed.jsonl",
                            "tap @UICanvas/Story/Level11/FailurePanel/Box/RetryBtn", "wait 0.4",
                            "dump {run}/retried.jsonl", "wait 0.5", kShutter, "wait 1.5"}}))
           .withFrames(1950)
           .withPrepare(WithPrefs(StoryUnlocked(11))),
       [](const PlayResult& r) {
         auto miss1 = r.scriptDump("miss1.jsonl");
         EXPECT_FALSE(miss1.shown(kL11 + "/Again/Films/Film1")) << "one frame used";
         EXPECT_TRUE(miss1.shown(kL11 + "/Again/Films/Film2"));
         EXPECT_DOUBLE_EQ(miss1.alpha(kL11 + "/FailurePanel"), 0);
         auto failed = r.scriptDump("failed.jsonl");
         for (const char* film : {"Film1", "Film2", "Film3"})
           EXPECT_FALSE(failed.shown(kL11 + "/Again/Films/" + film)) << film;
         EXPECT_EQ(failed.node(kL11 + "/Again")->value("puzzleLast", ""), "OnWrong");
         EXPECT_DOUBLE_EQ(failed.alpha(kL11 + "/FailurePanel"), 1);
         EXPECT_EQ(failed.text(kL11 + "/FailurePanel/Box/Title"), "Out of film!");
         EXPECT_EQ(failed.text(kL11 + "/FailurePanel/Box/RetryBtn/Text"), "Retry");
         auto retried = r.scriptDump("retried.jsonl");
         EXPECT_DOUBLE_EQ(retried.alpha(kL11 + "/FailurePanel"), 0);
         for (const char* film : {"Film1", "Film2", "Film3"})
           EXPECT_TRUE(retried.shown(kL11 + "/Again/Films/" + film)) << film << " reloaded";
         EXPECT_EQ(retried.text(kMsg), "New film loaded. Wait for the very top of the jump!");
         EXPECT_EQ(r.dump.state(kL11 + "/Again"), "End") << "the retry won the photo";
         EXPECT_TRUE(r.dump.shown(kL11 + "/Again/Films/Film1")) << "no frame wasted";
         EXPECT_TRUE(r.dump.drawn(kL11 + "/Photos/Photo2"));
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 11) << "not won yet";
       }},
      {"TeaBrewedInTheBannerWarmsGrandma",
       PlayRun()
           .withScript(JoinScript(
               {IntoLevel(12, 2),
                // The kettle stands on the left shelf at window point (121, 290), the stove's
                // burners at (395, 470).
                {"dump {run}/task.jsonl", "drag 121 290 200 640 0.5", "wait 0.4",
                 "dump {run}/wrong.jsonl", "wait 0.8", "drag 121 290 395 470 0.6", "wait 0.5",
                 "dump {run}/boiled.jsonl", "wait 1.4", "tap @UICanvas/Story/Level12/Milk",
                 "wait 0.4", "dump {run}/milk.jsonl", "tap @UICanvas/Story/Level12/Mug", "wait 0.9",
                 "tap @UICanvas/Story/Level12/Teabag", "wait 1.2", "dump {run}/picked.jsonl"},
                // The teabag in the second slot dropped onto the mug in the first, then the tea
                // onto Grandma on the sofa.
                {"drag 215 685 105 685 0.5", "wait 0.6", "dump {run}/brewed.jsonl", "wait 0.8",
                 "drag 105 685 125 450 0.5", "wait 1.2"},
                kTwoLinesToTheWin,
                {kContinue, "wait 1.0"}}))
           .withFrames(1950)
           .withPrepare(WithPrefs(StoryUnlocked(12))),
       [](const PlayResult& r) {
         EXPECT_EQ(r.scriptDump("task.jsonl").text(kTask),
                   "Drag the kettle onto the stove to boil the water.");
         // Dropped on the floor, the kettle is back on its shelf and says where it goes.
         auto wrong = r.scriptDump("wrong.jsonl");
         EXPECT_EQ(wrong.text(kMsg), "The kettle only boils on the stove.");
         EXPECT_EQ(wrong.state(kL12 + "/World/Stove"), "Start");
         auto kettle = wrong.rect(kL12 + "/World/Kettle");
         ASSERT_EQ(kettle.size(), 4u);
         EXPECT_NEAR(kettle[0] + kettle[2] / 2, 121, 3) << "back where it stood";
         auto boiled = r.scriptDump("boiled.jsonl");
         EXPECT_EQ(boiled.state(kL12 + "/World/Stove"), "End");
         EXPECT_FALSE(boiled.shown(kL12 + "/World/Kettle"));
         EXPECT_TRUE(boiled.shown(kL12 + "/World/Stove/KettleOn"));
         EXPECT_TRUE(boiled.shown(kL12 + "/World/Stove/Steam"));
         EXPECT_EQ(boiled.text(kMsg), "The water is boiling!") << "and no word of a wrong drop";
         auto milk = r.scriptDump("milk.jsonl");
         EXPECT_EQ(milk.text(kMsg), "That's Kitty's milk. Grandma wants tea!");
         EXPECT_TRUE(milk.shown(kL12 + "/Milk"));
         EXPECT_EQ(milk.text(kTask), "Pick up the mug of hot water and a teabag: tap them.");
         auto picked = r.scriptDump("picked.jsonl");
         EXPECT_EQ(Sprite(picked, kSlots + "/Slot0/Mug"), "Story/mug_hot");
         EXPECT_EQ(Sprite(picked, kSlots + "/Slot1/Teabag"), "Story/teabag");
         EXPECT_EQ(picked.state(kL12 + "/Brew"), "Start");
         EXPECT_EQ(picked.text(kTask),
                   "Drag the teabag onto the mug in the bar below to brew the tea.");
         // The two halves make the third item, alone in the first slot.
         auto brewed = r.scriptDump("brewed.jsonl");
         EXPECT_EQ(brewed.state(kL12 + "/Brew"), "End");
         EXPECT_EQ(brewed.node(kSlots + "/Slot0/Mug"), nullptr) << "used up";
         EXPECT_EQ(Sprite(brewed, kSlots + "/Slot0/Teabag"), "Story/mug_tea");
         EXPECT_EQ(brewed.node(kSlots + "/Slot1/Teabag"), nullptr);
         EXPECT_EQ(brewed.text(kMsg), "The tea is ready!");
         auto win = r.scriptDump("win.jsonl");
         EXPECT_EQ(win.shownBelow(kSlots + "/Slot0"), std::vector<std::string>{})
             << "the tea went to Grandma";
         EXPECT_TRUE(win.shown(kL12 + "/Grandma/Happy"));
         EXPECT_TRUE(win.shown(kL12 + "/Grandma/Tea"));
         EXPECT_DOUBLE_EQ(win.alpha(kWin), 1);
         EXPECT_EQ(win.text(kWin + "/Panel/Message"), "Grandma is warm with a cup of tea!");
         EXPECT_EQ(Sprite(win, kWin + "/Panel/Picture"), "Story/win12");
         EXPECT_DOUBLE_EQ(r.dump.alpha("UICanvas/Story/MenuStory/Icon13"), 1);
         EXPECT_EQ(r.pref("UnlockStoryLevel"), 13);
         EXPECT_EQ(r.pref("maxStoryLevel"), 12);
       }},
  };
}

class ShootAndCombineLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(ShootAndCombineLevels, PlaysAsAPlayerSeesIt) {
  bbtest::PlayAndCheck(GetParam());
}

INSTANTIATE_TEST_SUITE_P(MainScene, ShootAndCombineLevels, testing::ValuesIn(Cases()),
                         bbtest::PlayCaseName());

}  // namespace shoot_and_combine_levels
