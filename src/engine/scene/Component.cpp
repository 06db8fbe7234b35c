#include "engine/scene/Component.h"

#include <typeindex>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace eng {

// Every way the World deletes a component stops its routines first; this catches any other, so
// no routine ever resumes into a deleted owner.
Component::~Component() {
  if (ownsRoutines_ && node_) node_->world().StopRoutines(this);
}

World& Component::world() const {
  return node_->world();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (node_) world().OnComponentEnabledChanged(this);
}

const ComponentType* Component::type() const {
  return ComponentRegistry::Global().Find(std::type_index(typeid(*this)));
}

std::string Component::typeName() const {
  const ComponentType* t = type();
  return t ? t->name : typeid(*this).name();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!node_ || !node_->activeInHierarchy()) {
    LogWarning("StartRoutine refused: '", node_ ? node_->Path() : std::string("?"),
               "' is inactive");
    return {};
  }
  return world().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (node_) world().StopRoutine(handle);
}

void Component::StopAllRoutines() {
  if (node_) world().StopRoutines(this);
}

bool Component::OnMessage(std::string_view, const std::any&) {
  return false;
}

}  // namespace eng
