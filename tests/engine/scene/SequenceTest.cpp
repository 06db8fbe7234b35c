// Sequences: the timeline built by append, join, insert, intervals and callbacks, checked frame
// by frame; loops of a sequence; kill and complete.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Tween.h"
#include "support/EngineTestSupport.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

struct Box : eng::Object {
  float v = 0;
};

// On the world the test made last.
eng::TweenHandle Linear(Box& box, float to, double duration) {
  return eng::tw::Float(
             *eng::World::Current(), &box, [&box] { return box.v; }, [&box](float x) { box.v = x; },
             to, duration)
      .SetEase(eng::Ease::Linear);
}

// The timeline of the fixture, in seconds from the sequence's start:
//   0.0 - 0.5  prepended interval
//   0.5 - 1.5  a and b (joined), each 0 → 1
//   0.75- 1.25 d (inserted at 0.25 before the prepend), 0 → 1
//   1.5 - 2.0  appended interval, then callback "cb" at 2.0
//   2.0 - 2.5  c, 0 → 1, then the sequence completes
class SequenceTimeline : public ::testing::Test {
 protected:
  void SetUp() override {
    seq = eng::tw::NewSequence(world);
    seq.Append(Linear(a, 1, 1).OnComplete([this] { j.push_back("a done"); }))
        .Join(Linear(b, 1, 1))
        .AppendInterval(0.5)
        .AppendCallback([this] { j.push_back("cb"); })
        .Append(Linear(c, 1, 0.5).OnStart([this] { j.push_back("c start"); }))
        .Insert(0.25, Linear(d, 1, 0.5))
        .PrependInterval(0.5)
        .OnComplete([this] { j.push_back("done"); });
  }

  void StepTo(int frame) {
    StepFrames(world, frame - frame_);
    frame_ = frame;
  }

  Journal j;
  eng::World world;
  Box a, b, c, d;
  eng::Sequence seq;
  int frame_ = 0;
};

struct Key {
  int frame;
  float a, b, c, d;
};

TEST_F(SequenceTimeline, ValuesAtKeyFrames) {
  EXPECT_NEAR(seq.Duration(), 2.5, 1e-9);
  for (const Key& k :
       {Key{30, 0, 0, 0, 0}, Key{45, 0.25f, 0.25f, 0, 0}, Key{60, 0.5f, 0.5f, 0, 0.5f},
        Key{90, 1, 1, 0, 1}, Key{120, 1, 1, 0, 1}, Key{135, 1, 1, 0.5f, 1}, Key{150, 1, 1, 1, 1}}) {
    StepTo(k.frame);
    EXPECT_NEAR(a.v, k.a, 1e-3) << "frame " << k.frame;
    EXPECT_NEAR(b.v, k.b, 1e-3) << "frame " << k.frame;
    EXPECT_NEAR(c.v, k.c, 1e-3) << "frame " << k.frame;
    EXPECT_NEAR(d.v, k.d, 1e-3) << "frame " << k.frame;
  }
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTimeline, CallbacksFireOnceInTimelineOrder) {
  StepTo(89);
  EXPECT_TRUE(j.empty());
  StepTo(90);
  EXPECT_THAT(j, ElementsAre("a done"));
  StepTo(119);
  EXPECT_THAT(j, ElementsAre("a done"));
  StepTo(120);  // the callback and the start of c share a time: insertion order
  EXPECT_THAT(j, ElementsAre("a done", "cb", "c start"));
  StepTo(200);
  EXPECT_THAT(j, ElementsAre("a done", "cb", "c start", "done"));
}

TEST_F(SequenceTimeline, KillStopsEverythingWithoutCallbacks) {
  StepTo(60);
  seq.Kill();
  StepTo(200);
  EXPECT_TRUE(j.empty());
  EXPECT_NEAR(a.v, 0.5f, 1e-3);
  EXPECT_EQ(c.v, 0);
  EXPECT_EQ(world.tweens().ActiveCount(), 0);
}

TEST_F(SequenceTimeline, KillAllStopsSequencesToo) {
  StepTo(60);
  EXPECT_EQ(eng::tw::KillAll(world), 1);  // the sequence; its members are not counted apart
  StepTo(200);
  EXPECT_TRUE(j.empty());
}

TEST_F(SequenceTimeline, CompleteRunsTheRestAtOnce) {
  StepTo(60);
  seq.Complete();
  EXPECT_THAT(j, ElementsAre("a done", "cb", "c start", "done"));
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_FLOAT_EQ(c.v, 1);
  EXPECT_FLOAT_EQ(d.v, 1);
}

TEST(Sequence, JoinAfterAnIntervalStartsWithTheLastTween) {
  eng::World world;
  Box a, b;
  auto seq = eng::tw::NewSequence(world);
  seq.Append(Linear(a, 1, 1)).AppendInterval(1).Join(Linear(b, 1, 1));
  StepFrames(world, 30);
  EXPECT_NEAR(b.v, 0.5f, 1e-3);
  EXPECT_NEAR(seq.Duration(), 2, 1e-9);
}

TEST(Sequence, RestartLoopsReplayTheTimeline) {
  Journal j;
  eng::World world;
  Box a;
  auto seq = eng::tw::NewSequence(world);
  seq.Append(Linear(a, 1, 0.5))
      .AppendCallback([&] { j.push_back("cb"); })
      .SetLoops(3, eng::LoopType::Restart)
      .OnComplete([&] { j.push_back("done"); });
  StepFrames(world, 45);  // a quarter into the second loop
  EXPECT_NEAR(a.v, 0.5f, 1e-3);
  EXPECT_THAT(j, ElementsAre("cb"));
  StepFrames(world, 60);
  EXPECT_FLOAT_EQ(a.v, 1);
  EXPECT_THAT(j, ElementsAre("cb", "cb", "cb", "done"));
}

TEST(Sequence, YoyoLoopPlaysTheTweensBackwards) {
  eng::World world;
  Box a, b;
  auto seq = eng::tw::NewSequence(world);
  seq.Append(Linear(a, 1, 0.5)).Append(Linear(b, 1, 0.5)).SetLoops(2, eng::LoopType::Yoyo);
  StepFrames(world, 75);  // 0.25 s into the way back: b is rewinding
  EXPECT_NEAR(b.v, 0.5f, 1e-3);
  EXPECT_FLOAT_EQ(a.v, 1);
  StepFrames(world, 45);
  EXPECT_NEAR(a.v, 0, 1e-3);
  EXPECT_NEAR(b.v, 0, 1e-3);
}

TEST(Sequence, MemberWhoseTargetDiesStopsAloneAndSilently) {
  Journal j;
  eng::World world;
  auto* n = world.CreateNode("N");
  Box a;
  auto seq = eng::tw::NewSequence(world);
  seq.Append(eng::tw::Move(n, {1, 0, 0}, 0.5).OnComplete([&] { j.push_back("move"); }))
      .Append(Linear(a, 1, 0.5))
      .OnComplete([&] { j.push_back("done"); });
  StepFrames(world, 10);
  world.Destroy(n);
  StepFrames(world, 60);
  EXPECT_THAT(j, ElementsAre("done"));
  EXPECT_FLOAT_EQ(a.v, 1);
}

TEST(Sequence, TweenJoinsOnlyOneSequence) {
  eng::World world;
  LogCapture log;
  Box a;
  auto t = Linear(a, 1, 1);
  auto first = eng::tw::NewSequence(world);
  auto second = eng::tw::NewSequence(world);
  first.Append(t);
  second.Append(t);
  EXPECT_NEAR(second.Duration(), 0, 1e-9);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"already in a sequence"}));
  StepFrames(world, 30);
  EXPECT_NEAR(a.v, 0.5f, 1e-3);  // moved once per frame, not twice
}

}  // namespace
}  // namespace enginetest
