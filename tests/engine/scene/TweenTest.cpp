// Tweens: eased values at key times, loops, relative ends, delays, kill and complete, targets that
// go away, when a new tween first moves, and rotations the shortest way.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Tween.h"
#include "support/EngineTestSupport.h"

namespace enginetest {
namespace {

// A plain tweenable object whose lifetime tweens can watch.
struct Box : eng::Object {
  // Reads and writes of this field go through the lambdas in TweenBox, so a test may also change
  // it directly between frames.
  float v = 0;
};

// On the world the test made last.
eng::TweenHandle TweenBox(Box& box, float to, double duration) {
  // The lambdas hold box by reference, so the box has to live as long as its tween is stepped.
  // World::Current() is dereferenced unchecked, so a test makes its world before calling this.
  return eng::tw::Float(
      *eng::World::Current(), &box, [&box] { return box.v; }, [&box](float x) { box.v = x; }, to,
      duration);
}

// The textbook curves, written independently of the engine's.
double Closed(eng::Ease e, double t) {
  // c3 is c1 + 1 so that the Back curves meet their end points: InBack at t = 1 gives c3 - c1 = 1,
  // and OutBack at t = 0 gives 1 - c3 + c1 = 0.
  const double pi = 3.14159265358979, c1 = 1.70158, c3 = c1 + 1;
  switch (e) {
    case eng::Ease::Linear:
      return t;
    case eng::Ease::InQuad:
      return t * t;
    case eng::Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case eng::Ease::InOutQuad:
      // The halves meet at t = 0.5: the first tends to 2 * 0.25 = 0.5, and the second gives 1 - 1
      // / 2 = 0.5.
      return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2;
    case eng::Ease::OutCubic:
      return 1 - std::pow(1 - t, 3);
    case eng::Ease::InSine:
      return 1 - std::cos(t * pi / 2);
    case eng::Ease::OutSine:
      return std::sin(t * pi / 2);
    case eng::Ease::InOutSine:
      return -(std::cos(pi * t) - 1) / 2;
    case eng::Ease::OutBack:
      return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
    case eng::Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    default:
      // NaN is near nothing, so an ease added to the suite without a formula here fails its checks
      // instead of passing by accident.
      return NAN;
  }
}

class EaseTest : public ::testing::TestWithParam<eng::Ease> {};

// A 0 → 10 tween over one second, read after 0, 15, 30, 45 and 60 frames of 1/60 s.
TEST_P(EaseTest, TweenFollowsTheCurveAtKeyFrames) {
  eng::Ease ease = GetParam();
  eng::World world;
  Box box;
  TweenBox(box, 10, 1.0).SetEase(ease);
  int frame = 0;
  for (int key : {0, 15, 30, 45, 60}) {
    // Keys are absolute frames and StepFrames takes a count, hence the difference. The first key
    // steps 0 frames and checks the start value.
    StepFrames(world, key - frame);
    frame = key;
    EXPECT_NEAR(box.v, 10 * Closed(ease, key / 60.0), 1e-3) << eng::EaseName(ease) << " @" << key;
    // The bare curve is held to 1e-5, tighter than the tween's value, which is scaled by 10.
    EXPECT_NEAR(eng::EvaluateEase(ease, key / 60.0f), Closed(ease, key / 60.0), 1e-5);
  }
  EXPECT_FLOAT_EQ(box.v, 10);  // lands exactly on the end value
}

// The ease names become test names, so each must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Tween, EaseTest,
                         ::testing::Values(eng::Ease::Linear, eng::Ease::OutQuad, eng::Ease::InQuad,
                                           eng::Ease::InOutQuad, eng::Ease::OutCubic,
                                           eng::Ease::InSine, eng::Ease::OutSine,
                                           eng::Ease::InOutSine, eng::Ease::OutBack,
                                           eng::Ease::InBack),
                         [](const auto& info) { return std::string(eng::EaseName(info.param)); });

TEST(Tween, DefaultEaseIsOutQuadAndEaseNamesParse) {
  eng::World world;
  Box box;
  auto h = TweenBox(box, 1, 1.0);
  EXPECT_EQ(h.get()->ease, eng::Ease::OutQuad);
  eng::Ease e{};
  // Both spellings are accepted: lower case with a hyphen here, and the enumerator's own form
  // below.
  EXPECT_TRUE(eng::ParseEase("out-back", e));
  EXPECT_EQ(e, eng::Ease::OutBack);
  EXPECT_TRUE(eng::ParseEase("InOutSine", e));
  EXPECT_EQ(e, eng::Ease::InOutSine);
  EXPECT_FALSE(eng::ParseEase("sideways", e));
}

struct LoopCase {
  const char* name;
  // Number of one-second legs to play; -1 goes on without end.
  int loops;
  eng::LoopType type;
  int frame;  // when to read
  float value;
  // Legs finished by that frame, the last one included: two loops read at frame 120 give 2.
  int stepCompletes;
  bool completed;
};

class LoopTest : public ::testing::TestWithParam<LoopCase> {};

// A linear 0 → 1 tween of one second with loops.
TEST_P(LoopTest, ValueAndCallbacks) {
  const LoopCase& c = GetParam();
  eng::World world;
  Box box;
  int steps = 0, completes = 0;
  auto h = TweenBox(box, 1, 1.0)
               .SetEase(eng::Ease::Linear)
               .SetLoops(c.loops, c.type)
               .OnStepComplete([&] { ++steps; })
               .OnComplete([&] { ++completes; });
  StepFrames(world, c.frame);
  // Frame / 60 gives the legs played. YoyoBack at frame 75 is 1.25 legs, a quarter into the way
  // back, so 1 - 0.25 = 0.75. IncrementalThird at 150 is 2.5 legs, each adding 1 to the last, so
  // 2.5.
  EXPECT_NEAR(box.v, c.value, 1e-3);
  EXPECT_EQ(steps, c.stepCompletes);
  EXPECT_EQ(completes, c.completed ? 1 : 0);
  EXPECT_EQ(h.IsActive(), !c.completed);
  if (c.completed) {
    StepFrames(world, 30);  // nothing more happens after the end
    EXPECT_EQ(completes, 1);
  }
}

// The infinite cases read far into the run to check the leg's parity: frame 675 is 11.25 legs, and
// the twelfth leg of a yoyo runs backwards, so the value is 0.75 after 11 step callbacks.
INSTANTIATE_TEST_SUITE_P(
    Tween, LoopTest,
    ::testing::Values(LoopCase{"RestartMid", 2, eng::LoopType::Restart, 90, 0.5f, 1, false},
                      LoopCase{"RestartEnd", 2, eng::LoopType::Restart, 120, 1, 2, true},
                      LoopCase{"YoyoBack", 2, eng::LoopType::Yoyo, 75, 0.75f, 1, false},
                      LoopCase{"YoyoEnd", 2, eng::LoopType::Yoyo, 120, 0, 2, true},
                      LoopCase{"IncrementalThird", 3, eng::LoopType::Incremental, 150, 2.5f, 2,
                               false},
                      LoopCase{"IncrementalEnd", 3, eng::LoopType::Incremental, 180, 3, 3, true},
                      LoopCase{"InfiniteRestart", -1, eng::LoopType::Restart, 630, 0.5f, 10, false},
                      LoopCase{"InfiniteYoyo", -1, eng::LoopType::Yoyo, 675, 0.75f, 11, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Tween, RelativeEndIsAnOffsetFromTheStart) {
  eng::World world;
  auto* n = world.CreateNode("N");
  n->SetLocalPosition({1, 2, 0});
  // 30 frames are the whole 0.5 s, so the ease does not matter here. The end is start plus offset,
  // (1 + 2, 2 - 2) = (3, 0); an absolute end would give (2, -2).
  eng::tw::LocalMove(n, {2, -2, 0}, 0.5).SetRelative();
  StepFrames(world, 30);
  EXPECT_NEAR(n->localPosition().x, 3, 1e-5);
  EXPECT_NEAR(n->localPosition().y, 0, 1e-5);
}

TEST(Tween, DelayHoldsThenStartsFromTheValueAtThatTime) {
  eng::World world;
  Box box;
  bool started = false;
  TweenBox(box, 10, 1.0).SetEase(eng::Ease::Linear).SetDelay(0.5).OnStart([&] { started = true; });
  StepFrames(world, 15);
  EXPECT_FALSE(started);
  box.v = 4;              // moved by someone else during the delay
  StepFrames(world, 30);  // t = 0.75: a quarter of the way from 4
  EXPECT_TRUE(started);
  EXPECT_NEAR(box.v, 4 + 6 * 0.25, 1e-3);
  // 15 + 30 + 45 = 90 frames are the 0.5 s delay plus the full 1 s duration.
  StepFrames(world, 45);
  EXPECT_FLOAT_EQ(box.v, 10);
}

TEST(Tween, KillByTargetAndKillAllDoNotComplete) {
  eng::World world;
  Box a, b, c;
  int completes = 0, kills = 0;
  auto count = [&] { ++completes; };
  // Of the two tweens on a, this one alone has a kill callback, so kills ends at 1 although Kill
  // counts 2.
  TweenBox(a, 10, 1).SetEase(eng::Ease::Linear).OnComplete(count).OnKill([&] { ++kills; });
  TweenBox(a, 10, 1).OnComplete(count);
  TweenBox(b, 10, 1).SetEase(eng::Ease::Linear).OnComplete(count);
  StepFrames(world, 30);
  EXPECT_EQ(eng::tw::Kill(world, &a), 2);
  // Two tweens with different eases write a.v, so the test compares with the value held at the
  // kill and not with a worked number.
  float aHeld = a.v;
  StepFrames(world, 15);
  EXPECT_FLOAT_EQ(a.v, aHeld);  // stays where it was
  EXPECT_NEAR(b.v, 7.5f, 1e-3);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(world.tweens().IsTweening(&a));
  EXPECT_TRUE(world.tweens().IsTweening(&b));

  TweenBox(c, 10, 1).OnComplete(count);  // still pending: killed as well
  // Counts the running tween of b and the new one of c; those of a are already gone.
  EXPECT_EQ(eng::tw::KillAll(world), 2);
  StepFrames(world, 60);
  EXPECT_EQ(completes, 0);
  EXPECT_NEAR(b.v, 7.5f, 1e-3);
  EXPECT_EQ(c.v, 0);
  EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

TEST(Tween, CompleteJumpsToTheEnd) {
  eng::World world;
  Box a, b;
  int completes = 0;
  auto h = TweenBox(a, 10, 1).SetLoops(3, eng::LoopType::Yoyo).OnComplete([&] { ++completes; });
  TweenBox(b, 5, 1).OnComplete([&] { ++completes; });
  StepFrames(world, 10);
  h.Complete();
  EXPECT_FLOAT_EQ(a.v, 10);  // three yoyo legs end at the far end
  EXPECT_TRUE(h.IsComplete());
  // The last argument completes the tween before removing it, so b jumps to 5 and its callback
  // brings the count to 2.
  EXPECT_EQ(eng::tw::Kill(world, &b, true), 1);
  EXPECT_FLOAT_EQ(b.v, 5);
  EXPECT_EQ(completes, 2);
  h.Complete();  // a second time does nothing
  EXPECT_EQ(completes, 2);
}

TEST(Tween, TweenOfADestroyedNodeStopsSilently) {
  eng::World world;
  LogCapture log;
  auto* n = world.CreateNode("N");
  int completes = 0, updates = 0;
  auto h =
      eng::tw::Move(n, {5, 0, 0}, 1).OnComplete([&] { ++completes; }).OnUpdate([&] { ++updates; });
  StepFrames(world, 10);
  world.Destroy(n);
  StepFrames(world, 60);
  // 70 frames are more than the 1 s duration, so a zero here means that the tween was dropped and
  // did not run out unseen.
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(updates, 11);  // the node lives on to the end of the frame after Destroy
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(world.tweens().ActiveCount(), 0);
  EXPECT_TRUE(log.lines.empty());
}

TEST(Tween, NewTweenFirstMovesInTheNextFrame) {
  eng::World world;
  Box inUpdate, inLateUpdate, betweenFrames;
  auto* p = world.CreateNode("N")->AddComponent<Probe>(nullptr, "p");
  world.Step(kFrame);
  p->onUpdate = [&](Probe& self) {
    self.onUpdate = nullptr;
    // 60 units in one second are 1 unit per frame, so the value reads as the number of frames the
    // tween has moved.
    TweenBox(inUpdate, 60, 1).SetEase(eng::Ease::Linear);
  };
  p->onLateUpdate = [&](Probe& self) {
    self.onLateUpdate = nullptr;
    TweenBox(inLateUpdate, 60, 1).SetEase(eng::Ease::Linear);
  };
  world.Step(kFrame);
  EXPECT_EQ(inUpdate.v, 0);
  EXPECT_EQ(inLateUpdate.v, 0);
  TweenBox(betweenFrames, 60, 1).SetEase(eng::Ease::Linear);
  world.Step(kFrame);
  // One frame of movement each, whatever the phase they were made in.
  EXPECT_NEAR(inUpdate.v, 1, 1e-3);
  EXPECT_NEAR(inLateUpdate.v, 1, 1e-3);
  EXPECT_NEAR(betweenFrames.v, 1, 1e-3);
}

TEST(Tween, TweenMadeInACallbackWaitsForTheNextFrame) {
  eng::World world;
  Box a, b;
  // The duration is a single frame, so a completes in the first step and its callback makes the
  // second tween during that step. Had the new tween joined the same step, b would already be at
  // 1.
  TweenBox(a, 1, kFrame).OnComplete([&] { TweenBox(b, 60, 1).SetEase(eng::Ease::Linear); });
  world.Step(kFrame);
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_EQ(b.v, 0);
  world.Step(kFrame);
  EXPECT_NEAR(b.v, 1, 1e-3);
}

// Brings equal angles to one form around zero, so that 335 and -25 degrees compare as the same
// rotation.
float Wrapped(float deg) {
  return eng::WrapAngle(deg);
}

TEST(Tween, RotationTakesTheShortestWay) {
  eng::World world;
  auto* n = world.CreateNode("N");
  n->SetLocalEulerAngles({0, 0, 350});
  eng::tw::Rotate(n, {0, 0, 10}, 1).SetEase(eng::Ease::Linear);
  StepFrames(world, 30);
  EXPECT_NEAR(Wrapped(n->eulerAngles().z), 0, 1e-2);  // through 0, not 180
  StepFrames(world, 30);
  EXPECT_NEAR(Wrapped(n->eulerAngles().z), 10, 1e-2);

  auto* m = world.CreateNode("M");
  m->SetLocalEulerAngles({0, 0, 10});
  // From 10 to -60 is 70 degrees downwards, so halfway is 10 - 35 = -25. The long way is 290
  // degrees upwards and would pass 155.
  eng::tw::LocalRotate(m, {0, 0, -60}, 1).SetEase(eng::Ease::Linear);
  StepFrames(world, 30);
  EXPECT_NEAR(Wrapped(m->localEulerAngles().z), -25, 1e-2);
}

TEST(Tween, PlainValuesIntsAndUnscaledTime) {
  eng::World world;
  // Both start outside their tween's range, so a setter that never ran cannot pass for a right
  // value.
  float value = -1;
  int count = -1;
  eng::tw::Value(world, 2, 4, 1, [&](float v) { value = v; }).SetEase(eng::Ease::Linear);
  eng::tw::Int(world, 0, 10, 1, [&](int v) { count = v; }).SetEase(eng::Ease::Linear);
  Box box;
  TweenBox(box, 1, 1).SetEase(eng::Ease::Linear).SetUnscaled();
  // Set after the tweens are made, so the scale has to act when they are stepped. The unscaled box
  // still covers 30 / 60 = 0.5 of its way.
  world.timeScale = 0.5f;
  StepFrames(world, 30);
  EXPECT_NEAR(value, 2.5f, 1e-3);  // a quarter: half the time at half speed
  EXPECT_EQ(count, 3);             // 2.5 rounded away from zero
  EXPECT_NEAR(box.v, 0.5f, 1e-3);
}

TEST(Tween, PausedTweenHoldsAndResumes) {
  eng::World world;
  Box box;
  auto h = TweenBox(box, 60, 1).SetEase(eng::Ease::Linear);
  StepFrames(world, 10);
  h.Pause();
  StepFrames(world, 10);
  EXPECT_NEAR(box.v, 10, 1e-3);
  EXPECT_FALSE(h.IsPlaying());
  h.Play();
  // Time spent paused is not made up: 30 frames have passed, but the box has moved for 20 of them.
  StepFrames(world, 10);
  EXPECT_NEAR(box.v, 20, 1e-3);
}

}  // namespace
}  // namespace enginetest
