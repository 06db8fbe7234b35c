// The World owns the scene and runs frames. One frame, in order: start of newly enabled
// components → systems' input phase → fixed steps (fixed update, then the systems' physics step)
// → start → update → routines → tweens → late update → systems' render phase → end-of-frame
// destruction.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"

namespace eng {

class Tweens;
class Prefs;
class Resources;

// Engine services that take part in the frame (input, physics, drawing, sound). Each joins its
// world when made and leaves it when destroyed; code finds one with world.system<T>().
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnInput() {}
  virtual void OnFixedStep(float /*dt*/) {}
  virtual void OnPostUpdate() {}  // after late update, before drawing
  virtual void OnRender() {}
  virtual void OnEndOfFrame() {}
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world whose frame is running (or the last one made current); routines and static helpers
  // use it.
  static World* Current();
  void MakeCurrent();

  // ---- nodes ------------------------------------------------------------------------------
  Node* CreateNode(std::string name, Node* parent = nullptr);
  // A node outside the scene (inactive in the hierarchy); loaders build trees there before
  // attaching them, so nothing wakes until the tree is complete.
  Node* CreateStagedNode(std::string name);
  void Destroy(Node* node);
  void Destroy(Component* component);
  // Deletes at once, with destroy hooks; for teardown and tools.
  void DestroyImmediate(Node* node);
  // Deletes a staged tree that never woke, without hooks (a prefab that failed to load).
  void DiscardStaged(Node* node);
  std::vector<Node*> TopLevelNodes() const;
  // A node by path from the top level ("Canvas/Panel").
  Node* Find(std::string_view path) const;
  // Destroys every top-level node not marked dontDestroyOnLoad (at once).
  void ClearScene();

  // ---- frames and time --------------------------------------------------------------------
  // Runs one frame of dt seconds (scaled by timeScale for game time).
  void Step(double dt);
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDelta_; }
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  double unscaledTime() const { return unscaledTime_; }
  // Real time since start; in headless runs this is the sum of frame times.
  double realtime() const;
  void SetRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }
  int64_t frameCount() const { return frameCount_; }
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;

  // ---- services ---------------------------------------------------------------------------
  Tweens& tweens() { return *tweens_; }
  Prefs& prefs() { return *prefs_; }
  Resources& resources() { return *resources_; }
  std::mt19937& random() { return random_; }
  void Seed(uint32_t seed) { random_.seed(seed); }
  // Systems are called in the order added; the world does not own them. Adding one twice keeps
  // its first place.
  void AddSystem(WorldSystem* system);
  void RemoveSystem(WorldSystem* system);
  // The system of that kind most recently added, nullptr when the world has none.
  template <class T>
  T* system() const {
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it)
      if (auto* s = dynamic_cast<T*>(*it)) return s;
    return nullptr;
  }
  // Called when the app should end (a game's quit button); the loop reads quitRequested().
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- seams between engine systems ------------------------------------------------------------
  // Set by the drawing system: grows with drawing order, so a node drawn later ranks higher.
  std::function<double(const Node*)> drawOrderOf;
  // Set by the physics system: the node of the topmost collider under a world point that should
  // receive pointer events, or nullptr.
  std::function<Node*(Vec2 worldPoint)> pointerRaycast;

  // ---- used by Node and Component -------------------------------------------------------------
  void OnComponentAdded(Component* c);
  void OnComponentEnabledChanged(Component* c);
  void SetComponentLive(Component* c, bool live);
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutines(Component* owner);
  void StopRoutine(const RoutineHandle& handle);
  Node* hiddenRoot() const { return root_.get(); }

 private:
  // The state handles watch, its owner and its place in the list.
  struct RoutineEntry : RoutineState {
    const Component* ownerKey = nullptr;
    size_t index = 0;
  };

  void RunStarts();
  void RunFixedSteps(float dt);
  void RunUpdates();
  void RunLateUpdates();
  void RunRoutines();
  void Resume(size_t index, Routine::Handle top);
  void RunPart(size_t index, Routine::Handle top, Routine::Handle leaf);
  void Settle(size_t index);
  void StopEntry(RoutineEntry& entry);
  bool Ready(const RoutineWait& wait) const;
  void ProcessDestroys();
  void DestroyNodeNow(Node* node, bool runHooks);
  void DestroyComponentNow(Component* c);
  void CompactLive();

  std::unique_ptr<Node> root_;
  std::unique_ptr<Node> staging_;
  std::vector<Component*> live_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<std::shared_ptr<RoutineEntry>> routines_;
  // Alongside routines_, the outermost coroutine of each routine still to run, empty once it
  // ended or was stopped: the routine phase reads this list and the coroutines, nothing else.
  std::vector<Routine::Handle> routineTops_;
  std::vector<Ref<Node>> destroyNodes_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<WorldSystem*> systems_;
  std::unique_ptr<Tweens> tweens_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Resources> resources_;
  std::mt19937 random_{12345};
  std::function<double()> realClock_;

  float deltaTime_ = 0;
  float unscaledDelta_ = 0;
  double time_ = 0;
  double fixedTime_ = 0;
  double unscaledTime_ = 0;
  double fixedAccumulator_ = 0;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  bool liveDirty_ = false;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
};

}  // namespace eng
