// A drag on a picture of the screen-space canvas: the picture follows the pointer pixel for pixel
// (with its grab offset kept) and goes back where it lay on release.
#include <gtest/gtest.h>

#include "game/puzzle/DragComponents.h"
#include "game/puzzle/PZG_Base.h"
#include "support/UIFixture.h"

namespace ui_drag {

class UIDragTest : public eng::test::UITest {};

TEST_F(UIDragTest, APictureFollowsThePointerOnTheCanvasAndGoesBack) {
  eng::Node* piece = AddImage("Piece", {-100, 0}, {130, 130})->node();
  auto* element = piece->AddComponent<bb::PZG_Base>();
  auto* drag = piece->AddComponent<bb::PZG__Component_Drag>();
  drag->activeState = bb::GameState::Tap;
  drag->withOffset = true;
  drag->releaseBack = true;
  Frame();
  element->PZG_Start();
  const eng::Vec3 lay = piece->position();

  Press(Screen({-80, 10}));  // a little off the centre
  MoveTo(Screen({200, -300}));
  Frame();
  ASSERT_TRUE(drag->isDragging);
  const eng::Vec3 moved = piece->position() - lay;
  EXPECT_NEAR(moved.x, 140, 0.5) << "half the canvas distance: the screen is half the reference";
  EXPECT_NEAR(moved.y, -155, 0.5);

  Release();
  EXPECT_FALSE(drag->isDragging);
  EXPECT_EQ(piece->position(), lay);
}

}  // namespace ui_drag
