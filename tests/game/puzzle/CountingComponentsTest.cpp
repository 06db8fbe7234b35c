// Counting components: activations counted to actCount with the count published in the
// element's var, the up-and-down counter of held buttons, time summed over contacts (with and
// without its reset), the time-out, the screen-travel budget over frames and the moved-pieces
// judge.
#include "game/puzzle/CountingComponents.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/ForwardingComponents.h"
#include "support/PuzzleFixture.h"

namespace bbtest {

using bb::GameState;

class CountingComponentsTest : public PuzzleFixture {
 protected:
  static int Var(const bb::PZG_Base* e) {
    auto* v = std::any_cast<int>(&e->var);
    return v ? *v : -1;
  }
  // A trigger box at x; the element on the zone node receives its contacts.
  eng::Node* Box(eng::Node* n, float x) {
    n->SetLocalPosition({x, 0, 0});
    auto* c = n->AddComponent<eng::BoxCollider2D>();
    c->SetSize({1, 1});
    c->SetTrigger(true);
    return n;
  }
};

TEST_F(CountingComponentsTest, ActCountEndPublishesEachCountAndEndsAtActCount) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;  // "act", "reset", "reset2"
    std::vector<int> vars;           // var after each step
    bool ended;
  };
  const Case cases[] = {
      {"three activations", {"act", "act", "act"}, {1, 2, 3}, true},
      {"two are not enough", {"act", "act"}, {1, 2}, false},
      {"ResetPzgWithValue starts again from its value", {"act", "reset2", "act"}, {1, 2, 3}, true},
      {"ResetPzg goes back to 0", {"act", "act", "reset", "act", "act"}, {1, 2, 0, 1, 2}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Node* n = Staged("Counter");
    Listen(n);
    auto* count = Add<bb::PZG__Component_ActCountEnd>(n, GameState::Tap);
    bb::PZG_Base* e = Wake(n);
    EXPECT_EQ(Var(e), 0) << "published before the first activation";
    std::vector<int> vars;
    for (const auto& step : c.steps) {
      if (step == "act") e->OnTapCallBack(nullptr);
      if (step == "reset") count->ResetPzg();
      if (step == "reset2") n->SendMessage("ResetPzgWithValue", std::any(2));
      vars.push_back(Var(e));
    }
    EXPECT_EQ(vars, c.vars);
    EXPECT_EQ(e->gameState == GameState::End, c.ended);
    EXPECT_EQ(Log(), c.ended ? "Counter:End" : "");
    world.DestroyImmediate(n);
  }
}

// Two buttons forward their presses (MultiTap) and releases (TapThenRelease) to the counter as
// OnCall with their own node; the counter reads from each button which it was.
TEST_F(CountingComponentsTest, ActCountDynamicCountsHeldButtonsAndGoesOnceAllAreDown) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;  // "pressA", "releaseA", "pressB"
    std::string answers;
    int count;
    bool removed;
  };
  const Case cases[] = {
      {"one button is not enough", {"pressA"}, "Counter:Wrong", 1, false},
      {"both buttons down",
       {"pressA", "pressB"},
       "Counter:Wrong Counter:Right Counter:End",
       2,
       true},
      {"a release before the second press counts down",
       {"pressA", "releaseA", "pressB"},
       "Counter:Wrong Counter:Wrong Counter:Wrong",
       1,
       false},
      {"the count never drops below 0",
       {"releaseA", "pressA"},
       "Counter:Wrong Counter:Wrong",
       1,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Node* counterNode = Staged("Counter");
    Listen(counterNode, false);
    auto* counter = Add<bb::PZG__Component_ActCountDynamic>(counterNode, GameState::OnCall);
    bb::PZG_Base* counterElement = Wake(counterNode);
    std::vector<bb::PZG_Base*> buttons;
    for (const char* name : {"A", "B"}) {
      eng::Node* b = Staged(name);
      for (GameState kind : {GameState::MultiTap, GameState::TapThenRelease})
        Add<bb::PZG__Component_OnCall>(b, kind)->onCallPzg = counterElement;
      buttons.push_back(Wake(b));
    }
    // A release is accepted only from a button that was pressed once.
    buttons[0]->OnPointerDown({});
    counter->ResetPzg();
    Log();
    eng::Ref<eng::Node> alive(counterNode);
    for (const auto& step : c.steps) {
      if (step == "pressA") buttons[0]->OnPointerDown({});
      if (step == "releaseA") buttons[0]->OnPointerUp({});
      if (step == "pressB") buttons[1]->OnPointerDown({});
    }
    EXPECT_EQ(Log(), c.answers);
    EXPECT_EQ(counter->curCount, c.count);
    EXPECT_EQ(!counterNode->activeSelf(), c.removed);
    Frames(1);
    EXPECT_EQ(!alive, c.removed) << "the node goes at the end of the frame";
    if (alive) world.DestroyImmediate(counterNode);
    for (auto* b : buttons)
      world.DestroyImmediate(b->node());
  }
}

// Contacts through the physics step: a can held over a flower for some steps, taken away and
// brought back. Each step of contact adds 0.02 s.
TEST_F(CountingComponentsTest, TimeInContactIsSummedOverStepsAndContacts) {
  eng::Node* flower = Box(Staged("Flower"), 0);
  Listen(flower);
  auto* stay = Add<bb::PZG__Component_CountEnd>(flower, GameState::TriggerStay);
  stay->countTime = 0.1f;
  stay->autoEnd = false;
  Wake(flower);
  eng::Node* can = Box(world.CreateNode("Can"), 5);

  auto hold = [&](int frames) {
    can->SetLocalPosition({0, 0, 0});
    Frames(frames);
  };
  auto holdUntil = [&](float sum) {
    can->SetLocalPosition({0, 0, 0});
    for (int i = 0; i < 60 && stay->sum() < sum; ++i)
      Frames(1);
  };
  auto away = [&] {
    can->SetLocalPosition({5, 0, 0});
    Frames(6);
  };
  hold(4);
  float held = stay->sum();
  EXPECT_GT(held, 0);
  EXPECT_LT(held, 0.1f);
  away();
  EXPECT_FLOAT_EQ(stay->sum(), held) << "kept while the can is away";
  EXPECT_EQ(Log(), "");
  holdUntil(0.1f);
  EXPECT_EQ(Log(), "Flower:Call(Can)");
  hold(2);
  EXPECT_NE(Log(), "") << "every step past the time calls again";
  away();
  stay->ResetCountSum();
  hold(4);
  EXPECT_LT(stay->sum(), 0.1f);
  EXPECT_EQ(Log(), "") << "a reset sum starts from 0";
  stay->autoEnd = true;
  holdUntil(0.1f);
  EXPECT_EQ(Log(), "Flower:End");
}

// The over-time rule: past stayTime the first step answers OnWrong and the next ends. Time is
// kept while the contact is broken: it sums contact time, it is not a single hold.
TEST_F(CountingComponentsTest, TriggerStayTimeAnswersWrongOnceThenEnds) {
  eng::Node* zone = Box(Staged("Zone"), 0);
  Listen(zone);
  auto* stay = Add<bb::PZG__Component_TriggerStayTime>(zone, GameState::TriggerStay);
  stay->stayTime = 0.1f;
  Wake(zone);
  eng::Node* piece = Box(world.CreateNode("Piece"), 0);
  Frames(4);  // 0.06 s (the first frame's step begins the contact)
  piece->SetLocalPosition({5, 0, 0});
  Frames(10);
  EXPECT_EQ(Log(), "");
  float kept = stay->elapsed();
  EXPECT_GT(kept, 0.03f);
  piece->SetLocalPosition({0, 0, 0});
  while (stay->elapsed() <= 0.1f)
    Frames(1);
  EXPECT_EQ(Log(), "Zone:Wrong");
  Frames(1);
  EXPECT_EQ(Log(), "Zone:End");
}

TEST_F(CountingComponentsTest, TimeCountEndsItsElementAfterItsTime) {
  eng::Node* n = Staged("Timer");
  Listen(n);
  Add<bb::PZG__Component_TimeCount>(n)->counting = 0.5f;
  Wake(n);
  Frames(29);
  EXPECT_EQ(Log(), "");
  Frames(2);
  EXPECT_EQ(Log(), "Timer:End");
}

// The budget is two screen widths of travel; the piece moves 0.3 widths a frame on a UI canvas.
// A second activation goes on with what the first left.
TEST_F(CountingComponentsTest, DisCountSpendsItsBudgetAcrossFramesAndActivations) {
  eng::Node* canvasNode = world.CreateNode("Canvas");
  canvasNode->AddComponent<eng::RectTransform>();
  auto* canvas = canvasNode->AddComponent<eng::Canvas>();
  eng::Node* piece = world.CreateNode("Piece", canvasNode);
  piece->AddComponent<eng::RectTransform>();
  float width = canvas->screenSize().x;
  ASSERT_GT(width, 0);

  eng::Node* n = Staged("Travel");
  Listen(n);
  auto* dis = Add<bb::PZG__Component_DisCount>(n, GameState::Tap);
  dis->target = piece;
  bb::PZG_Base* e = Wake(n);
  auto move = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      piece->SetPosition(piece->position() + eng::Vec3{0.3f * width, 0, 0});
      Frames(1);
    }
  };
  e->OnTapCallBack(nullptr);
  move(3);  // 0.9 widths
  EXPECT_EQ(Log(), "");
  EXPECT_NEAR(dis->countingDis, 1.1f, 1e-3);
  // Switching the level off and on stops the routine; the budget left stays.
  n->SetActive(false);
  n->SetActive(true);
  e->OnTapCallBack(nullptr);
  move(3);
  EXPECT_EQ(Log(), "");
  Frames(3);  // standing still spends nothing
  EXPECT_EQ(Log(), "");
  move(1);
  EXPECT_EQ(Log(), "Travel:End");
  EXPECT_LE(dis->countingDis, 0);
}

TEST_F(CountingComponentsTest, DisJudgeEndsOnceEveryPresentTargetHasMoved) {
  eng::Node* a = world.CreateNode("A");
  eng::Node* b = world.CreateNode("B");
  eng::Node* n = Staged("Judge");
  Listen(n);
  auto* judge = Add<bb::PZG__Component_DisJudge>(n);
  judge->targetArr = {a, b, eng::Ref<eng::Node>()};  // a missing target does not count
  Wake(n);
  Frames(1);
  a->SetLocalPosition({1, 0, 0});
  Frames(2);
  EXPECT_EQ(Log(), "") << "B is still in place";
  b->SetLocalPosition({0, 0.5f, 0});
  Frames(1);
  EXPECT_EQ(Log(), "Judge:End");
}

}  // namespace bbtest
