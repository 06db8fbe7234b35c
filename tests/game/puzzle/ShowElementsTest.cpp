// The show-and-tell elements on a fixed clock: a pop fades its picture in over 0.6 s, fades it
// out over 0.3 s from 1.5 s, and a press during a pop starts no second one; the focus
// ring plays its opening animation, narrows (scale 3) after 1.5 s, lets the pop-up explain at
// 2.5 s, widens and fades from 4.5 s as the element ends, and a start during the focus begins it
// again from the top.
#include "game/puzzle/PZG_PopShow.h"

#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace bbtest {

using bb::GameState;

constexpr double kShowFrame = 1.0 / 60;

class ShowElementsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    eng::Node* clue = world.CreateNode("Clue");
    pop = clue->AddComponent<bb::PZG_PopShow>();
    eng::Node* bubble = world.CreateNode("Bubble");
    bubble->AddComponent<eng::RectTransform>();
    pop->showImg = bubble->AddComponent<eng::UIImage>();
    pop->showImg->color.a = 0;
  }
  // Runs until `at` seconds after the clock's start.
  void RunTo(double at) {
    for (; clock + kShowFrame / 2 < at; clock += kShowFrame)
      world.Step(kShowFrame);
  }
  float BubbleAlpha() const { return pop->showImg->color.a; }

  eng::World world;
  bb::PZG_PopShow* pop = nullptr;
  double clock = 0;
};

TEST_F(ShowElementsTest, APopHoldsItsPictureAndAPressDuringItStartsNoOther) {
  pop->OnPointerDown({});
  RunTo(1.0);
  EXPECT_FLOAT_EQ(BubbleAlpha(), 0) << "an element in Wait does not pop";

  pop->PZG_Start();
  clock = 0;
  pop->OnPointerDown({});
  RunTo(0.3);
  EXPECT_GT(BubbleAlpha(), 0.2f);
  EXPECT_LT(BubbleAlpha(), 0.8f);
  RunTo(1.0);
  pop->OnPointerDown({});  // during the pop: no second one
  RunTo(1.45);
  EXPECT_FLOAT_EQ(BubbleAlpha(), 1) << "held until 1.5 s";
  RunTo(1.85);
  EXPECT_FLOAT_EQ(BubbleAlpha(), 0);
  EXPECT_FALSE(pop->showing());
  RunTo(3.0);
  EXPECT_FLOAT_EQ(BubbleAlpha(), 0);
  pop->OnPointerDown({});  // after it: a new pop
  RunTo(3.7);
  EXPECT_FLOAT_EQ(BubbleAlpha(), 1);
  EXPECT_EQ(pop->lastActiveState, GameState::MultiTap) << "the press is still a tap";
}

TEST_F(ShowElementsTest, TheFocusNarrowsExplainsWidensAndEndsAndARestartBeginsAgain) {
  eng::Node* ring = world.CreateNode("Ring");
  auto* ringSprite = world.CreateNode("RingSprite")->AddComponent<eng::SpriteRenderer>();
  ringSprite->node()->SetParent(ring, false);
  ringSprite->color.a = 0;
  eng::Node* n = world.CreateNode("Focus");
  auto* skeleton = n->AddComponent<eng::SkeletonAnimation>();
  skeleton->SetSkeletonData(eng::SkeletonData::Parse(
      eng::Json::parse(R"({"animations": {"1_1": {"duration": 0.5}, "1": {"duration": 1}}})"),
      "focus"));
  auto* focus = n->AddComponent<bb::PZG_ShowFocus>();
  focus->focusCircle = ring;
  focus->popShow = pop;
  focus->skeletonView = skeleton;

  focus->PZG_Start();
  RunTo(1.0);
  EXPECT_FLOAT_EQ(ringSprite->color.a, 1);
  EXPECT_EQ(skeleton->animationName(), "1") << "the opening, then the loop";
  // Started again half way: the focus begins from the top.
  focus->PZG_Start();
  clock = 0;
  RunTo(1.4);
  EXPECT_FLOAT_EQ(ring->localScale().x, 1);
  RunTo(2.45);
  EXPECT_FALSE(pop->showing());
  RunTo(2.55);
  EXPECT_NEAR(ring->localScale().x, 3, 1e-3);
  EXPECT_TRUE(pop->showing()) << "the pop-up explains the spot";
  RunTo(4.4);
  EXPECT_EQ(focus->gameState, GameState::Start);
  RunTo(4.55);
  EXPECT_EQ(focus->gameState, GameState::End);
  RunTo(5.2);
  EXPECT_FLOAT_EQ(ringSprite->color.a, 0);
  RunTo(6.6);
  EXPECT_NEAR(ring->localScale().x, 20, 1e-3);
}

// Inside a level's UI the ring is a picture: it shows at the start and fades as the focus widens,
// instead of staying on screen over the level.
TEST_F(ShowElementsTest, AFocusRingThatIsAUIPictureFadesAway) {
  eng::Node* ring = world.CreateNode("Ring");
  ring->AddComponent<eng::RectTransform>();
  auto* ringImg = ring->AddComponent<eng::UIImage>();
  ringImg->color.a = 0;
  auto* focus = world.CreateNode("Focus")->AddComponent<bb::PZG_ShowFocus>();
  focus->focusCircle = ring;
  focus->popShow = pop;

  focus->PZG_Start();
  RunTo(1.0);
  EXPECT_FLOAT_EQ(ringImg->color.a, 1);
  RunTo(4.55);
  EXPECT_EQ(focus->gameState, GameState::End);
  RunTo(5.2);
  EXPECT_FLOAT_EQ(ringImg->color.a, 0);
}

}  // namespace bbtest
