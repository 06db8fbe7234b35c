// Routines: C++20 coroutines owned by a component and resumed by the World once per frame, after
// the update phase. A routine body awaits Wait(seconds), NextFrame(), Until(predicate), another
// Routine (run nested, the caller resumes when it ends) or a RoutineHandle (waits for a routine
// started elsewhere).
//
// With GCC 12, a lambda written inside a co_await expression whose captures have destructors
// (`co_await Until([ptr] {...})` with a shared_ptr) has those captures destroyed twice. Name the
// lambda first (`auto ready = [ptr] {...}; co_await Until(ready);`).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

class World;

struct RoutineWait {
  enum class Kind { None, Frame, GameTime, RealTime, Predicate };
  Kind kind = Kind::None;
  int64_t issuedFrame = 0;  // never resumes in the frame that issued the wait
  double until = 0;
  // Kept apart: most waits have none, and the coroutine frame stays small.
  std::unique_ptr<std::function<bool()>> predicate;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineWait wait;
    Handle parent;
    Handle child;
    // The World that runs the routine and its frame counter; nested routines share their
    // caller's.
    World* world = nullptr;
    const int64_t* frameClock = nullptr;
    bool done = false;
    bool running = false;  // set on the outermost routine while any part of it runs

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.promise().done; }
  Handle handle() const { return handle_; }

  // Awaiting a routine runs it nested: it starts at once and the caller resumes when it ends.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(Handle caller) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

// Shared state of a started routine; the handle given to callers watches it.
struct RoutineState {
  Routine routine;
  bool finished = false;
  bool stopRequested = false;
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  // True while the routine has neither finished nor been stopped.
  bool running() const;
  std::weak_ptr<RoutineState> state() const { return state_; }

  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Routine::Handle caller) const;
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<RoutineState> state_;
};

struct WaitAwaiter {
  RoutineWait::Kind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  // A wait for the next frame is what most routines do every frame: it stays inline.
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    if (kind != RoutineWait::Kind::Frame || !p.frameClock) return SuspendTimed(h);
    p.wait.kind = kind;
    p.wait.issuedFrame = *p.frameClock;
    if (p.wait.predicate) p.wait.predicate = nullptr;
  }
  void await_resume() const noexcept {}

 private:
  void SuspendTimed(Routine::Handle h) const;
};

struct UntilAwaiter {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Resumes in the first frame whose game time has advanced by at least seconds (never the same
// frame).
inline WaitAwaiter Wait(double seconds) {
  return {RoutineWait::Kind::GameTime, seconds};
}
// As Wait, on real time since start.
inline WaitAwaiter WaitRealtime(double seconds) {
  return {RoutineWait::Kind::RealTime, seconds};
}
// Resumes in the next frame's routine phase.
inline WaitAwaiter NextFrame() {
  return {RoutineWait::Kind::Frame, 0};
}
// Resumes in the first later frame in which the predicate holds.
inline UntilAwaiter Until(std::function<bool()> predicate) {
  return {std::move(predicate)};
}

}  // namespace eng
