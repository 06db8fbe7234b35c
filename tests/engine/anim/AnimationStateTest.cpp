// Track-0 bookkeeping of the skeletal animations: replacing, queueing, completion per pass,
// events once per pass, settable track time, and callbacks that change the track under it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/base/Log.h"

namespace {

constexpr float kFrame = 1.0f / 60;

std::shared_ptr<const eng::SkeletonData> Data() {
  return eng::SkeletonData::Parse(eng::Json::parse(R"({"animations": {
      "1": {"duration": 1, "events": [{"time": 0, "name": "start"}, {"time": 0.25, "name": "on"},
                                      {"time": 0.75, "name": "off"}]},
      "2": {"duration": 0.5, "events": [{"time": 0.5, "name": "hit"}]},
      "2_1": {"duration": 0.5},
      "zero": {"duration": 0}}})"),
                                  "test");
}

// Writes "complete 1" and "event 1 on" lines for everything the state reports.
struct Recorder {
  std::vector<std::string> lines;
  explicit Recorder(eng::AnimationState& s) {
    s.AddCompleteListener(
        [this](eng::TrackEntry& e) { lines.push_back("complete " + e.animationName()); });
    s.AddEventListener([this](eng::TrackEntry& e, const eng::AnimationEvent& ev) {
      lines.push_back("event " + e.animationName() + " " + ev.name);
    });
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
};

void Frames(eng::AnimationState& s, int n, float dt = kFrame) {
  for (int i = 0; i < n; ++i)
    s.Update(dt);
}

}  // namespace

TEST(AnimationState, SetReplacesTheCurrentEntryAndDropsTheQueue) {
  eng::AnimationState state(Data());
  auto first = state.SetAnimation("1", true);
  state.AddAnimation("2", false, 0);
  Frames(state, 10);
  auto second = state.SetAnimation("2_1", false);
  EXPECT_EQ(state.current(), second.get());
  EXPECT_EQ(state.current()->animationName(), "2_1");
  EXPECT_EQ(state.current()->trackTime, 0);
  EXPECT_TRUE(state.queue().empty());
  EXPECT_NEAR(first->trackTime, 10 * kFrame, 1e-6);  // a held entry is left as it was
  state.ClearTracks();
  EXPECT_EQ(state.current(), nullptr);
  Frames(state, 5);  // nothing to advance
}

// Completion once per non-looping entry and once per pass of a looping one; each event once per
// pass, at frame boundaries and across one huge step alike.
TEST(AnimationState, CompletionAndEventsPerPass) {
  struct Case {
    const char* name;
    bool loop;
    float dt;
    int frames;
    int completes, starts, ons, offs;
  } cases[] = {
      {"1", false, kFrame, 59, 0, 1, 1, 1},
      {"1", false, kFrame, 60, 1, 1, 1, 1},
      {"1", false, kFrame, 300, 1, 1, 1, 1},  // holds its end without firing again
      {"1", true, kFrame, 180, 3, 3, 3, 3},   // the fourth pass's start fires on frame 181
      {"1", true, kFrame, 181, 3, 4, 3, 3},
      {"1", true, 0.25f, 8, 2, 2, 2, 2},  // events on step boundaries fire once
      {"1", true, 3.5f, 1, 3, 4, 4, 3},   // one step over three and a half passes
      {"1", false, 3.5f, 1, 1, 1, 1, 1},
      {"1", true, 0, 100, 0, 0, 0, 0},  // a frozen track fires nothing
      {"zero", false, kFrame, 10, 1, 0, 0, 0},
      {"zero", true, kFrame, 10, 10, 0, 0, 0},
  };
  for (const auto& c : cases) {
    eng::AnimationState state(Data());
    Recorder rec(state);
    state.SetAnimation(c.name, c.loop);
    Frames(state, c.frames, c.dt);
    std::string what = std::string(c.name) + (c.loop ? " looping" : " once") + " x" +
                       std::to_string(c.frames) + " of " + std::to_string(c.dt);
    EXPECT_EQ(rec.Count(std::string("complete ") + c.name), c.completes) << what;
    EXPECT_EQ(rec.Count("event 1 start"), c.starts) << what;
    EXPECT_EQ(rec.Count("event 1 on"), c.ons) << what;
    EXPECT_EQ(rec.Count("event 1 off"), c.offs) << what;
  }
}

TEST(AnimationState, EventsAndCompletionComeInTimeOrder) {
  eng::AnimationState state(Data());
  Recorder rec(state);
  state.SetAnimation("1", true);
  state.Update(1.3f);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"event 1 start", "event 1 on", "event 1 off",
                                                 "complete 1", "event 1 start", "event 1 on"}));
  rec.lines.clear();
  state.SetAnimation("2", false);
  state.Update(0.5f);  // an event at the very end fires before the completion
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"event 2 hit", "complete 2"}));
}

// A queued entry starts `delay` after the previous entry's end (the end of the pass in progress
// for a looping one), and the time left over in that frame carries into it.
TEST(AnimationState, QueuedEntriesStartAfterThePreviousEnds) {
  struct Case {
    const char* first;
    bool firstLoop;
    float playedBefore;
    float delay;
    float switchAt;  // the first entry's track time when the queued one takes over
  } cases[] = {
      {"2", false, 0, 0, 0.5f},      {"2", false, 0, 0.25f, 0.75f},
      {"2", false, 0.8f, 0, 0.8f},  // already past its end: next frame
      {"1", true, 0, 0, 1.0f},       {"1", true, 1.3f, 0, 2.0f},
      {"1", true, 1.3f, 0.5f, 2.5f},
  };
  for (const auto& c : cases) {
    eng::AnimationState state(Data());
    auto first = state.SetAnimation(c.first, c.firstLoop);
    first->trackTime = c.playedBefore;
    auto queued = state.AddAnimation("2_1", false, c.delay);
    std::string what = std::string(c.first) + " from " + std::to_string(c.playedBefore) +
                       " delay " + std::to_string(c.delay);
    int frames = 0;
    while (state.current() == first.get() && frames < 1000) {
      state.Update(kFrame);
      ++frames;
    }
    ASSERT_EQ(state.current(), queued.get()) << what;
    EXPECT_NEAR(first->trackTime, std::max(c.switchAt, c.playedBefore), 1e-5) << what;
    float expectedFrames = std::max(0.0f, c.switchAt - c.playedBefore) / kFrame;
    EXPECT_NEAR(frames, std::max(1.0f, std::ceil(expectedFrames - 1e-3f)), 1) << what;
    float carried = c.playedBefore + frames * kFrame - first->trackTime;
    EXPECT_NEAR(queued->trackTime, carried, 1e-5) << what;
  }
}

TEST(AnimationState, AQueueChainsAndLeftoverTimeFiresInTheNextEntry) {
  eng::AnimationState state(Data());
  Recorder rec(state);
  state.SetAnimation("2", false);
  state.AddAnimation("2_1", false, 0);
  state.AddAnimation("1", true, 0);
  state.Update(1.3f);  // 0.5 of "2", 0.5 of "2_1", 0.3 into "1"
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"event 2 hit", "complete 2", "complete 2_1",
                                                 "event 1 start", "event 1 on"}));
  ASSERT_EQ(state.current()->animationName(), "1");
  EXPECT_NEAR(state.current()->trackTime, 0.3f, 1e-5);
  EXPECT_TRUE(state.queue().empty());
}

TEST(AnimationState, AddingToAnEmptyTrackWaitsForTheDelay) {
  eng::AnimationState state(Data());
  Recorder rec(state);
  auto entry = state.AddAnimation("2", false, 0.5f);
  EXPECT_EQ(state.current(), entry.get());
  Frames(state, 29);
  EXPECT_EQ(entry->trackTime, 0);
  Frames(state, 31);  // 0.5 s of delay, then 0.5 s of the animation
  EXPECT_EQ(rec.Count("complete 2"), 1);
}

// The shooting game's pattern: a miss plays a short animation, and its completion resumes the
// loop where it was by setting the new entry's track time.
TEST(AnimationState, TrackTimeResumesALoopWithoutSpuriousCallbacks) {
  eng::AnimationState state(Data());
  Recorder rec(state);
  state.SetAnimation("1", true);
  Frames(state, 36);  // 0.6 s: past "on"
  float saved = state.current()->trackTime;
  state.SetAnimation("2_1", false)->onComplete = [&](eng::TrackEntry&) {
    state.SetAnimation("1", true)->trackTime = saved;
  };
  rec.lines.clear();
  Frames(state, 30);
  ASSERT_EQ(state.current()->animationName(), "1");
  EXPECT_FLOAT_EQ(state.current()->trackTime, saved);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"complete 2_1"}));
  Frames(state, 12);  // 0.8 s into the loop: "off" fires, not "start" or "on" again
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"complete 2_1", "event 1 off"}));
  state.current()->trackTime = 5.9f;  // a jump is no pass: nothing fires for the skipped time
  rec.lines.clear();
  Frames(state, 5);
  EXPECT_TRUE(rec.lines.empty());
  Frames(state, 2);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"complete 1", "event 1 start"}));
}

TEST(AnimationState, ANonLoopingEntryWoundBackCompletesAgain) {
  eng::AnimationState state(Data());
  Recorder rec(state);
  auto entry = state.SetAnimation("2_1", false);
  Frames(state, 40);
  EXPECT_TRUE(entry->IsComplete());
  EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.5f);  // holds the last pose
  entry->trackTime = 0.25f;
  EXPECT_FALSE(entry->IsComplete());
  Frames(state, 15);
  EXPECT_EQ(rec.Count("complete 2_1"), 2);
}

// Entry callbacks run before the state's listeners, and every listener hears the completion even
// when one of them replaced the entry; what the old entry had left to fire is dropped.
TEST(AnimationState, CallbacksMayReplaceClearOrDestroyTheState) {
  auto state = std::make_unique<eng::AnimationState>(Data());
  std::vector<std::string> order;
  state->AddCompleteListener(
      [&](eng::TrackEntry& e) { order.push_back("state " + e.animationName()); });
  auto entry = state->SetAnimation("2", false);
  entry->onComplete = [&](eng::TrackEntry&) {
    order.push_back("entry 2");
    state->SetAnimation("1", true);
  };
  state->Update(2.0f);
  EXPECT_EQ(order, (std::vector<std::string>{"entry 2", "state 2"}));
  EXPECT_EQ(state->current()->animationName(), "1");
  EXPECT_EQ(state->current()->trackTime, 0);  // starts with the next update

  int events = 0;
  state->current()->onEvent = [&](eng::TrackEntry&, const eng::AnimationEvent&) {
    ++events;
    state->ClearTracks();
  };
  state->Update(5.0f);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(state->current(), nullptr);

  state->SetAnimation("1", true)->onEvent = [&](eng::TrackEntry&, const eng::AnimationEvent&) {
    state.reset();  // the owner goes away inside its own update
  };
  state->Update(3.0f);
  EXPECT_EQ(state, nullptr);
}

TEST(AnimationState, AnUnknownAnimationPlaysEmptyAndWarnsOnce) {
  std::vector<std::string> warnings;
  auto previous = eng::SetLogSink([&](eng::LogLevel level, std::string_view text) {
    if (level == eng::LogLevel::Warning) warnings.emplace_back(text);
  });
  eng::AnimationState state(Data());
  Recorder rec(state);
  state.SetAnimation("missing", false);
  EXPECT_EQ(state.current()->animationName(), "missing");
  state.Update(kFrame);
  state.SetAnimation("missing", false);
  state.Update(kFrame);
  eng::SetLogSink(previous);
  EXPECT_EQ(rec.Count("complete missing"), 2);  // code waiting for it goes on
  EXPECT_EQ(warnings.size(), 1u);
}
