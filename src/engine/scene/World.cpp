/*
 * Runs one world: a tree of nodes under a root, the components on them, their routines, and the
 * frame that drives them all. Step sets the clocks and then calls the phases in a fixed order, on
 * which starts, tweens and destruction depend. Hooks may create, disable or destroy things at
 * nearly any point, so the code queues work, leaves null holes in its lists and re-checks weak
 * references instead of erasing while a loop runs. Components take part in the update loops
 * through live_, and routines through routines_ and routineTops_, two lists that share one index;
 * the holes are closed at set points of the frame.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Tween.h"

namespace eng {

namespace {
World* gCurrent = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // frame times summed in floating point
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World::World()
    : root_(new Node(this, "<root>")),
      staging_(new Node(this, "<staging>")),
      tweens_(std::make_unique<Tweens>()),
      prefs_(std::make_unique<Prefs>()),
      resources_(std::make_unique<Resources>()) {
  // CreateNode hands a parent's activeInHierarchy_ down to the new node, so the root has to be
  // active before the first node is made.
  root_->activeInHierarchy_ = true;
  staging_->activeSelf_ = false;
  MakeCurrent();
}

// tearingDown_ turns Destroy into a no-op, so hooks run from here can't queue work that no frame
// would process. The world makes itself current for those hooks and afterwards restores the
// previous one, or null if that was itself.
World::~World() {
  tearingDown_ = true;
  World* previous = gCurrent;
  gCurrent = this;
  for (Node* n : TopLevelNodes())
    DestroyNodeNow(n, true);
  // Staged nodes go without hooks. Child 0 is taken each time because DestroyNodeNow erases it
  // from the list.
  while (staging_->childCount() > 0)
    DestroyNodeNow(staging_->child(0), false);
  routines_.clear();
  routineTops_.clear();
  tweens_->KillAll();
  gCurrent = previous == this ? nullptr : previous;
}

World* World::Current() {
  return gCurrent;
}
void World::MakeCurrent() {
  gCurrent = this;
}

// ---- nodes ----------------------------------------------------------------------------------

Node* World::CreateNode(std::string name, Node* parent) {
  Node* p = parent ? parent : root_.get();
  auto node = std::unique_ptr<Node>(new Node(this, std::move(name)));
  Node* raw = node.get();
  raw->parent_ = p;
  p->children_.push_back(std::move(node));
  // Activation comes after the node is linked, so whatever it sets off finds the node in its place
  // in the tree.
  raw->RefreshActivation(p->activeInHierarchy_);
  return raw;
}

Node* World::CreateStagedNode(std::string name) {
  return CreateNode(std::move(name), staging_.get());
}

std::vector<Node*> World::TopLevelNodes() const {
  return root_->children();
}

Node* World::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  return root_->Find(path);
}

// Deletion waits for ProcessDestroys, but the whole subtree is marked at once, which keeps
// OnComponentAdded from making a marked component live. Queuing a node twice is harmless: the
// second reference is empty by the time it is reached.
void World::Destroy(Node* node) {
  if (!node || node == root_.get() || node == staging_.get()) return;
  if (tearingDown_) return;
  destroyNodes_.emplace_back(node);
  std::vector<Node*> stack{node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    n->destroying_ = true;
    for (auto& c : n->components_)
      c->destroying_ = true;
    for (auto& ch : n->children_)
      stack.push_back(ch.get());
  }
}

void World::Destroy(Component* component) {
  if (!component || tearingDown_) return;
  component->destroying_ = true;
  destroyComponents_.emplace_back(component);
}

void World::DestroyImmediate(Node* node) {
  if (node && node != root_.get() && node != staging_.get()) DestroyNodeNow(node, true);
}

void World::DiscardStaged(Node* node) {
  if (node && node != staging_.get() && node->IsChildOf(staging_.get()))
    DestroyNodeNow(node, false);
}

// Walks a copy of the child list, since each removal changes the real one. The flag counts on
// top-level nodes alone: a flagged node deeper down goes with its unflagged ancestor.
void World::ClearScene() {
  for (Node* n : TopLevelNodes())
    if (!n->dontDestroyOnLoad) DestroyNodeNow(n, true);
}

// Deactivates first, then shuts down the components, then unlinks and frees the node. The node
// must have a parent. runHooks governs the deactivation and OnDestroy; a component that is still
// live gets OnDisable either way.
void World::DestroyNodeNow(Node* node, bool runHooks) {
  Ref<Node> ref(node);
  if (runHooks && node->activeInHierarchy_) node->RefreshActivation(false);
  if (!ref) return;
  // Destroy hooks children first.
  std::vector<Node*> order;
  // Each pair is a node and its next child to visit. For A with children B and C, and D under B,
  // the order becomes D, B, C, A.
  std::vector<std::pair<Node*, size_t>> stack{{node, 0}};
  while (!stack.empty()) {
    auto& [n, i] = stack.back();
    if (i < n->children_.size()) {
      // The index advances before the push, because push_back may move the pair that n and i refer
      // to.
      Node* ch = n->children_[i++].get();
      stack.push_back({ch, 0});
    } else {
      order.push_back(n);
      stack.pop_back();
    }
  }
  // Weak references, gathered before the first hook runs, let the loop skip a component that an
  // earlier hook deleted.
  std::vector<Ref<Component>> all;
  for (Node* n : order)
    for (auto& c : n->components_)
      all.emplace_back(c.get());
  for (auto& c : all) {
    if (!c) continue;
    StopRoutines(c.get());
    if (c->live_) SetComponentLive(c.get(), false);
    if (runHooks && c->awoken_) {
      // Cleared before the call, so a nested destroy of the same component doesn't raise OnDestroy
      // twice. A component that never awoke gets no OnDestroy.
      c->awoken_ = false;
      c->OnDestroy();
    }
  }
  if (!ref) return;
  Node* parent = node->parent_;
  auto& sib = parent->children_;
  auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == node; });
  if (it != sib.end()) {
    // Ownership leaves the list before the node dies, so its destructor runs with the sibling list
    // already consistent.
    auto owned = std::move(*it);
    sib.erase(it);
    owned.reset();
  }
}

void World::DestroyComponentNow(Component* c) {
  Ref<Component> ref(c);
  if (c->live_) SetComponentLive(c, false);
  StopRoutines(c);
  if (ref && c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  if (!ref) return;
  auto& list = c->node_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
  if (it != list.end()) {
    auto owned = std::move(*it);
    list.erase(it);
  }
}

// Both queues are moved out before use, so hooks append to fresh ones that the next pass picks up.
// The limit of 16 passes stops hooks that keep destroying from hanging the frame; what is left
// stays queued for the next call.
void World::ProcessDestroys() {
  // Destroy hooks may destroy more; they take effect in the same pass.
  for (int pass = 0; pass < 16 && (!destroyNodes_.empty() || !destroyComponents_.empty()); ++pass) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& c : comps)
      if (c) DestroyComponentNow(c.get());
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    for (auto& n : nodes)
      if (n) DestroyNodeNow(n.get(), true);
  }
}

// ---- components -----------------------------------------------------------------------------

void World::OnComponentAdded(Component* c) {
  Node* n = c->node_;
  if (!n->activeInHierarchy_) return;
  if (!c->awoken_) {
    // Set before the call so that re-entry can't awaken the component twice. Awake runs even for a
    // disabled component, as long as its node is active.
    c->awoken_ = true;
    c->Awake();
  }
  // Everything is tested again because Awake may have deactivated the node, disabled or destroyed
  // the component, or already made it live.
  if (n->activeInHierarchy_ && c->enabled_ && !c->live_ && !c->destroying_)
    SetComponentLive(c, true);
}

void World::OnComponentEnabledChanged(Component* c) {
  if (!c->node_->activeInHierarchy_) return;
  if (c->enabled_ && !c->live_) SetComponentLive(c, true);
  if (!c->enabled_ && c->live_) SetComponentLive(c, false);
}

// Going live appends to live_ and going off leaves a null there, so loops that walk it by index
// are not shifted. The flag changes before the hook, which makes a repeated call from inside the
// hook return at once. OnEnable runs here, while Start waits for RunStarts.
void World::SetComponentLive(Component* c, bool live) {
  if (live == c->live_) return;
  c->live_ = live;
  if (live) {
    c->liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(c);
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      pendingStart_.emplace_back(c);
    }
    c->OnEnable();
  } else {
    if (c->liveIndex_ >= 0) live_[c->liveIndex_] = nullptr;
    c->liveIndex_ = -1;
    liveDirty_ = true;
    c->OnDisable();
  }
}

// Closes the holes and keeps the order: [A, null, C] becomes [A, C] and C's index drops from 2 to
// 1. It must not run inside a loop over live_, which would then skip components.
void World::CompactLive() {
  if (!liveDirty_) return;
  size_t out = 0;
  for (Component* c : live_) {
    if (!c) continue;
    c->liveIndex_ = static_cast<int>(out);
    live_[out++] = c;
  }
  live_.resize(out);
  liveDirty_ = false;
}

// ---- frame ----------------------------------------------------------------------------------

double World::realtime() const {
  return realClock_ ? realClock_() : unscaledTime_;
}

// Systems register themselves and App::Own registers what it owns; one system runs once a frame.
void World::AddSystem(WorldSystem* system) {
  if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end())
    systems_.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// dt is unscaled seconds. The frame count rises first, so waits issued last frame can end in this
// one. Systems are called from a copy of the list, so one added during a phase is first called in
// the next phase.
void World::Step(double dt) {
  MakeCurrent();
  ++frameCount_;
  unscaledDelta_ = static_cast<float>(dt);
  deltaTime_ = static_cast<float>(dt * timeScale);
  time_ += dt * timeScale;
  unscaledTime_ += dt;
  tweens_->BeginFrame();

  RunStarts();
  for (auto* s : std::vector(systems_))
    s->OnInput();
  RunFixedSteps(deltaTime_);
  // Components that went live during input or the fixed steps get their Start before their first
  // Update.
  RunStarts();
  RunUpdates();
  RunRoutines();
  tweens_->Update(deltaTime_, unscaledDelta_);
  RunLateUpdates();
  for (auto* s : std::vector(systems_))
    s->OnPostUpdate();
  for (auto* s : std::vector(systems_))
    s->OnRender();
  ProcessDestroys();
  for (auto* s : std::vector(systems_))
    s->OnEndOfFrame();
  CompactLive();
}

// Loops until the queue stays empty, so a component made live by another's Start also starts in
// this call.
void World::RunStarts() {
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (c->started_ || !c->live_) continue;  // re-queued when it next becomes live
      c->started_ = true;
      c->Start();
    }
  }
}

// Time short of a full step carries over: with a step of 0.02, a dt of 0.05 runs two steps and
// keeps 0.01.
void World::RunFixedSteps(float dt) {
  fixedAccumulator_ += dt;
  int steps = 0;
  while (fixedAccumulator_ + kTimeEpsilon >= fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= fixedDeltaTime;
    ++steps;
    inFixedStep_ = true;
    fixedTime_ += fixedDeltaTime;
    // The count is taken once, so a component that goes live during the pass waits for the next
    // one. Indexing also survives live_ growing, which iterators would not.
    size_t n = live_.size();
    for (size_t i = 0; i < n; ++i)
      if (Component* c = live_[i]; c && c->started_) c->FixedUpdate();
    for (auto* s : std::vector(systems_))
      s->OnFixedStep(fixedDeltaTime);
    inFixedStep_ = false;
  }
  // After a long frame the backlog is dropped rather than chased: with a step of 0.02 and a dt of
  // 0.5, eight steps leave 0.34, which is cut to 0.02.
  if (steps == kMaxFixedStepsPerFrame)
    fixedAccumulator_ = std::min<double>(fixedAccumulator_, fixedDeltaTime);
}

void World::RunUpdates() {
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]; c && c->started_) c->Update();
}

void World::RunLateUpdates() {
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]; c && c->started_) c->LateUpdate();
}

// ---- routines -------------------------------------------------------------------------------

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid() || !owner) return {};
  auto entry = std::make_shared<RoutineEntry>();
  entry->ownerKey = owner;
  entry->index = routines_.size();
  entry->routine = std::move(routine);
  Routine::Handle top = entry->routine.handle();
  top.promise().world = this;
  top.promise().frameClock = &frameCount_;
  owner->ownsRoutines_ = true;
  routines_.push_back(entry);
  routineTops_.push_back(top);
  // The local shared_ptr keeps the entry whatever the first part of the routine does.
  RunPart(entry->index, top, top);
  return RoutineHandle{std::weak_ptr<RoutineState>(entry)};
}

bool World::Ready(const RoutineWait& wait) const {
  // A wait lasts at least until the next frame, even if its time is already up. Without this, a
  // routine could be resumed again in the frame that issued the wait.
  if (frameCount_ <= wait.issuedFrame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::Frame:
      return true;
    case RoutineWait::Kind::GameTime:
      return time_ + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::RealTime:
      return realtime() + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::Predicate:
      return !wait.predicate || !*wait.predicate || (*wait.predicate)();
  }
  return true;
}

// Resumes the innermost routine of top if its wait is over. Entries only leave the lists at the
// end of RunRoutines, so index stays valid whatever the routine starts or stops.
void World::Resume(size_t index, Routine::Handle top) {
  Routine::Handle leaf = top;
  while (leaf.promise().child)
    leaf = leaf.promise().child;
  if (Ready(leaf.promise().wait)) RunPart(index, top, leaf);
}

// Runs the routine up to its next wait or its end with its outermost coroutine marked running, so
// a stop in the meantime leaves the coroutine alone until it has suspended.
void World::RunPart(size_t index, Routine::Handle top, Routine::Handle leaf) {
  top.promise().running = true;
  leaf.resume();
  top.promise().running = false;
  // An empty slot means StopEntry was called while the routine ran. It spares a running coroutine,
  // so top can still be read here.
  if (top.promise().done || !routineTops_[index]) Settle(index);
}

// A routine that ended, or was stopped while it ran, gives up its coroutine.
void World::Settle(size_t index) {
  RoutineEntry& e = *routines_[index];
  if (e.routine.valid() && e.routine.done()) e.finished = true;
  routineTops_[index] = {};
  e.routine = Routine{};
}

void World::RunRoutines() {
  // Counting the ended ones spares a second pass in the common frame where none ended.
  size_t ended = 0;
  // The size is read anew each round, so routines started during the pass are visited too; Ready
  // holds them back if their wait was issued this frame.
  for (size_t i = 0; i < routineTops_.size(); ++i) {
    Routine::Handle top = routineTops_[i];
    if (top) Resume(i, top);
    if (!routineTops_[i]) ++ended;
  }
  if (ended == 0) return;
  size_t out = 0;
  for (size_t i = 0; i < routines_.size(); ++i) {
    Routine::Handle top = routineTops_[i];
    // A routine whose frame is still on the stack (this phase ran inside it) stays listed.
    bool gone = !top && !(routines_[i]->routine.valid() &&
                          routines_[i]->routine.handle().promise().running);
    if (gone) continue;
    // Entries move down in both lists together, and index must follow because Settle and StopEntry
    // use it to find the slot.
    routines_[i]->index = out;
    routines_[out] = std::move(routines_[i]);
    routineTops_[out] = top;
    ++out;
  }
  routines_.resize(out);
  routineTops_.resize(out);
}

// Stopping takes effect at once: the routine is not resumed again. One that is running right
// now (it stopped itself, or something it called did) keeps its coroutine until it suspends.
void World::StopEntry(RoutineEntry& e) {
  if (e.finished || e.stopRequested) return;
  e.stopRequested = true;
  routineTops_[e.index] = {};
  if (!e.routine.valid() || !e.routine.handle().promise().running) e.routine = Routine{};
}

// Entries are emptied but stay listed, so this may be called from inside a routine without
// shifting the indices RunRoutines is using.
void World::StopRoutines(Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i]->ownerKey == owner) StopEntry(*routines_[i]);
  if (owner) owner->ownsRoutines_ = false;
}

void World::StopRoutine(const RoutineHandle& handle) {
  auto s = handle.state().lock();
  if (!s) return;
  auto* e = static_cast<RoutineEntry*>(s.get());
  // An entry that has left the lists keeps its old index, which may now belong to another routine,
  // so the slot must still hold this very entry.
  if (e->index < routines_.size() && routines_[e->index] == s) StopEntry(*e);
}

}  // namespace eng
