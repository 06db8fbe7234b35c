// A behaviour attached to a node. The World calls its lifecycle hooks: awake once, enable and
// disable as the node's activation changes, start before its first update, update every frame,
// fixed update every physics step, late update after tweens, destroy at the end of the frame in
// which it was destroyed.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/scene/Routine.h"

namespace eng {

class Node;
class World;
class Collider2D;
struct ComponentType;

class Component : public Object {
 public:
  ~Component() override;

  Node* node() const { return node_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its node active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  bool hasStarted() const { return started_; }

  // The registered type of this component, nullptr for an unregistered class.
  const ComponentType* type() const;
  std::string typeName() const;

  // ---- routines ---------------------------------------------------------------------------
  // Runs the routine at once up to its first wait. Refused (with a warning) on an inactive node.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // ---- messages ---------------------------------------------------------------------------
  // Handles a named message not found in the registered method table; returns whether handled.
  virtual bool OnMessage(std::string_view message, const std::any& arg);

  template <class T>
  T* GetComponent() const;

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  // Contact callbacks, raised by the physics system in the fixed step.
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(Collider2D* /*other*/) {}
  virtual void OnCollisionStay2D(Collider2D* /*other*/) {}
  virtual void OnCollisionExit2D(Collider2D* /*other*/) {}

 private:
  friend class World;
  friend class Node;

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool ownsRoutines_ = false;  // started a routine that may still be listed
  bool live_ = false;          // OnEnable has run and OnDisable has not since
  int liveIndex_ = -1;
};

}  // namespace eng

#include "engine/scene/Node.h"

namespace eng {
template <class T>
T* Component::GetComponent() const {
  return node_->GetComponent<T>();
}
}  // namespace eng
