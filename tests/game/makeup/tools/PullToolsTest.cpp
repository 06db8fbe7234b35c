// The pull-to-fill tools played on the content's characters with their own templates: the
// tweezers' pull test (no movement never fills, a release resets the reference, a pause freezes
// without losing progress) and both tools played to their end through the flow.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "game/makeup/tools/PullTools.h"
#include "support/ToolTest.h"

namespace {

using eng::Node;
using eng::Vec3;

// Each test builds the scene of its own character.
class PullToolsTest : public bbtest::ToolTest {
 protected:
  void SetUp() override {}

  Vec3 At(const std::string& path) { return scene->Part(path)->position(); }
  Vec3 TipOf(Node* tool) { return tool->FindChild("Tip")->position(); }

  // Presses on the tool and drags its tip onto a point; the pointer stays held there.
  void DragTipTo(Node* tool, Vec3 target) {
    Vec3 grab = tool->position() + Vec3{0, -1, 0};
    Vec3 offset = grab - TipOf(tool);
    In().SimulatePress(Screen(grab));
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
      Vec3 tip = Lerp(TipOf(tool), target, i / 20.0f);
      In().SimulateMove(Screen(tip + offset));
      Frames(1);
    }
    Frames(10);
  }
  // Holds the pointer at a point for some frames.
  void HoldAt(Vec3 p, int frames) {
    In().SimulateMove(Screen(p));
    Frames(frames);
  }
  Vec3 PointerAt() { return scene->camera->ScreenToWorld(In().pointerPosition()); }
};

// ---- the pull test ----------------------------------------------------------------------------

TEST_F(PullToolsTest, TheTweezersFillOnlyWhilePulledAndKeepWhatWasPulled) {
  Build("juese_01");
  Node* node = scene->Start("NieZi");
  ASSERT_NE(node, nullptr);
  auto* tweezers = node->GetComponent<bb::TweezersTool>();
  Frames(215);  // zoom, focus on the nose, move in
  ASSERT_TRUE(tweezers->ready());
  Node* hair = scene->Part("face/nose/bimaoRight");
  DragTipTo(node, hair->position());
  ASSERT_TRUE(tweezers->collided());
  EXPECT_TRUE(node->Find("Ring/Background")->activeSelf());
  EXPECT_NEAR(TipOf(node).x, hair->position().x, 0.02f) << "the tip grips the hair";

  // Gripped while still held from the drag: holding still does not pull.
  Vec3 grip = PointerAt();
  Frames(90);
  EXPECT_FLOAT_EQ(tweezers->pulled(), 0);
  EXPECT_FLOAT_EQ(tweezers->ringFill(), 0);

  // Pulled down by more than half a unit: the ring fills while it is held there.
  HoldAt(grip + Vec3{0, -0.8f, 0}, 24);
  float pulled = tweezers->pulled();
  EXPECT_NEAR(pulled, 23 / 60.0f, 0.02f);  // the frame that crossed half a unit counts too
  EXPECT_GT(tweezers->ringFill(), 0.3f);

  // A pause (back within half a unit) freezes the ring, the tweezers and the hair.
  HoldAt(grip + Vec3{0, -0.3f, 0}, 20);
  EXPECT_FLOAT_EQ(tweezers->pulled(), pulled);
  EXPECT_FLOAT_EQ(hair->GetComponent<eng::Skeleton>()->timeScale, 0);

  // Released, and pressed again where the pull had gone: the reference is the new press, so
  // holding there does not pull, and what was pulled is kept.
  In().SimulateRelease();
  Frames(2);
  In().SimulatePress(Screen(grip + Vec3{0, -0.8f, 0}));
  Frames(30);
  EXPECT_FLOAT_EQ(tweezers->pulled(), pulled);
  // Pulled up from there (either way counts) until the hair comes out.
  HoldAt(grip + Vec3{0, 0.2f, 0}, 45);
  EXPECT_FALSE(hair->activeSelf()) << "the hair is out";
  EXPECT_FALSE(tweezers->collided());
  EXPECT_FLOAT_EQ(tweezers->ringFill(), 0);
  EXPECT_FALSE(node->Find("Ring/Background")->activeSelf());
  EXPECT_EQ(scene->caption->text, "1/2") << "a step for each hair";
  In().SimulateRelease();
  Frames(2);
}

TEST_F(PullToolsTest, APressWithoutMovementNeverFills) {
  Build("juese_01");
  Node* node = scene->Start("NieZi");
  auto* tweezers = node->GetComponent<bb::TweezersTool>();
  Frames(215);
  DragTipTo(node, At("face/nose/bimaoLeft"));
  In().SimulateRelease();
  Frames(2);
  ASSERT_TRUE(tweezers->collided());
  for (int i = 0; i < 3; ++i) {
    In().SimulatePress(Screen(Vec3{1.0f * i, -2, 0}));
    Frames(40);
    In().SimulateRelease();
    Frames(2);
  }
  EXPECT_FLOAT_EQ(tweezers->pulled(), 0);
  EXPECT_TRUE(Shown("face/nose/bimaoLeft"));
}

// ---- each tool to its end -----------------------------------------------------------------------

TEST_F(PullToolsTest, TheTweezersPullBothNoseHairsAndFinish) {
  Build("juese_01");
  Node* node = scene->Start("NieZi");
  auto* tweezers = node->GetComponent<bb::TweezersTool>();
  Frames(215);
  EXPECT_NEAR(scene->base->localScale().x, 1.3f, 1e-3) << "zoomed onto the nose";
  for (const char* hair : {"face/nose/bimaoRight", "face/nose/bimaoLeft"}) {
    SCOPED_TRACE(hair);
    DragTipTo(node, At(hair));
    ASSERT_TRUE(tweezers->collided());
    HoldAt(PointerAt() + Vec3{0, -1, 0}, 70);
    EXPECT_FALSE(Shown(hair));
    In().SimulateRelease();
    Frames(2);
  }
  Frames(70);
  EXPECT_EQ(scene->caption->text, "2/2");
  EXPECT_TRUE(scene->tools->children().empty());
  EXPECT_NEAR(scene->base->localScale().x, 1, 1e-3) << "the view is back";
}

TEST_F(PullToolsTest, TheStickPressesACreaseIntoEachLidAndFinishes) {
  Build("juese_05");
  Node* node = scene->Start("ShuangYanPi");
  ASSERT_NE(node, nullptr);
  auto* stick = node->GetComponent<bb::DoubleEyelidTool>();
  bb::TargetLayer& layer = scene->flow->Layers();
  Frames(215);  // zoom and focus on the right eye, move in
  ASSERT_EQ(layer.doubleEyelid.size(), 2u);
  EXPECT_FALSE(layer.doubleEyelid[0]->enabled()) << "no crease drawn yet";
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side == 0 ? "right" : "left");
    DragTipTo(node, layer.doubleEyelid[side]->node()->position());
    ASSERT_TRUE(stick->collided());
    Frames(30);  // the stick settles on the crease
    HoldAt(PointerAt() + Vec3{0, 1, 0}, 70);
    EXPECT_TRUE(layer.doubleEyelid[side]->enabled());
    In().SimulateRelease();
    Frames(140);  // the view goes to the other eye and the stick comes back
  }
  EXPECT_EQ(Pref("juese_05_shuangyanpifinish_"), 1);
  EXPECT_EQ(scene->caption->text, "1/1");
  // The crease rests on the open eye.
  for (auto* lid : {&layer.halfOpenLidRight, &layer.halfOpenLidLeft, &layer.closedLidRight})
    EXPECT_FALSE((*lid)->node()->activeSelf());
  EXPECT_TRUE(layer.creaseRight->node()->activeSelf());
  EXPECT_TRUE(scene->tools->children().empty());
}

}  // namespace
