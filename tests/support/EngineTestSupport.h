// Shared helpers of the engine tests: a fixed frame, a log capture and a component that writes
// every lifecycle hook into a journal so tests can compare whole sequences of calls.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace enginetest {

constexpr double kFrame = 1.0 / 60;

using Journal = std::vector<std::string>;

// Collects warnings and errors while alive, instead of printing them.
class LogCapture {
 public:
  LogCapture() {
    previous_ = eng::SetLogSink([this](eng::LogLevel level, std::string_view text) {
      lines.emplace_back(level, std::string(text));
    });
  }
  ~LogCapture() { eng::SetLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int Count(eng::LogLevel level) const {
    int n = 0;
    for (auto& [l, t] : lines)
      n += l == level;
    return n;
  }
  // Whether a line of that level contains every one of the parts.
  bool Has(eng::LogLevel level, std::initializer_list<std::string_view> parts) const {
    for (auto& [l, t] : lines) {
      if (l != level) continue;
      bool all = true;
      for (auto p : parts)
        all = all && t.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  std::vector<std::pair<eng::LogLevel, std::string>> lines;

 private:
  eng::LogSink previous_;
};

// Writes "<tag>:<Hook>" for each hook; optional actions run inside the hooks.
class Probe : public eng::Component {
 public:
  Probe(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  std::function<void(Probe&)> onAwake, onEnable, onStart, onUpdate, onFixedUpdate, onLateUpdate,
      onDisable, onDestroy;
  int updates = 0;
  bool noteFixed = false;  // fixed updates stay out of the journal unless asked for

  void Note(std::string_view what) {
    if (journal_) journal_->push_back(tag_ + ":" + std::string(what));
  }

 protected:
  void Awake() override { Hook("Awake", onAwake); }
  void OnEnable() override { Hook("OnEnable", onEnable); }
  void Start() override { Hook("Start", onStart); }
  void Update() override {
    ++updates;
    Hook("Update", onUpdate);
  }
  void FixedUpdate() override {
    if (noteFixed) Note("FixedUpdate");
    if (onFixedUpdate) onFixedUpdate(*this);
  }
  void LateUpdate() override { Hook("LateUpdate", onLateUpdate); }
  void OnDisable() override { Hook("OnDisable", onDisable); }
  void OnDestroy() override { Hook("OnDestroy", onDestroy); }

 private:
  void Hook(std::string_view name, const std::function<void(Probe&)>& action) {
    Note(name);
    if (action) action(*this);
  }
  Journal* journal_;
  std::string tag_;
};

// Steps the world n frames of 1/60 s.
inline void StepFrames(eng::World& world, int n) {
  for (int i = 0; i < n; ++i)
    world.Step(kFrame);
}

}  // namespace enginetest
