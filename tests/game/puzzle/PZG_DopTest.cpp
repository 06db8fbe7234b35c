// The draw-a-line ball: a finished stroke drops the ball onto the drawn line, which it rolls down
// into the goal (the ball's trigger relay reports the goal, which then shows the ball in it and
// takes no more contacts). A stroke that does not bring the ball there is a miss: the ball comes
// back to its place and the player draws again. The hit happens once.
#include "game/puzzle/PZG_Dop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/makeup/tools/Collider2DCallBack.h"
#include "game/puzzle/TapRelays.h"
#include "game/puzzle/VisibilityComponents.h"

namespace bbtest {

using bb::GameState;

constexpr double kDopFrame = 1.0 / 60;

class PZG_DopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    physics = std::make_unique<eng::Physics>(world);
    eng::Node* level = world.CreateNode("Level");
    level->SetActive(false);
    dop = level->AddComponent<bb::PZG_Dop>();
    dropped = Marker("Dropped", GameState::OnCall);
    scored = Marker("Scored", GameState::OnRight);

    eng::Node* surface = Child("Surface", level);
    panel = surface->AddComponent<bb::PaintPanel>();
    eng::Node* lineNode = Child("Line", level);
    panel->line = lineNode->AddComponent<eng::LineRenderer>();
    panel->line->width = 0.3f;
    lineBody = lineNode->AddComponent<eng::Rigidbody2D>();
    lineBody->SetBodyType(eng::RigidbodyType2D::Static);
    lineBody->SetSimulated(false);
    dop->paintPanel = panel;

    eng::Node* ball = Child("Ball", level, {0, 3});
    ball->AddComponent<eng::CircleCollider2D>()->SetRadius(0.4f);
    ball->AddComponent<bb::Collider2DCallBack>();
    dop->ballRigidbody = ball->AddComponent<eng::Rigidbody2D>();
    dop->ballRigidbody->SetSimulated(false);
    dop->brokenBall = Child("Broken", level)->AddComponent<eng::UIImage>();
    dop->brokenBall->sprite = eng::Sprite::Placeholder("Story/basket_ball");

    eng::Node* goal = Child("Goal", level, {6.5f, -3.2f});
    goalCol = goal->AddComponent<eng::BoxCollider2D>();
    goalCol->SetSize({3, 1});
    goalCol->SetTrigger(true);
    goal->AddComponent<eng::SpriteRenderer>()->sprite = eng::Sprite::Placeholder("Story/basket");
    goal->AddComponent<bb::TapCallBack>();
    level->SetActive(true);
  }
  eng::Node* Child(const std::string& name, eng::Node* parent, eng::Vec2 at = {}) {
    eng::Node* n = world.CreateNode(name);
    n->SetParent(parent, false);
    n->SetLocalPosition({at.x, at.y, 0});
    return n;
  }
  // A node the element shows on the dispatch of `kind`.
  eng::Node* Marker(const std::string& name, GameState kind) {
    eng::Node* n = world.CreateNode(name);
    n->SetActive(false);
    auto* show = dop->node()->AddComponent<bb::PZG__Component_Show>();
    show->activeState = kind;
    show->hideGameobjs.push_back(n);
    return n;
  }
  // A stroke from a to b, finished by the release.
  void Draw(eng::Vec3 a, eng::Vec3 b) {
    panel->OnPointerDown({});
    for (int i = 0; i <= 20; ++i)
      panel->Track(a + (b - a) * (i / 20.0f));
    panel->OnPointerUp({});
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += kDopFrame)
      world.Step(kDopFrame);
  }
  eng::SpriteRenderer* GoalSprite() const { return goalCol->GetComponent<eng::SpriteRenderer>(); }

  eng::World world;
  std::unique_ptr<eng::Physics> physics;
  bb::PZG_Dop* dop = nullptr;
  bb::PaintPanel* panel = nullptr;
  eng::Rigidbody2D* lineBody = nullptr;
  eng::BoxCollider2D* goalCol = nullptr;
  eng::Node *dropped = nullptr, *scored = nullptr;
};

TEST_F(PZG_DopTest, AFinishedStrokeDropsTheBallOnceAndTheLineCarriesItIntoTheGoal) {
  dop->drawOne = true;
  dop->PZG_Start();
  EXPECT_TRUE(panel->painting);
  Draw({-1, 1.5f, 0}, {4, -1, 0});
  EXPECT_TRUE(dop->drawFinish());
  EXPECT_TRUE(dropped->activeSelf()) << "the drop calls the element with its own node";
  EXPECT_TRUE(dop->ballRigidbody->simulated());
  EXPECT_FLOAT_EQ(dop->ballRigidbody->velocity().y, -10);
  EXPECT_TRUE(lineBody->simulated());
  EXPECT_FALSE(panel->node()->activeSelf()) << "one stroke only";

  // A second finish changes nothing.
  dropped->SetActive(false);
  dop->ballRigidbody->SetVelocity({0, 0});
  dop->node()->SendMessage("DrawFinish");
  EXPECT_FALSE(dropped->activeSelf());
  EXPECT_FLOAT_EQ(dop->ballRigidbody->velocity().y, 0);

  Run(3);
  ASSERT_TRUE(dop->hit()) << "the ball rolled down the line into the goal";
  EXPECT_TRUE(scored->activeSelf());
  EXPECT_FALSE(dop->ballRigidbody->simulated());
  EXPECT_FALSE(goalCol->enabled());
  EXPECT_EQ(GoalSprite()->sprite->name, "Story/basket_ball") << "the goal shows the ball in it";
  world.Step(kDopFrame);
  EXPECT_EQ(goalCol->GetComponent<bb::TapCallBack>(), nullptr);

  // A second contact changes nothing either.
  scored->SetActive(false);
  eng::Node* other = Child("Other", dop->node());
  auto* otherCol = other->AddComponent<eng::CircleCollider2D>();
  dop->node()->SendMessage("TriggerEnter2D", static_cast<eng::Collider2D*>(otherCol));
  EXPECT_FALSE(scored->activeSelf());
  EXPECT_TRUE(otherCol->enabled());
  EXPECT_FALSE(dop->ballRigidbody->simulated());
}

// A stroke the ball falls past, a short accidental swipe and a flat line it comes to rest on are
// each a miss: OnWrong, the ball back in its place and held, the line wiped and not solid, and the
// next stroke counts again, so the level goes on to its win.
TEST_F(PZG_DopTest, AMissPutsTheBallBackAndTheNextStrokeCanStillWin) {
  eng::Node* missed = Marker("Missed", GameState::OnWrong);
  dop->PZG_Start();
  struct Case {
    const char* name;
    eng::Vec3 from, to;
  };
  for (const Case& c : {Case{"falls past a stroke far away", {-4, -6, 0}, {-2, -7, 0}},
                        Case{"a short swipe", {3, 0, 0}, {3.4f, 0, 0}},
                        Case{"rests on a flat line", {-1.5f, 1, 0}, {1.5f, 1, 0}}}) {
    SCOPED_TRACE(c.name);
    missed->SetActive(false);
    Draw(c.from, c.to);
    ASSERT_TRUE(dop->drawFinish());
    Run(3);
    EXPECT_FALSE(dop->hit());
    EXPECT_TRUE(missed->activeSelf());
    EXPECT_FALSE(dop->drawFinish()) << "the next stroke counts";
    EXPECT_FALSE(dop->ballRigidbody->simulated());
    EXPECT_NEAR(dop->ballRigidbody->node()->position().x, 0, 1e-4);
    EXPECT_NEAR(dop->ballRigidbody->node()->position().y, 3, 1e-4);
    EXPECT_FALSE(lineBody->simulated());
    EXPECT_TRUE(panel->line->points.empty());
    EXPECT_TRUE(panel->painting);
  }
  Draw({-1, 1.5f, 0}, {4, -1, 0});
  Run(3);
  EXPECT_TRUE(dop->hit());
  EXPECT_TRUE(scored->activeSelf());
}

}  // namespace bbtest
