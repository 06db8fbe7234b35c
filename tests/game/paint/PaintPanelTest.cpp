// The line surface: points laid paintDis apart along the pointer's path (each stored twice), a
// stroke beginning only once the pointer has moved, "DrawFinish" only after a stroke, and the
// collider outline around the line.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"
#include "game/paint/PaintPanel.h"

namespace bbtest {

// Counts the "DrawFinish" messages that reach the node above the surface.
class DrawFinishCounter : public eng::Component {
 public:
  int count = 0;
  void DrawFinish() { ++count; }
};

ENG_REGISTER(DrawFinishCounter) {
  t.Method("DrawFinish", &DrawFinishCounter::DrawFinish);
}

namespace {

class PaintPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    eng::Node* owner = world.CreateNode("Draw");
    counter = owner->AddComponent<DrawFinishCounter>();
    eng::Node* surface = world.CreateNode("Surface");
    surface->SetParent(owner, false);
    panel = surface->AddComponent<bb::PaintPanel>();
    panel->line = world.CreateNode("Line")->AddComponent<eng::LineRenderer>();
    panel->line->width = 0.4f;
    panel->StartPaint();
  }
  // Without a pointer the press lands at the origin.
  void Press() { panel->OnPointerDown({}); }
  void Release() { panel->OnPointerUp({}); }

  eng::World world;
  bb::PaintPanel* panel = nullptr;
  DrawFinishCounter* counter = nullptr;
};

void ExpectNear(eng::Vec3 a, eng::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
}

TEST_F(PaintPanelTest, AStrokeStartsWhereThePointerIsAndFillsFastMovesEveryPaintDis) {
  Press();
  panel->Track({0.1f, 0, 0});  // within paintDis: nothing yet
  EXPECT_TRUE(panel->drawPoints.empty());
  panel->Track({1, 0, 0});  // the stroke begins here
  ASSERT_EQ(panel->drawPoints.size(), 2u);
  ExpectNear(panel->drawPoints[0], {1, 0, 0});
  panel->Track({2, 0, 0});  // one frame, one unit: points every 0.2
  ASSERT_EQ(panel->drawPoints.size() % 2, 0u);
  for (size_t i = 0; i + 1 < panel->drawPoints.size(); i += 2) {
    ExpectNear(panel->drawPoints[i], panel->drawPoints[i + 1]);
    ExpectNear(panel->drawPoints[i], {1 + 0.1f * static_cast<float>(i), 0, 0});
  }
  // 1.0, 1.2, ... 1.8: the last 0.2 waits for the next frame's walk.
  EXPECT_EQ(panel->drawPoints.size(), 10u);
  EXPECT_EQ(panel->line->positionCount(), 10);
  Release();
  EXPECT_EQ(counter->count, 1);
}

TEST_F(PaintPanelTest, ATapWithoutMovementPaintsAndSendsNothing) {
  Press();
  panel->Track({0.05f, 0, 0});
  Release();
  EXPECT_TRUE(panel->drawPoints.empty());
  EXPECT_EQ(counter->count, 0);
  EXPECT_FALSE(panel->PaintPoints({1, 0, 0}).has_value());  // no last point after a release
}

TEST_F(PaintPanelTest, TheColliderOutlineWidensOnlyTheFirstPointOfATwoPointStroke) {
  const eng::Vec3 p{1, 1, 0}, q{2, 3, 0};
  std::vector<eng::Vec2> path = panel->GetColliderPath({p, p, q, q});
  // d = p - q = (-1, -2); N = normalize((d.y, -d.x)) = (-2, 1) / sqrt(5); h = 0.2.
  const float k = 0.2f / std::sqrt(5.0f);
  const eng::Vec2 hN{-2 * k, 1 * k};
  const std::vector<eng::Vec2> expected = {
      {2, 3}, {2, 3}, eng::Vec2{1, 1} - hN, {1, 1}, {1, 1}, eng::Vec2{1, 1} + hN, {2, 3}, {2, 3}};
  ASSERT_EQ(path.size(), expected.size());
  for (size_t i = 0; i < path.size(); ++i) {
    EXPECT_NEAR(path[i].x, expected[i].x, 1e-5f) << i;
    EXPECT_NEAR(path[i].y, expected[i].y, 1e-5f) << i;
  }
}

}  // namespace

}  // namespace bbtest
