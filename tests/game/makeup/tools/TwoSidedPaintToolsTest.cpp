// The eyeliner brush, the eye-shadow brush and the eyebrow pencil played on the first character of
// the content with their own templates: each is started through the flow, given a variant,
// stroked over the right side, given another variant (which starts over on the right), and then
// stroked over both sides until it reports that it is done. The eye state is checked at every
// step, and the stored choices and finished flags at the end.
#include <gtest/gtest.h>

#include <string>

#include "game/makeup/tools/TwoSidedPaintTools.h"
#include "game/paint/PaintCanvas.h"
#include "support/ToolTest.h"

namespace {

using eng::Node;
using eng::Vec2;
using eng::Vec3;

class TwoSidedPaintToolsTest : public bbtest::ToolTest {
 protected:
  // Sweeps the tool's tip over the layer's on-screen rectangle in rows, then releases.
  void Stroke(Node* tool, const bb::TargetLayer::Layer& target, int rows = 3) {
    auto box = target->WorldBounds();
    ASSERT_TRUE(box.has_value());
    Vec3 at = tool->position();
    scene->input->SimulatePress(scene->Screen(at));
    Frames(1);
    for (int r = 0; r < rows; ++r) {
      float y = box->y + box->h * (r + 0.5f) / rows;
      for (int s = 0; s <= 14; ++s) {
        float u = (r % 2 == 0) ? s / 14.0f : 1 - s / 14.0f;
        scene->input->SimulateMove(scene->Screen({box->x + box->w * u, y, 0}));
        Frames(1);
      }
    }
    scene->input->SimulateRelease();
    Frames(1);
  }
  // One stroke along the middle of the first part (a share of the width) of the layer.
  void PartStroke(Node* tool, const bb::TargetLayer::Layer& target, float share) {
    auto box = target->WorldBounds();
    ASSERT_TRUE(box.has_value());
    scene->input->SimulatePress(scene->Screen(tool->position()));
    Frames(1);
    for (int s = 0; s <= 6; ++s) {
      scene->input->SimulateMove(
          scene->Screen({box->x + box->w * share * s / 6.0f, box->y + box->h / 2, 0}));
      Frames(1);
    }
    scene->input->SimulateRelease();
    Frames(1);
  }
  // Strokes the layer until the tool is no longer ready (it won that side), at most `limit` times.
  int PaintSide(Node* tool, bb::AreaPaintTool* t, const bb::TargetLayer::Layer& target,
                int limit = 5) {
    // The last side's win removes the tool: it is watched through a reference.
    eng::Ref<bb::AreaPaintTool> watched(t);
    for (int i = 1; i <= limit; ++i) {
      Stroke(tool, target);
      Frames(2);  // the chain that follows a win starts on the next frames
      if (!watched || !watched->ready()) return i;
    }
    return 0;
  }
  // Frames until the tool takes strokes, at most `limit`.
  bool UntilReady(bb::AreaPaintTool* t, int limit = 200) {
    for (int i = 0; i < limit && !t->ready(); ++i)
      Frames(1);
    return t->ready();
  }

  // The eye states as the player sees them on the right eye.
  bool HalfOpen() { return On(L().halfOpenLidRight) && !On(L().closedLidRight); }
  bool Closed() { return On(L().closedLidRight) && !On(L().halfOpenLidRight); }
  bool Open() { return !On(L().closedLidRight) && !On(L().halfOpenLidRight); }
};

TEST_F(TwoSidedPaintToolsTest, EyelinerPaintsTheHalfOpenEyesRightThenLeftAndRestartsOnANewChoice) {
  Node* tool = scene->Start("YanXian");
  ASSERT_NE(tool, nullptr);
  auto* liner = tool->GetComponent<bb::EyelinerTool>();
  ASSERT_NE(liner, nullptr);
  EXPECT_EQ(scene->caption->text, "0/10");
  Frames(62);  // the zoom, then the panel
  EXPECT_NEAR(scene->base->localScale().x, 1.6575f, 1e-3);
  ASSERT_TRUE(scene->panel->node()->activeSelf());
  EXPECT_EQ(scene->panel->content->childCount(), 4);

  scene->panel->ShowTool("1");
  EXPECT_EQ(Pref("juese_01_yanxian_"), 1);
  ASSERT_TRUE(UntilReady(liner));
  EXPECT_TRUE(HalfOpen());
  EXPECT_EQ(liner->painted(), L().linerHalfOpenRight.get());
  Shot("yanxian_right.png");
  EXPECT_GT(PaintSide(tool, liner, L().linerHalfOpenRight), 0);
  // While the view moves over, the right eye opens with its liner.
  Frames(20);
  EXPECT_TRUE(Open());
  EXPECT_TRUE(On(L().linerOpenRight));
  EXPECT_FALSE(On(L().linerOpenLeft));
  Shot("yanxian_switch.png");
  ASSERT_TRUE(UntilReady(liner));
  EXPECT_EQ(liner->eyeIndex(), 1);
  EXPECT_EQ(scene->caption->text, "5/10");  // the right eye fills the first half

  // Another liner starts over on the right eye, with nothing of the first one left.
  scene->panel->ShowTool("3");
  EXPECT_EQ(Pref("juese_01_yanxian_"), 3);
  EXPECT_EQ(Pref("juese_01_yanxianfinish_"), 0);
  EXPECT_EQ(liner->eyeIndex(), 0);
  EXPECT_FALSE(On(L().linerOpenRight));
  ASSERT_TRUE(UntilReady(liner));
  EXPECT_EQ(liner->painted(), L().linerHalfOpenRight.get());
  EXPECT_EQ(L().linerHalfOpenRight->node()->name(), "banzhengyanxianRight_3");
  EXPECT_GT(PaintSide(tool, liner, L().linerHalfOpenRight), 0);
  ASSERT_TRUE(UntilReady(liner));
  EXPECT_TRUE(HalfOpen());
  EXPECT_TRUE(On(L().linerHalfOpenRight));  // the right liner shows on the half-open eye
  Shot("yanxian_left.png");
  EXPECT_GT(PaintSide(tool, liner, L().linerHalfOpenLeft), 0);
  Frames(70);
  Shot("yanxian_done.png");
  EXPECT_EQ(Pref("juese_01_yanxianfinish_"), 1);
  EXPECT_TRUE(Open());
  EXPECT_TRUE(On(L().linerOpenRight));
  EXPECT_TRUE(On(L().linerOpenLeft));
  EXPECT_FALSE(On(L().linerHalfOpenRight));
  EXPECT_FALSE(On(L().linerHalfOpenLeft));
  EXPECT_NEAR(scene->base->localScale().x, 1, 1e-3);
  EXPECT_EQ(scene->caption->text, "10/10");
  EXPECT_TRUE(scene->tools->children().empty());
}

TEST_F(TwoSidedPaintToolsTest, EyeShadowPaintsTheClosedEyesAndShowsTheOpenEyeShadowAtTheEnd) {
  // A liner from before stays on under a new shadow (a level may paint the liner first).
  scene->world.prefs().SetInt("juese_01_yanxianfinish_", 1);
  scene->world.prefs().SetInt("juese_01_yanyingfinish_", 1);
  Node* tool = scene->Start("YanYing");
  ASSERT_NE(tool, nullptr);
  auto* shadow = tool->GetComponent<bb::EyeShadowTool>();
  EXPECT_EQ(Pref("juese_01_yanxianfinish_"), 1);
  EXPECT_EQ(Pref("juese_01_yanyingfinish_"), 0);
  Frames(62);
  ASSERT_TRUE(scene->panel->node()->activeSelf());
  EXPECT_EQ(scene->panel->content->childCount(), 4);

  scene->panel->ShowTool("0");
  ASSERT_TRUE(UntilReady(shadow));
  EXPECT_TRUE(Closed());
  ASSERT_NE(bb::ToolBase::CurrentDotLineRect(), nullptr);
  EXPECT_GT(PaintSide(tool, shadow, L().shadowClosedRight), 0);
  ASSERT_TRUE(UntilReady(shadow));

  // A new shade while on the left eye starts over on the right.
  scene->panel->ShowTool("2");
  EXPECT_EQ(Pref("juese_01_yanying_"), 2);
  EXPECT_EQ(shadow->eyeIndex(), 0);
  EXPECT_FALSE(On(L().shadowOpenRight));
  ASSERT_TRUE(UntilReady(shadow));
  EXPECT_TRUE(Closed());
  Shot("yanying_right.png");
  EXPECT_GT(PaintSide(tool, shadow, L().shadowClosedRight), 0);
  Frames(20);
  EXPECT_TRUE(Open());
  EXPECT_TRUE(On(L().shadowOpenRight));
  ASSERT_TRUE(UntilReady(shadow));
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(On(L().shadowClosedRight));  // the finished right shadow on the closed eye
  Shot("yanying_left.png");
  EXPECT_GT(PaintSide(tool, shadow, L().shadowClosedLeft), 0);
  Frames(70);
  Shot("yanying_done.png");
  EXPECT_EQ(Pref("juese_01_yanyingfinish_"), 1);
  EXPECT_TRUE(On(L().linerOpenRight) && On(L().linerOpenLeft)) << "the liner from before";
  EXPECT_EQ(Pref("juese_01_yanxianfinish_"), 1);
  EXPECT_TRUE(Open());
  EXPECT_TRUE(On(L().shadowOpenRight));
  EXPECT_TRUE(On(L().shadowOpenLeft));
  EXPECT_EQ(L().shadowOpenLeft->node()->name(), "zhengdayanyingLeft_2");
  EXPECT_FALSE(On(L().shadowClosedLeft));
  EXPECT_EQ(scene->caption->text, "10/10");
}

TEST_F(TwoSidedPaintToolsTest, BrowPencilDrawsBothBrowsWithTheSameVariant) {
  Node* tool = scene->Start("HuaMei");
  ASSERT_NE(tool, nullptr);
  auto* pencil = tool->GetComponent<bb::BrowPencilTool>();
  Frames(62);
  ASSERT_TRUE(scene->panel->node()->activeSelf());
  EXPECT_EQ(scene->panel->content->childCount(), 4);
  scene->panel->ShowTool("2");
  ASSERT_TRUE(UntilReady(pencil));
  EXPECT_EQ(Pref("juese_01_huameiRight_"), 2);
  Shot("huamei_right.png");
  EXPECT_GT(PaintSide(tool, pencil, L().browRight), 0);
  ASSERT_TRUE(UntilReady(pencil));
  EXPECT_EQ(pencil->FinishCount, 1);
  EXPECT_EQ(Pref("juese_01_huameiLeft_"), 2);

  // Another shape while on the left brow: both brows are drawn again.
  scene->panel->ShowTool("1");
  Frames(1);
  EXPECT_EQ(pencil->FinishCount, 0);
  EXPECT_FALSE(On(L().browLeft));
  ASSERT_TRUE(UntilReady(pencil));
  EXPECT_EQ(L().browRight->node()->name(), "huameiRight_1");
  EXPECT_GT(PaintSide(tool, pencil, L().browRight), 0);
  ASSERT_TRUE(UntilReady(pencil));
  EXPECT_GT(PaintSide(tool, pencil, L().browLeft), 0);
  Frames(70);
  Shot("huamei_done.png");
  EXPECT_EQ(Pref("juese_01_huameiRight_"), 1);
  EXPECT_EQ(Pref("juese_01_huameiLeft_"), 1);
  EXPECT_TRUE(On(L().browRight));
  EXPECT_TRUE(On(L().browLeft));
  EXPECT_EQ(L().browLeft->node()->name(), "huameiLeft_1");
  EXPECT_EQ(scene->caption->text, "10/10");
}

// Undo on a two-sided tool: a stroke is taken back with the title's counter; a side once painted
// is finished (the left one starts with nothing to undo, the counter at the right side's share).
TEST_F(TwoSidedPaintToolsTest, UndoTakesBackAStrokeOfTheSideInPlayOnly) {
  Node* tool = scene->Start("HuaMei");
  ASSERT_NE(tool, nullptr);
  auto* pencil = tool->GetComponent<bb::BrowPencilTool>();
  Frames(62);
  scene->panel->ShowTool("0");
  ASSERT_TRUE(UntilReady(pencil));
  EXPECT_TRUE(pencil->PaintsStrokes());
  EXPECT_FALSE(pencil->CanUndoStroke());
  PartStroke(tool, L().browRight, 0.3f);
  ASSERT_TRUE(pencil->ready()) << "a third of the brow does not finish it";
  EXPECT_NE(scene->caption->text, "0/10");
  ASSERT_TRUE(pencil->CanUndoStroke());
  EXPECT_TRUE(pencil->UndoStroke());
  EXPECT_EQ(scene->caption->text, "0/10");
  EXPECT_FALSE(pencil->UndoStroke()) << "one stroke only";

  EXPECT_GT(PaintSide(tool, pencil, L().browRight), 0);
  EXPECT_FALSE(pencil->PaintsStrokes()) << "moving over to the left brow";
  ASSERT_TRUE(UntilReady(pencil));
  EXPECT_EQ(pencil->FinishCount, 1);
  EXPECT_FALSE(pencil->CanUndoStroke()) << "the right brow is finished";
  PartStroke(tool, L().browLeft, 0.3f);
  ASSERT_TRUE(pencil->CanUndoStroke());
  EXPECT_TRUE(pencil->UndoStroke());
  EXPECT_EQ(scene->caption->text, "5/10");
}

}  // namespace
