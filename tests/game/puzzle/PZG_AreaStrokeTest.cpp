// The area-stroke element: its start lets the player draw, and each stroke its surface finishes
// is answered as the judge beside it finds it: too little of the box covered is a call ("keep
// going"), a stroke across the forbidden layer is wrong, enough of the box ends the element and
// the surface takes no more strokes; a stroke after the end is not judged.
#include "game/puzzle/PZG_AreaStroke.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/PuzzleFixture.h"

namespace bbtest {

using bb::GameState;

class PZG_AreaStrokeTest : public PuzzleFixture {
 protected:
  void SetUp() override {
    PuzzleFixture::SetUp();
    // A 4 x 2 box (area 8) at the origin; areaPercent 0.5 needs more than 4: a 0.5 wide line with
    // points 0.2 apart stands for 0.1 a point, listed twice: 19 points inside are short, 21 win.
    eng::Node* box = world.CreateNode("Mirror");
    auto* col = box->AddComponent<eng::BoxCollider2D>();
    col->SetSize({4, 2});
    col->SetTrigger(true);
    eng::Node* kitty = world.CreateNode("Kitty");
    kitty->layer = bb::AreaStrokeGame::kForbiddenLayer;
    kitty->SetLocalPosition({0, -3, 0});
    kitty->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});

    wipe = world.CreateNode("Wipe");
    wipe->SetActive(false);
    element = wipe->AddComponent<bb::PZG_AreaStroke>();
    Listen(wipe);
    auto* game = wipe->AddComponent<bb::AreaStrokeGame>();
    game->areaPercent = 0.5f;
    game->drawCollider = col;
    game->sp1 = world.CreateNode("Fog")->AddComponent<eng::SpriteRenderer>();
    game->sp2 = world.CreateNode("Clean")->AddComponent<eng::SpriteRenderer>();
    panel = world.CreateNode("Surface", wipe)->AddComponent<bb::PaintPanel>();
    panel->line = world.CreateNode("Line")->AddComponent<eng::LineRenderer>();
    panel->line->width = 0.5f;
    Wake(wipe);
    Frames(1);
  }
  // A stroke of n points along the box's middle row from its left edge, then down to y0 and
  // across: the surface's record of it, finished as a release sends it.
  void Stroke(int n, float downTo = 0) {
    panel->drawPoints.clear();
    for (int i = 0; i < n; ++i)
      panel->PaintOnePoint({-1.9f + 0.18f * float(i), 0, 0});
    for (float y = -0.2f; y >= downTo; y -= 0.2f)
      panel->PaintOnePoint({0, y, 0});
    panel->CreateColliderLine();
    panel->node()->SendMessageUpwards("DrawFinish", {}, true);
  }

  eng::Node* wipe = nullptr;
  bb::PZG_AreaStroke* element = nullptr;
  bb::PaintPanel* panel = nullptr;
};

TEST_F(PZG_AreaStrokeTest, AnswersEachStrokeAsTheJudgeFindsIt) {
  EXPECT_FALSE(panel->painting) << "not before the element starts";
  element->PZG_Start();
  EXPECT_TRUE(panel->painting);
  struct Case {
    const char* what;
    int points;
    float downTo;
    const char* answer;
  };
  const Case cases[] = {
      {"19 points inside", 19, 0, "Wipe:Call(Wipe)"},
      {"21 inside, but down through Kitty", 21, -3.4f, "Wipe:Wrong"},
      {"21 inside", 21, 0, "Wipe:End"},
      {"after the end", 21, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Stroke(c.points, c.downTo);
    EXPECT_EQ(Log(), c.answer);
  }
  EXPECT_EQ(element->gameState, GameState::End);
  EXPECT_FALSE(panel->painting) << "a won area takes no more strokes";
}

}  // namespace bbtest
