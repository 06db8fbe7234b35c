/*
 * Keeps a tree of nodes in which each node owns its children and components. Activation changes
 * enter through SetActive or SetParent and flow down through RefreshActivation, which wakes
 * components and has the World switch them live or not. Transform setters store parent-relative
 * values and mark the subtree dirty, and localToWorld rebuilds matrices on demand, going up the
 * parent chain. Messages reach components through Deliver, which the upward and downward walks
 * repeat node by node. Hooks and handlers may change the tree in the middle of a walk, so those
 * loops go by index and check state again after a call.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
// One counter serves all nodes, so a later change anywhere gets a larger number than earlier ones.
// Nodes start at version 1, so the first change takes 2.
std::atomic<uint64_t> gTransformVersion{1};
}

Node::Node(World* world, std::string name) : world_(world), name_(std::move(name)) {}

Node::~Node() {
  // Children first, then components in reverse order, so handles to them expire inside out.
  children_.clear();
  // Popping one at a time fixes the last-to-first order, which clearing the vector would not
  // promise.
  while (!components_.empty())
    components_.pop_back();
}

// ---- activation -----------------------------------------------------------------------------

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Without a parent there is no inherited state to combine with, so only the flag changes.
  if (parent_) RefreshActivation(parent_->activeInHierarchy_);
}

// Stops at once when the effective state is unchanged, which also spares the whole subtree: a
// child that is switched off itself stays inactive whatever its parent does.
void Node::RefreshActivation(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: a hook may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now) {
      // Awake runs once per component, on first activation, even if the component is disabled;
      // only going live depends on enabled_.
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      // Awake may have deactivated this node or already made the component live, so all three
      // conditions are read afresh here.
      if (activeInHierarchy_ && c->enabled_ && !c->live_) world_->SetComponentLive(c, true);
    } else {
      if (c->live_) world_->SetComponentLive(c, false);
      // Routines stop on deactivation even for a component that was not live.
      world_->StopRoutines(c);
    }
    // The nested call that changed the state has already walked the components and children with
    // the newer value, so going on here would apply a stale one.
    if (activeInHierarchy_ != now) return;  // a hook changed activation again
  }
  for (size_t i = 0; i < children_.size(); ++i)
    children_[i]->RefreshActivation(activeInHierarchy_);
}

// ---- hierarchy ------------------------------------------------------------------------------

Node* Node::parent() const {
  // The world's hidden roots are the only nodes without a parent; they are not part of the scene.
  return parent_ && parent_->parent_ ? parent_ : nullptr;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
  if (!newParent) newParent = world_->hiddenRoot();
  if (newParent == parent_) return;
  // IsChildOf counts the node itself, so this also rejects making a node its own parent.
  if (newParent->IsChildOf(this)) {
    LogError("SetParent: '", name_, "' cannot become a child of its own descendant");
    return;
  }
  // The world pose has to be read before the move, while the old parent chain still defines it.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  std::unique_ptr<Node> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    self = std::move(*it);
    sib.erase(it);
  } else {
    // A node without a parent sits in no children_ list, so ownership is taken from the raw
    // pointer; nothing else may own it at this point.
    self.reset(this);
  }
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    Vec3 ps = newParent->lossyScale();
    // Where the parent's scale on an axis is almost zero, the world scale is kept as the local one
    // instead of dividing. Otherwise a world scale of 4 under a parent scale of 2 gives a local 2.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    localScale_ = {safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)};
  }
  // Needed even when the local values were kept, since a new parent changes the world matrix.
  MarkTransformDirty();
  // Comes last so that hooks see the node in its final place with its final transform.
  RefreshActivation(newParent->activeInHierarchy_);
}

Node* Node::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

std::vector<Node*> Node::children() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (auto& c : children_)
    out.push_back(c.get());
  return out;
}

int Node::siblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  int from = siblingIndex();
  // The list holds at least this node, so the upper bound is never below zero.
  index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
  if (from == index) return;
  auto self = std::move(sib[from]);
  sib.erase(sib.begin() + from);
  // index is the final position, counted after the removal: moving A to 2 in A, B, C, D first
  // leaves B, C, D and then gives B, C, A, D.
  sib.insert(sib.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() {
  SetSiblingIndex(parent_ ? parent_->childCount() - 1 : 0);
}
void Node::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

Node* Node::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Takes one segment per pass: "Panel/RawImage" looks up "Panel", then "RawImage" below it. Empty
// segments are skipped, so "A//B" equals "A/B". With duplicate names only the first match is
// followed, without backtracking.
Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty() && n) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) n = n->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(n);
}

// Collects names from this node upwards and joins them in reverse. If ancestor is not above this
// node, the walk runs on towards the top as if none were given.
std::string Node::PathFrom(const Node* ancestor) const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n && n != ancestor && n != world_->hiddenRoot(); n = n->parent_)
    chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

std::string Node::Path() const {
  return PathFrom(nullptr);
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent())
    n = n->parent();
  return n;
}

// ---- transform ------------------------------------------------------------------------------

void Node::MarkTransformDirty() {
  version_ = ++gTransformVersion;
  // A clean node never has a dirty ancestor (reading it cleans the chain), so a dirty node's
  // subtree is already dirty.
  if (worldDirty_) return;
  // Set before the children are visited; they in turn stop at any subtree that is already dirty.
  worldDirty_ = true;
  for (auto& c : children_)
    c->MarkTransformDirty();
}

uint64_t Node::transformVersion() const {
  return version_;
}
uint64_t Node::latestTransformVersion() {
  return gTransformVersion;
}

void Node::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkTransformDirty();
}

void Node::SetLocalEulerAngles(Vec3 deg) {
  // The given angles are kept as they are, so 370 degrees reads back as 370 rather than as an
  // equivalent angle derived from the quaternion.
  localEuler_ = deg;
  localRotation_ = Quat::FromEuler(deg);
  MarkTransformDirty();
}

void Node::SetLocalRotation(const Quat& q) {
  localRotation_ = q;
  localEuler_ = q.ToEuler();
  MarkTransformDirty();
}

void Node::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkTransformDirty();
}

const Mat4& Node::localToWorld() const {
  if (worldDirty_) {
    Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
    // The recursive call cleans every dirty ancestor first, which upholds the rule
    // MarkTransformDirty relies on.
    world_matrix_ = parent_ ? parent_->localToWorld() * local : local;
    worldDirty_ = false;
  }
  return world_matrix_;
}

Vec3 Node::position() const {
  return localToWorld().Translation();
}

void Node::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Node::rotation() const {
  Quat q = localRotation_;
  // Each ancestor multiplies from the left, so the outermost rotation is applied last. SetRotation
  // undoes this product with the parent's inverse.
  for (const Node* n = parent_; n; n = n->parent_)
    q = n->localRotation_ * q;
  return q;
}

void Node::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

// Multiplies scales axis by axis and ignores rotations, so skew from a rotated child under an
// unevenly scaled parent does not show up.
Vec3 Node::lossyScale() const {
  Vec3 s = localScale_;
  for (const Node* n = parent_; n; n = n->parent_)
    s = Vec3::Scale(s, n->localScale_);
  return s;
}

// ---- components -----------------------------------------------------------------------------

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->node_ = this;
  components_.push_back(std::move(component));
  world_->OnComponentAdded(c);
  return c;
}

Component* Node::AddComponent(std::string_view typeName) {
  const ComponentType* t = ComponentRegistry::Global().Find(typeName);
  if (!t || !t->create) {
    LogError("AddComponent: unknown component type '", typeName, "'");
    return nullptr;
  }
  return AddComponent(t->create());
}

Component* Node::GetComponent(std::string_view typeName) const {
  const ComponentType* t = ComponentRegistry::Global().Find(typeName);
  if (!t) return nullptr;
  // isA also accepts derived types, so a base type's name returns the first component, in order,
  // that derives from it.
  for (auto& c : components_)
    if (t->isA(c.get())) return c.get();
  return nullptr;
}

int Node::ComponentIndex(const Component* c) const {
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i].get() == c) return static_cast<int>(i);
  return -1;
}

// ---- messages -------------------------------------------------------------------------------

bool Node::Deliver(std::string_view message, const std::any& arg) {
  if (!activeInHierarchy_) return false;
  bool answered = false;
  Ref<Node> self(this);
  // A handler may delete this node (check the handle before touching members) or deactivate it
  // (the rest of its components no longer take messages).
  for (size_t i = 0; self && activeInHierarchy_ && i < components_.size(); ++i) {
    Ref<Component> c(components_[i].get());
    if (const ComponentType* t = c->type()) {
      if (const MethodInfo* m = t->FindMethod(message)) {
        m->call(*c, arg);
        answered = true;
        // A registered method takes precedence: OnMessage is not called for a component that has
        // one by this name.
        continue;
      }
    }
    if (c && c->OnMessage(message, arg)) answered = true;
  }
  return answered;
}

// Handlers may delete nodes at once, so each walk holds handles and re-checks them.
bool Node::SendMessage(std::string_view message, const std::any& arg, bool required) {
  Ref<Node> self(this);
  bool answered = Deliver(message, arg);
  if (!answered && required)
    LogError("SendMessage '", message, "' has no receiver on '", self ? Path() : name_, "'");
  return answered;
}

bool Node::SendMessageUpwards(std::string_view message, const std::any& arg, bool required) {
  // Taken before delivery, since a handler may delete this node and the log line still needs its
  // path.
  std::string from = required ? Path() : std::string();
  bool answered = false;
  for (Ref<Node> n(this); n;) {
    Ref<Node> parentBefore(n->parent());
    answered |= n->Deliver(message, arg);
    // A surviving node is asked for its current parent, which a handler may have changed; for a
    // deleted one the walk goes on from the parent noted beforehand.
    n = n ? Ref<Node>(n->parent()) : parentBefore;
  }
  if (!answered && required)
    LogError("SendMessageUpwards '", message, "' has no receiver from '", from, "'");
  return answered;
}

bool Node::BroadcastMessage(std::string_view message, const std::any& arg, bool required) {
  Ref<Node> self(this);
  std::string from = required ? Path() : std::string();
  bool answered = Deliver(message, arg);
  // Children are called with required off, so a missing receiver is logged once, by the outermost
  // call, and not for each node.
  for (size_t i = 0; self && activeInHierarchy_ && i < children_.size(); ++i)
    answered |= children_[i]->BroadcastMessage(message, arg, false);
  if (!answered && required)
    LogError("BroadcastMessage '", message, "' has no receiver under '", from, "'");
  return answered;
}

}  // namespace eng
