// The cover-the-area judge: with areaPercent 0.07, a 0.1 wide line and points 0.2 apart (each
// point standing for 0.02, listed twice), a 10 x 1 box (area 10, so more than 0.7 is needed) is
// won by the 18th painted point inside it and not by the 17th; points outside do not count, a
// stroke touching layer 11 never counts, and a won judge answers false from then on.
#include "game/paint/AreaStrokeGame.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"
#include "game/paint/PaintPanel.h"

namespace bbtest {

class AreaStrokeGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    physics = std::make_unique<eng::Physics>(world);
    panel = world.CreateNode("Surface")->AddComponent<bb::PaintPanel>();
    panel->line = world.CreateNode("Line")->AddComponent<eng::LineRenderer>();
    panel->line->width = 0.1f;
    panel->paintDis = 0.2f;
    eng::Node* box = world.CreateNode("Target");
    box->SetLocalPosition({20, 0, 0});
    target = box->AddComponent<eng::BoxCollider2D>();
    target->SetSize({10, 1});
    target->SetTrigger(true);
    judge = world.CreateNode("Judge")->AddComponent<bb::AreaStrokeGame>();
    judge->drawCollider = target;
    judge->sp1 = world.CreateNode("Before")->AddComponent<eng::SpriteRenderer>();
    judge->sp2 = world.CreateNode("After")->AddComponent<eng::SpriteRenderer>();
    world.Step(1.0 / 60);
  }
  // n points inside the box along a row, and `outside` more far from it.
  void Paint(int n, int outside = 0) {
    for (int i = 0; i < n; ++i)
      panel->PaintOnePoint({16 + 0.2f * i, 0, 0});
    for (int i = 0; i < outside; ++i)
      panel->PaintOnePoint({0, 0.2f * i, 0});
    panel->CreateColliderLine();
  }

  eng::World world;
  std::unique_ptr<eng::Physics> physics;
  bb::PaintPanel* panel = nullptr;
  eng::BoxCollider2D* target = nullptr;
  bb::AreaStrokeGame* judge = nullptr;
};

TEST_F(AreaStrokeGameTest, MoreThanSeventeenPaintedPointsInsideWinTheBox) {
  EXPECT_FLOAT_EQ(judge->unitArea(), 0.02f);
  EXPECT_FLOAT_EQ(judge->sp2->color.a, 0);
  Paint(17, 40);
  EXPECT_FALSE(judge->JudgeWin()) << "17 x 2 x 0.02 = 0.68 is not more than 0.7";
  EXPECT_FLOAT_EQ(judge->sp1->color.a, 1);
  panel->PaintOnePoint({19.6f, 0, 0});
  EXPECT_TRUE(judge->JudgeWin());
  EXPECT_TRUE(judge->win());
  EXPECT_FLOAT_EQ(judge->sp1->color.a, 0);
  EXPECT_FLOAT_EQ(judge->sp2->color.a, 1);
  EXPECT_FALSE(judge->JudgeWin()) << "won once";
}

TEST_F(AreaStrokeGameTest, AStrokeTouchingLayerElevenNeverCounts) {
  eng::Node* wall = world.CreateNode("Wall");
  wall->layer = bb::AreaStrokeGame::kForbiddenLayer;
  wall->SetLocalPosition({0, 4, 0});
  wall->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
  Paint(50, 25);  // the row outside reaches y 4.8, through the wall
  EXPECT_FALSE(judge->JudgeWin());
  EXPECT_FALSE(judge->win());
  wall->layer = 0;
  EXPECT_TRUE(judge->JudgeWin()) << "the same stroke counts once nothing forbids it";
}

}  // namespace bbtest
