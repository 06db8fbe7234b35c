// The counted timing shot on a real animation state: misses hide the two markers and the third
// dispatches OnWrong without resuming the loop; a restart clears the count; and a started-again
// element still handles each miss once. The pressed shot takes presses only while its game runs
// and not those a button takes or made while a panel holds the pointer. The one-off animation
// element refuses to start without an animation.
#include "game/puzzle/PZG_SkeletonShoot.h"

#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"
#include "support/EngineTestSupport.h"
#include "support/UIFixture.h"

namespace bbtest {

using bb::GameState;

constexpr double kShootFrame = 1.0 / 60;

// "1" loops for 2 s with its window closed (isOn is cleared at time 0); the miss lasts 0.2 s.
constexpr const char* kShootData = R"({"animations": {
  "1": {"duration": 2.0, "events": [{"time": 0, "name": "off"}, {"time": 1.5, "name": "on"}]},
  "2": {"duration": 0.2},
  "2_1": {"duration": 0.2}}})";

class SkeletonShootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    eng::Node* n = world.CreateNode("Range");
    skeleton = n->AddComponent<eng::SkeletonAnimation>();
    skeleton->SetSkeletonData(eng::SkeletonData::Parse(eng::Json::parse(kShootData), "shoot"));
    skeleton->SetAnimation(0, "1", true);
    shooter = n->AddComponent<bb::PZG_SkeletonShootCount>();
    marker1 = world.CreateNode("Marker1");
    marker2 = world.CreateNode("Marker2");
    shooter->goToHide1 = marker1;
    shooter->goToHide2 = marker2;
    shooter->PZG_Start();
    Frames(6);  // past the "off" event
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      world.Step(kShootFrame);
  }
  // A shot and the whole miss animation after it.
  void Miss() {
    ASSERT_FALSE(shooter->isOn());
    shooter->OnShoot();
    Frames(15);
  }
  eng::World world;
  eng::SkeletonAnimation* skeleton = nullptr;
  bb::PZG_SkeletonShootCount* shooter = nullptr;
  eng::Node *marker1 = nullptr, *marker2 = nullptr;
};

TEST_F(SkeletonShootTest, TwoMissesHideTheMarkersAndTheThirdIsWrong) {
  Miss();
  EXPECT_EQ(shooter->count(), 1);
  EXPECT_FALSE(marker1->activeSelf());
  EXPECT_TRUE(marker2->activeSelf());
  EXPECT_EQ(skeleton->current()->animationName(), "1") << "the loop resumes";
  Miss();
  EXPECT_FALSE(marker2->activeSelf());
  EXPECT_FALSE(shooter->lastActiveState.has_value());
  Miss();
  EXPECT_EQ(shooter->count(), 3);
  EXPECT_EQ(shooter->lastActiveState, GameState::OnWrong);
  EXPECT_EQ(skeleton->current()->animationName(), "2_1") << "no replay after the last miss";
}

TEST_F(SkeletonShootTest, ARestartCountsAgainAndEachMissOnce) {
  Miss();
  shooter->PZG_End();
  shooter->PZG_Start();  // listening again here would count every miss twice
  EXPECT_EQ(shooter->count(), 0);
  skeleton->SetAnimation(0, "1", true);
  Frames(2);
  Miss();
  EXPECT_EQ(shooter->count(), 1);
}

// The shot taken by any press on the screen, on the same animation.
class PressedShotTest : public eng::test::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    eng::Node* n = world.CreateNode("Jump");
    skeleton = n->AddComponent<eng::SkeletonAnimation>();
    skeleton->SetSkeletonData(eng::SkeletonData::Parse(eng::Json::parse(kShootData), "shoot"));
    skeleton->SetAnimation(0, "1", true);
    shooter = n->AddComponent<bb::PZG_SkeletonShoot>();
    AddImage("Hint", {300, 700}, {160, 160})->node()->AddComponent<eng::Button>();
    Frame();
  }
  std::string Playing() const { return skeleton->current()->animationName(); }

  eng::SkeletonAnimation* skeleton = nullptr;
  bb::PZG_SkeletonShoot* shooter = nullptr;
};

TEST_F(PressedShotTest, OnlyAPressOnTheRunningGameIsAShot) {
  // Waiting (the level's dialog is being tapped through): no shot, however often.
  Tap(Screen({0, 0}));
  EXPECT_EQ(Playing(), "1");
  shooter->PZG_Start();
  skeleton->SetAnimation(0, "1", true);
  for (int i = 0; i < 6; ++i)
    Frame();  // past the "off" event
  Tap(Screen({300, 700}));
  EXPECT_EQ(Playing(), "1") << "the hint button's press is no shot";
  events->SetGate(true);
  Tap(Screen({0, 0}));
  events->SetGate(false);
  EXPECT_EQ(Playing(), "1") << "a panel holds the pointer";
  Tap(Screen({0, 0}));
  EXPECT_EQ(Playing(), "2_1") << "outside the window: the miss";
  for (int i = 0; i < 15; ++i)
    Frame();
  EXPECT_EQ(Playing(), "1");
  shooter->PZG_End();
  Tap(Screen({0, 0}));
  EXPECT_EQ(Playing(), "1") << "an ended game takes no shot";
}

TEST(PlaySkeletonTest, WithoutAnAnimationItWarnsAndNeverStarts) {
  eng::World world;
  world.MakeCurrent();
  enginetest::LogCapture log;
  auto* e = world.CreateNode("Intro")->AddComponent<bb::PZG_PlaySkeleton>();
  e->PZG_Start();
  EXPECT_EQ(e->gameState, GameState::Wait);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"Intro", "no skeletal animation"}));
}

}  // namespace bbtest
