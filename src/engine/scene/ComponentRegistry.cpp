/*
 * Holds the table of component types and answers lookups by name or C++ type. Field and method
 * searches start at a type and follow its base links through the global registry, so a base has to
 * be registered for its entries to be found. The second half converts message arguments held in
 * std::any to the parameter types that registered methods take.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/base/Log.h"

namespace eng {

// A function-local static is built on first use, so registrations running during static
// initialisation of other source files find it ready.
ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

// byName_ owns the entry and byType_ borrows it. The entry lives on the heap, so later insertions
// leave its address and the returned reference unchanged.
ComponentType& ComponentRegistry::Add(std::string name, std::type_index type) {
  auto t = std::make_unique<ComponentType>();
  t->name = name;
  t->type = type;
  ComponentType* raw = t.get();
  byName_[std::move(name)] = std::move(t);
  byType_[type] = raw;
  return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [name, t] : byName_)
    out.push_back(name);
  return out;
}

const ComponentType* ComponentType::base() const {
  // void stands for no declared base. A declared but unregistered base also yields nullptr and
  // ends the walk.
  if (baseType == std::type_index(typeid(void))) return nullptr;
  return ComponentRegistry::Global().Find(baseType);
}

// The nearest type wins, so a derived field hides a base field of the same name.
const FieldInfo* ComponentType::FindField(std::string_view n) const {
  for (const ComponentType* t = this; t; t = t->base())
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view n) const {
  for (const ComponentType* t = this; t; t = t->base())
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

std::vector<const FieldInfo*> ComponentType::AllFields() const {
  // Collected from derived to base, then read backwards: for C over B over A the output is A's
  // fields, B's, then C's.
  std::vector<const ComponentType*> chain;
  for (const ComponentType* t = this; t; t = t->base())
    chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (auto& f : (*it)->fields)
      out.push_back(&f);
  return out;
}

namespace {

// Out-of-range values (a huge number in a data file) saturate instead of converting with
// undefined behaviour; not-a-number reads as zero.
template <class N>
N Saturate(double d) {
  // Tested first because every comparison with not-a-number is false and would fall through to the
  // cast. For int, 3e9 gives 2147483647 and 2.9 gives 2.
  if (std::isnan(d)) return 0;
  using L = std::numeric_limits<N>;
  if (d <= static_cast<double>(L::lowest())) return L::lowest();
  if (d >= static_cast<double>(L::max())) return L::max();
  return static_cast<N>(d);
}

// any_cast needs the exact stored type, so a long matches nothing. On false, out is untouched and
// the callers' zero stands. A string always counts as converted: "12abc" gives 12 and "abc" gives
// 0.
template <class N>
bool NumberFrom(const std::any& a, N& out) {
  if (auto* v = std::any_cast<int>(&a)) return out = static_cast<N>(*v), true;
  if (auto* v = std::any_cast<float>(&a)) return out = Saturate<N>(*v), true;
  if (auto* v = std::any_cast<double>(&a)) return out = Saturate<N>(*v), true;
  if (auto* v = std::any_cast<bool>(&a)) return out = static_cast<N>(*v), true;
  if (auto* v = std::any_cast<Json>(&a); v && v->is_number())
    return out = Saturate<N>(v->get<double>()), true;
  if (auto* v = std::any_cast<std::string>(&a))
    return out = Saturate<N>(std::atof(v->c_str())), true;
  return false;
}

}  // namespace

template <>
int MessageArg<int>(const std::any& a) {
  int v = 0;
  NumberFrom(a, v);
  return v;
}
template <>
float MessageArg<float>(const std::any& a) {
  float v = 0;
  NumberFrom(a, v);
  return v;
}
template <>
bool MessageArg<bool>(const std::any& a) {
  // Handled here because NumberFrom accepts JSON numbers but not JSON true or false.
  if (auto* v = std::any_cast<Json>(&a); v && v->is_boolean()) return v->get<bool>();
  int v = 0;
  NumberFrom(a, v);
  return v != 0;
}
// Numbers are not formatted as text; they give an empty string, as does an empty argument.
template <>
std::string MessageArg<std::string>(const std::any& a) {
  if (auto* v = std::any_cast<std::string>(&a)) return *v;
  if (auto* v = std::any_cast<const char*>(&a)) return *v;
  if (auto* v = std::any_cast<Json>(&a); v && v->is_string()) return v->get<std::string>();
  return {};
}
template <>
std::any MessageArg<std::any>(const std::any& a) {
  return a;
}

}  // namespace eng
