// Dragging, rotating and scaling by pointer: the drag dispatches OnRight on every frame the
// pointer is away from where it began, puts its own node back (not the dragged one) on release,
// keeps inside its side limits and, switched off, lasts one step; the rotation snaps inside its
// window only (175.1 and 184.9 degrees, not 175 or 185; -180 reads as 180); a drag gates the pen.
#include "game/puzzle/DragComponents.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/paint/PenCanvas.h"
#include "game/puzzle/MotionFixture.h"

namespace bbtest {

using bb::GameState;

class DragTest : public MotionTest {};

TEST_F(DragTest, OnRightEveryFrameAwayFromTheStartAndTheOwnNodeGoesBack) {
  bb::PZG_Base* e = Element("Handle", {1, 1, 0});
  auto* drag = Add<bb::PZG__Component_Drag>(e);
  eng::Node* picture = world.CreateNode("Picture");
  picture->SetPosition({-2, 0, 0});
  drag->dragObj = picture;
  drag->moveOnRight = true;
  drag->releaseBack = true;
  KindCounter* right = Count(e, GameState::OnRight);
  Frames(1);

  Press(0, 0);
  e->OnTapCallBack(nullptr);
  EXPECT_TRUE(drag->isDragging);
  Frames(2);
  EXPECT_EQ(right->count, 0) << "the pointer has not left the start point";
  MoveTo(1, 2);
  Frames(3);
  EXPECT_EQ(right->count, 4) << "once per frame, not once";
  EXPECT_EQ(picture->position(), (eng::Vec3{1, 2, 0}));
  e->node()->SetPosition({3, 3, 0});  // the own node moved by something else
  Release();
  EXPECT_FALSE(drag->isDragging);
  EXPECT_EQ(e->node()->position(), (eng::Vec3{1, 1, 0})) << "the own node goes back";
  EXPECT_EQ(picture->position(), (eng::Vec3{1, 2, 0})) << "the dragged node stays";
}

TEST_F(DragTest, SidesBoundTheDragAndTheOffsetIsKept) {
  bb::PZG_Base* e = Element("Box", {0.5f, 0, 0});
  auto* drag = Add<bb::PZG__Component_Drag>(e);
  drag->withOffset = true;
  eng::Node* right = world.CreateNode("Right");
  right->SetPosition({2, 0, 0});
  eng::Node* down = world.CreateNode("Down");
  down->SetPosition({0, -1, 0});
  drag->rightSide = right;
  drag->downSide = down;
  Resnap(e);
  Frames(1);
  Press(0, 0);
  e->OnTapCallBack(nullptr);
  MoveTo(4, -3);
  // x clamped to 2 then offset 0.5; y clamped to -1.
  EXPECT_EQ(e->node()->position(), (eng::Vec3{2.5f, -1, 0}));
  Release();
}

TEST_F(DragTest, ReleaseStartsTheElementAgainWhenAsked) {
  bb::PZG_Base* e = Element("Piece");
  auto* drag = Add<bb::PZG__Component_Drag>(e);
  drag->releaseStartPZG = true;
  KindCounter* starts = Count(e, GameState::Start);
  Frames(1);
  Press(0, 0);
  e->OnTapCallBack(nullptr);
  e->PZG_End();
  Release();
  EXPECT_EQ(e->gameState, GameState::Start);
  EXPECT_EQ(starts->count, 1);
}

TEST_F(DragTest, SwitchedOffDragLastsOneStepAndStaysDragging) {
  bb::PZG_Base* e = Element("Piece");
  auto* drag = Add<bb::PZG__Component_DragExt>(e);
  Resnap(e);
  Frames(1);
  Press(0, 0);
  e->OnTapCallBack(nullptr);
  MoveTo(1, 0);
  EXPECT_EQ(e->node()->position().x, 1);
  drag->StopDragging();
  MoveTo(2, 0);
  EXPECT_EQ(e->node()->position().x, 2) << "the running drag takes one more step";
  MoveTo(3, 0);
  EXPECT_EQ(e->node()->position().x, 2);
  EXPECT_TRUE(drag->isDragging) << "ended without release handling";
  Release();
  EXPECT_TRUE(drag->isDragging);
}

// The pointer circles the node (at the origin) from angle `from` to angle `to`, in steps.
class RotateTest : public MotionTest {
 protected:
  void Circle(float from, float to, int steps = 20) {
    auto at = [](float deg) {
      float r = deg / eng::kRad2Deg;
      return eng::Vec2{2 * std::cos(r), 2 * std::sin(r)};
    };
    eng::Vec2 p = at(from);
    Press(p.x, p.y);
    e->OnTapCallBack(nullptr);
    for (int i = 1; i <= steps; ++i) {
      p = at(from + (to - from) * float(i) / float(steps));
      MoveTo(p.x, p.y);
    }
    Release();
  }
  void Make(float startZ) {
    e = Element("Frame");
    e->node()->SetEulerAngles({0, 0, startZ});
    rotate = Add<bb::PZG__Component_DragRotate>(e);
    rotate->angleEndBool = true;
    Resnap(e);
    Frames(1);
  }
  bb::PZG_Base* e = nullptr;
  bb::PZG__Component_DragRotate* rotate = nullptr;
};

TEST_F(RotateTest, SnapsOnlyStrictlyInsideTheWindow) {
  // Each sweep comes to its angle from outside the window, in two steps.
  struct Case {
    float start, sweep;
    bool ends;
  } cases[] = {
      {165, 10.1f, true},    {195, -10.1f, true}, {165, 10, false},
      {195.01f, -10, false},  // 185 (pointer angles carry float error: a hair outside)
      {-170, -10, true},      // -180 is brought to 180
      {90, 60, false},        // 150: outside
  };
  for (const Case& c : cases) {
    Make(c.start);
    rotate->angleEnd = 180;
    Circle(0, c.sweep, 2);
    EXPECT_EQ(e->gameState == GameState::End, c.ends) << c.start << " + " << c.sweep;
    if (c.ends) {
      EXPECT_NEAR(e->node()->eulerAngles().z, 180, 1e-3);
    }
    EXPECT_FALSE(rotate->isDragging);
    world.Destroy(e->node());
    Frames(1);
  }
}

// Hanging straight (0 degrees) is reached from either side, also from just below 360.
TEST_F(RotateTest, AWantedAngleOfZeroIsReachedFromBothSides) {
  for (float start : {20.0f, -20.0f}) {
    Make(start);
    rotate->angleEnd = 0;
    Circle(0, start > 0 ? -16.0f : 16.0f, 2);
    EXPECT_EQ(e->gameState, GameState::End) << start;
    EXPECT_NEAR(std::fabs(e->node()->eulerAngles().z - 180), 180, 1e-3);
    world.Destroy(e->node());
    Frames(1);
  }
}

TEST_F(MotionTest, ScaleGrowsWithTheVerticalDragUntilTheSecondaryRelease) {
  bb::PZG_Base* e = Element("Photo");
  auto* scale = Add<bb::PZG__Component_Scale>(e);
  Resnap(e);
  Frames(1);
  input->SimulatePress(Screen(0, 0), eng::Input::kSecondary);
  Frames(1);
  e->OnTapCallBack(nullptr);
  input->SimulateMove(Screen(0, 0) + eng::Vec2{0, 40});
  Frames(1);
  EXPECT_NEAR(e->node()->localScale().x, 1.2f, 1e-4);
  input->SimulateRelease(eng::Input::kPrimary);  // the primary button does not end it
  input->SimulateMove(Screen(0, 0));
  Frames(1);
  EXPECT_NEAR(e->node()->localScale().y, 1.0f, 1e-4);
  input->SimulateRelease(eng::Input::kSecondary);
  Frames(1);
  EXPECT_FALSE(scale->isScaling);
}

// The pen paints as its drags allow: not while one is dragged (withDragPaint off), only while one
// is (on).
TEST_F(MotionTest, PenPaintsAsItsDragsAllow) {
  for (bool withDragPaint : {false, true}) {
    eng::Node* pic = world.CreateNode("Picture");
    auto* sr = pic->AddComponent<eng::SpriteRenderer>();
    sr->sprite = eng::Sprite::FromTexture(
        std::make_shared<eng::Texture>(eng::Image(300, 300, {90, 60, 200, 255})));
    pic->AddComponent<eng::BoxCollider2D>()->SetSize({3, 3});
    auto* pen = pic->AddComponent<bb::PenCanvas>();
    pen->StartPaint();
    pen->withDragPaint = withDragPaint;
    bb::PZG_Base* handle = Element("Handle", {5, 5, 0});
    auto* drag = Add<bb::PZG__Component_Drag>(handle);
    drag->dragObj = world.CreateNode("Sponge");
    Resnap(handle);
    pen->falseDragArr.push_back(drag);
    auto painted = [&] {
      int n = 0;
      for (const auto& p : pen->canvas()->image().pixels())
        n += p.a == 0;
      return n;
    };
    Frames(1);
    Press(5, 5);                     // off the picture
    handle->OnTapCallBack(nullptr);  // a drag is under way
    MoveTo(0, 0);
    MoveTo(0.5f, 0);
    EXPECT_EQ(painted() > 0, withDragPaint) << withDragPaint;
    Release();
    int after = painted();
    Press(-1, 0);  // no drag now
    MoveTo(-0.5f, 0);
    EXPECT_EQ(painted() > after, !withDragPaint) << withDragPaint;
    Release();
    world.Destroy(pic);
    world.Destroy(handle->node());
    Frames(1);
  }
}

}  // namespace bbtest
