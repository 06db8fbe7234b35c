// Routines: when each kind of wait resumes, nesting, awaiting a started routine, and every rule
// that stops a routine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/EngineTestSupport.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Journals each resumption as "<what>@<frame>".
struct Recorder {
  Journal* j;
  eng::World* w;
  void operator()(const std::string& what) const {
    j->push_back(what + "@" + std::to_string(w->frameCount()));
  }
};

// The recorder is taken by value because a coroutine keeps its parameters in its own frame; a
// reference to a temporary would dangle after the first wait.
eng::Routine WaitOnce(Recorder rec, double seconds) {
  rec("begin");
  co_await eng::Wait(seconds);
  rec("end");
}

// Counts once as soon as it is started and once more in each frame it is resumed in, so a count of
// n means n - 1 resumptions. It never ends by itself.
eng::Routine Ticker(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await eng::NextFrame();
  }
}

class WaitTest : public ::testing::TestWithParam<std::pair<double, int>> {};

// Started in frame 1 (time 1/60): resumes in the first frame whose time reaches start + s.
TEST_P(WaitTest, ResumesInTheFirstFrameThatReachesTheTime) {
  auto [seconds, frame] = GetParam();
  Journal j;
  eng::World world;
  auto* p = world.CreateNode("N")->AddComponent<Probe>(nullptr, "p");
  // Starting from onStart puts the beginning in frame 1, the frame the expected numbers are
  // counted from.
  p->onStart = [&](Probe& self) { self.StartRoutine(WaitOnce({&j, &world}, seconds)); };
  // Runs well past the longest wait, 61 frames, so a second resumption would show up in the
  // journal.
  StepFrames(world, 70);
  EXPECT_THAT(j, ElementsAre("begin@1", "end@" + std::to_string(frame)));
}

INSTANTIATE_TEST_SUITE_P(Routine, WaitTest,
                         ::testing::Values(std::pair{0.0, 2},  // never the same frame
                                           std::pair{-1.0, 2}, std::pair{kFrame, 2},
                                           std::pair{0.5, 31}, std::pair{0.51, 32},
                                           std::pair{1.0, 61}));

TEST(Routine, NextFrameResumesAfterTheNextUpdate) {
  Journal j;
  eng::World world;
  auto* p = world.CreateNode("N")->AddComponent<Probe>(&j, "p");
  // Gets the entries of the first frame out of the way, so that the journal can be cleared and
  // holds just the frames under test.
  world.Step(kFrame);
  j.clear();
  // The lambda takes its data as parameters instead of captures. Captures live in the lambda
  // object, which is gone at the end of this statement, while parameters are copied into the
  // coroutine's frame. The other routines written in place follow the same rule.
  p->StartRoutine([](Probe* self) -> eng::Routine {
    self->Note("r1");
    co_await eng::NextFrame();
    self->Note("r2");
    co_await eng::NextFrame();
    self->Note("r3");
  }(p));
  world.Step(kFrame);
  world.Step(kFrame);
  // The part up to the first wait runs inside StartRoutine, ahead of any Update. Later parts run
  // between Update and LateUpdate.
  EXPECT_THAT(j, ElementsAre("p:r1", "p:Update", "p:r2", "p:LateUpdate", "p:Update", "p:r3",
                             "p:LateUpdate"));
}

TEST(Routine, UntilIsCheckedFromTheNextFrameOn) {
  Journal j;
  eng::World world;
  auto* p = world.CreateNode("N")->AddComponent<Probe>(nullptr, "p");
  world.Step(kFrame);
  bool open = true;  // already true: still waits for the next frame
  int checks = 0;
  p->StartRoutine([](Recorder rec, bool* open, int* checks) -> eng::Routine {
    // The comma counts the check first and then returns the current value, so checks that fail are
    // counted too.
    co_await eng::Until([=] { return ++*checks, *open; });
    rec("first");
    *open = false;
    co_await eng::Until([=] { return ++*checks, *open; });
    rec("second");
  }({&j, &world}, &open, &checks));
  world.Step(kFrame);
  StepFrames(world, 3);
  EXPECT_THAT(j, ElementsAre("first@2"));
  open = true;
  world.Step(kFrame);
  EXPECT_THAT(j, ElementsAre("first@2", "second@6"));
  // One check in frame 2 for the first wait, then frames 3, 4, 5 and 6 for the second: 1 + 4 = 5.
  // The second wait is not checked in frame 2, where it began.
  EXPECT_EQ(checks, 5);  // once per frame, from the frame after each wait
}

eng::Routine Inner(Recorder rec, std::string name) {
  rec(name + " in");
  co_await eng::NextFrame();
  rec(name + " out");
}

eng::Routine Outer(Recorder rec) {
  rec("outer in");
  // The inner routine starts at once, and when it ends the caller goes on in the same frame. That
  // is why "a out", "after a" and "b in" all fall in frame 2.
  co_await Inner(rec, "a");
  rec("after a");
  co_await Inner(rec, "b");
  // Nothing here suspends, so awaiting it costs no frame and "outer out" follows in frame 3.
  co_await [](Recorder r) -> eng::Routine {  // finishes without waiting
    r("quick");
    co_return;
  }(rec);
  rec("outer out");
}

TEST(Routine, NestedRoutinesRunInsideTheCaller) {
  Journal j;
  eng::World world;
  auto* p = world.CreateNode("N")->AddComponent<Probe>(nullptr, "p");
  world.Step(kFrame);
  auto h = p->StartRoutine(Outer({&j, &world}));
  EXPECT_TRUE(h.running());
  StepFrames(world, 3);
  EXPECT_THAT(j, ElementsAre("outer in@1", "a in@1", "a out@2", "after a@2", "b in@2", "b out@3",
                             "quick@3", "outer out@3"));
  EXPECT_FALSE(h.running());
}

TEST(Routine, AwaitingAHandleWaitsForThatRoutine) {
  Journal j;
  eng::World world;
  auto* p = world.CreateNode("N")->AddComponent<Probe>(nullptr, "p");
  auto* q = world.CreateNode("M")->AddComponent<Probe>(nullptr, "q");
  world.Step(kFrame);
  Recorder rec{&j, &world};
  // 0.05 s is three frames at 60 a second, counted from frame 1.
  auto worker = q->StartRoutine(WaitOnce(rec, 0.05));  // ends in frame 4
  int ticks = 0;
  auto stopped = q->StartRoutine(Ticker(&ticks));
  // Owned by another component than the two it waits for, and handed the handles by value.
  p->StartRoutine([](Recorder rec, eng::RoutineHandle w, eng::RoutineHandle s) -> eng::Routine {
    co_await w;
    rec("worker done");
    co_await s;
    rec("ticker stopped");
    co_await eng::RoutineHandle{};  // an empty handle is already over
    rec("empty");
  }(rec, worker, stopped));
  StepFrames(world, 3);  // frames 2..4
  // The worker ends earlier in the same routine phase, so the waiter resumes in that frame.
  EXPECT_THAT(j, ElementsAre("begin@1", "end@4", "worker done@4"));
  world.Step(kFrame);
  // Stopped between frames 5 and 6. A stopped routine counts as over for those waiting on it, so
  // the waiter goes on in the next routine phase, and passes the empty handle in that same frame.
  q->StopRoutine(stopped);
  world.Step(kFrame);
  EXPECT_THAT(j, ElementsAre("begin@1", "end@4", "worker done@4", "ticker stopped@6", "empty@6"));
}

// Each case acts on a ticking routine in frame 2's update; the routine must tick (or not) after.
struct StopCase {
  const char* name;
  std::function<void(Probe&)> act;
  bool keepsRunning;
};

class StopRuleTest : public ::testing::TestWithParam<StopCase> {};

// Starts a ticker, lets the case act on its owner during Update, then compares the count after
// that frame with the count three frames later.
TEST_P(StopRuleTest, AppliesFromTheNextRoutinePhase) {
  eng::World world;
  auto* parent = world.CreateNode("Parent");
  auto* p = world.CreateNode("N", parent)->AddComponent<Probe>(nullptr, "p");
  auto* sibling = p->node()->AddComponent<Probe>(nullptr, "s");
  int ticks = 0, siblingTicks = 0;
  world.Step(kFrame);
  auto h = p->StartRoutine(Ticker(&ticks));
  sibling->StartRoutine(Ticker(&siblingTicks));
  // The first tick came from StartRoutine itself, before any further step.
  EXPECT_EQ(ticks, 1);
  p->onUpdate = [&](Probe& self) {
    // Clears the hook first so the action runs in a single frame.
    self.onUpdate = nullptr;
    GetParam().act(self);
  };
  world.Step(kFrame);
  // Taken after the frame of the action, so the comparison below holds whether or not that frame
  // still ticked.
  int afterActFrame = ticks;
  StepFrames(world, 3);
  if (GetParam().keepsRunning) {
    EXPECT_EQ(ticks, afterActFrame + 3);
    EXPECT_TRUE(h.running());
  } else {
    EXPECT_LE(ticks, 2);  // the act frame's own routine phase may still have run
    EXPECT_EQ(ticks, afterActFrame);
    // Asked even in the cases that destroyed the component or its node, so a handle must be able
    // to answer after its owner is gone.
    EXPECT_FALSE(h.running());
  }
}

// A routine depends on its node being active, itself and through its parents, but not on its
// component being enabled. Switching the node off and on again within one Update does not bring
// the routine back.
INSTANTIATE_TEST_SUITE_P(
    Routine, StopRuleTest,
    ::testing::Values(
        StopCase{"StopAllRoutines", [](Probe& p) { p.StopAllRoutines(); }, false},
        StopCase{"DeactivateNode", [](Probe& p) { p.node()->SetActive(false); }, false},
        StopCase{"DeactivateParent", [](Probe& p) { p.node()->parent()->SetActive(false); }, false},
        StopCase{"DestroyComponent", [](Probe& p) { p.world().Destroy(&p); }, false},
        StopCase{"DestroyNode", [](Probe& p) { p.world().Destroy(p.node()); }, false},
        StopCase{"DisableComponentOnly", [](Probe& p) { p.SetEnabled(false); }, true},
        StopCase{"ReactivatedNodeStaysStopped",
                 [](Probe& p) {
                   p.node()->SetActive(false);
                   p.node()->SetActive(true);
                 },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Routine, StopRulesLeaveOtherOwnersAlone) {
  eng::World world;
  auto* a = world.CreateNode("A")->AddComponent<Probe>(nullptr, "a");
  auto* b = a->node()->AddComponent<Probe>(nullptr, "b");
  int ta = 0, tb = 0;
  a->StartRoutine(Ticker(&ta));
  b->StartRoutine(Ticker(&tb));
  // Routines belong to the component that started them, not to the node: a keeps its first tick,
  // while b on the same node gets 1 + 2 = 3.
  a->StopAllRoutines();
  StepFrames(world, 2);
  EXPECT_EQ(ta, 1);
  EXPECT_EQ(tb, 3);
}

// Handles keep reaching their routine after others ended and the list closed up, and a routine
// stopped by one listed before it is not resumed in that phase.
TEST(Routine, HandlesStopTheRightRoutineAfterOthersEnded) {
  eng::World world;
  auto* p = world.CreateNode("N")->AddComponent<Probe>(nullptr, "p");
  eng::RoutineHandle victim;
  // Started first, so it is listed before the tickers. It takes the address of the handle because
  // victim is filled in only after this start.
  p->StartRoutine([](eng::RoutineHandle* victim, Probe* self) -> eng::Routine {
    co_await eng::NextFrame();
    self->StopRoutine(*victim);
  }(&victim, p));
  int ticks[4] = {};
  std::vector<eng::RoutineHandle> h;
  for (int& t : ticks)
    h.push_back(p->StartRoutine(Ticker(&t)));
  // Set before the first step, in which the routine above wakes and stops this ticker ahead of its
  // turn; that ticker therefore stays at 1.
  victim = h[2];
  p->StopRoutine(h[0]);
  StepFrames(world, 2);
  // Two of the four frames have passed, so this one ends at 1 + 2 = 3, while h[1] runs through all
  // four and reaches 5.
  p->StopRoutine(h[3]);
  StepFrames(world, 2);
  EXPECT_EQ(ticks[0], 1);
  EXPECT_EQ(ticks[1], 5);
  EXPECT_EQ(ticks[2], 1);
  EXPECT_EQ(ticks[3], 3);
  EXPECT_FALSE(h[0].running());
  EXPECT_TRUE(h[1].running());
  EXPECT_FALSE(h[2].running());
  EXPECT_FALSE(h[3].running());
}

// A routine waits for a frame of its own world, whichever world was made current last.
TEST(Routine, NextFrameCountsFramesOfTheRoutinesOwnWorld) {
  eng::World world;
  auto* p = world.CreateNode("N")->AddComponent<Probe>(nullptr, "p");
  eng::World other;  // current from here on, five frames ahead
  StepFrames(other, 5);
  int ticks = 0;
  p->StartRoutine(Ticker(&ticks));
  StepFrames(world, 2);
  // One tick at the start and one for each of the two frames of its own world; the five frames of
  // the other do not count.
  EXPECT_EQ(ticks, 3);
}

TEST(Routine, StartingOnAnInactiveNodeIsRefused) {
  eng::World world;
  LogCapture log;
  auto* node = world.CreateNode("Sleeper");
  auto* p = node->AddComponent<Probe>(nullptr, "p");
  node->SetActive(false);
  int ticks = 0;
  // Calling Ticker only creates the routine. Its body runs when StartRoutine accepts it, so a
  // refusal leaves the count at 0.
  auto h = p->StartRoutine(Ticker(&ticks));
  EXPECT_FALSE(h.running());
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"StartRoutine", "Sleeper"}));
  // A refused start is not kept for later, so activating the node sets nothing going.
  node->SetActive(true);
  StepFrames(world, 2);
  EXPECT_EQ(ticks, 0);
}

TEST(Routine, RoutineMayStopItselfOrStartAnother) {
  eng::World world;
  auto* p = world.CreateNode("N")->AddComponent<Probe>(nullptr, "p");
  int after = 0, spawned = 0;
  p->StartRoutine([](Probe* self, int* after, int* spawned) -> eng::Routine {
    co_await eng::NextFrame();
    // Ticks once right away, inside this call, which is the single tick counted in spawned.
    self->StartRoutine(Ticker(spawned));
    // Stopping does not unwind a routine that is just running. It gets as far as the next co_await
    // and is not resumed from there, so the second increment is never reached.
    self->StopAllRoutines();  // ends this one and the one just started
    ++*after;                 // runs on until the next suspension point
    co_await eng::NextFrame();
    ++*after;
  }(p, &after, &spawned));
  StepFrames(world, 3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(spawned, 1);
}

TEST(Routine, ExceptionEndsTheRoutineWithAnError) {
  eng::World world;
  LogCapture log;
  auto* p = world.CreateNode("N")->AddComponent<Probe>(nullptr, "p");
  auto h = p->StartRoutine([]() -> eng::Routine {
    co_await eng::NextFrame();
    // The exception does not come out of the step that resumed the routine; it is logged with its
    // text and the handle reports the routine as over.
    throw std::runtime_error("boom");
  }());
  StepFrames(world, 2);
  EXPECT_FALSE(h.running());
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, {"boom"}));
}

TEST(Routine, WaitRunsOnGameTimeAndWaitRealtimeOnTheRealClock) {
  Journal j;
  eng::World world;
  double real = 0;
  // The real clock is a plain variable here, so the test decides when real time passes.
  world.SetRealClock([&] { return real; });
  auto* p = world.CreateNode("N")->AddComponent<Probe>(nullptr, "p");
  // Game time stands still but frames are still counted, which is why the last entry can carry
  // frame 11.
  world.timeScale = 0;  // paused
  Recorder rec{&j, &world};
  p->StartRoutine(WaitOnce(rec, 0.1));
  p->StartRoutine([](Recorder r) -> eng::Routine {
    co_await eng::WaitRealtime(0.1);
    r("real");
  }(rec));
  StepFrames(world, 10);
  // Ten frames went by with the real clock at 0, so the realtime wait ends in the eleventh. The
  // game time wait never ends, and its "end" is missing from the journal. "begin@0" shows that it
  // was started before the first step.
  real = 0.1;
  world.Step(kFrame);
  EXPECT_THAT(j, ElementsAre("begin@0", "real@11"));
}

}  // namespace
}  // namespace enginetest
