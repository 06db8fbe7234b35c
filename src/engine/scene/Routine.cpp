/*
 * Links awaited coroutines into parent and child pairs and records in each promise what it waits
 * for. Awaiting a routine jumps straight into it, and its end jumps back to the caller. The other
 * awaits only fill in the promise's wait, which whoever resumes the routine must check.
 */
#include "engine/scene/Routine.h"

#include "engine/base/Log.h"
#include "engine/scene/World.h"

namespace eng {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  p.done = true;
  if (p.parent) {
    Handle parent = p.parent;
    parent.promise().child = {};
    return parent;
  }
  return std::noop_coroutine();
}

// Rethrows the current exception to log it, then lets it go, so an awaiting caller resumes as if
// the routine had ended normally.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError("routine ended by an exception: ", e.what());
  } catch (...) {
    LogError("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
  // The nested body has not started yet, so it finds its world and frame clock already set when it
  // first waits.
  caller.promise().child = handle_;
  handle_.promise().parent = caller;
  handle_.promise().world = caller.promise().world;
  handle_.promise().frameClock = caller.promise().frameClock;
  return handle_;
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && !s->finished && !s->stopRequested;
}

namespace {

int64_t FrameOf(const Routine::promise_type& p) {
  return p.frameClock ? *p.frameClock : 0;
}

}  // namespace

void RoutineHandle::await_suspend(Routine::Handle caller) const {
  auto& w = caller.promise().wait;
  w.kind = RoutineWait::Kind::Predicate;
  w.issuedFrame = FrameOf(caller.promise());
  // A weak reference, so waiting does not keep the routine alive; an expired one ends the wait.
  w.predicate = std::make_unique<std::function<bool()>>([s = state_] {
    auto st = s.lock();
    return !st || st->finished || st->stopRequested;
  });
}

void WaitAwaiter::SuspendTimed(Routine::Handle h) const {
  World* world = h.promise().world;
  auto& w = h.promise().wait;
  w.kind = kind;
  w.issuedFrame = FrameOf(h.promise());
  w.predicate = nullptr;
  if (!world) return;  // not run by a world: it resumes whenever it is next resumed
  // At time 10, Wait(0.5) sets until to 10.5.
  if (kind == RoutineWait::Kind::GameTime) w.until = world->time() + seconds;
  if (kind == RoutineWait::Kind::RealTime) w.until = world->realtime() + seconds;
}

void UntilAwaiter::await_suspend(Routine::Handle h) {
  auto& w = h.promise().wait;
  w.kind = RoutineWait::Kind::Predicate;
  w.issuedFrame = FrameOf(h.promise());
  w.predicate = std::make_unique<std::function<bool()>>(std::move(predicate));
}

}  // namespace eng
