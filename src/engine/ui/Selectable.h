// Widgets that take taps: the Selectable base (interactable, and not inside a group that turned
// interaction off), Button (click listeners) and Toggle with ToggleGroup (exclusive choice).
//
// Listeners come from code (AddListener) or from the document as persistent calls: "onClick":
// [{"target": "@Path", "method": "Name", "arg": value}] sends the named message to the target
// node. Persistent calls run before code listeners. A toggle's call without "arg" receives the new
// value.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Json.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Graphic;
class ToggleGroup;

struct UICall {
  Ref<Node> target;
  std::string method;
  Json arg;  // null: the event's own value, if it has one
  void Invoke(const Json& eventValue) const;
};

template <>
struct Codec<UICall> {
  static bool ReadInto(const Json& j, std::function<UICall*()> slot, LoadContext& ctx);
  static bool Read(const Json& j, UICall& v, LoadContext& ctx) {
    UICall* p = &v;
    return ReadInto(
        j, [p] { return p; }, ctx);
  }
  static Json Write(const UICall& v, SaveContext& s);
};

// A value widget's change, told to the document's "onValueChanged" calls with the value, then to
// the listeners code added; a call that destroys the widget ends it there.
template <class T>
void NotifyValueChanged(Component& widget, const std::vector<UICall>& calls,
                        const std::vector<std::function<void(T)>>& listeners, T value) {
  Ref<Component> self(&widget);
  for (auto& call : std::vector<UICall>(calls))
    call.Invoke(Json(value));
  if (!self) return;
  auto copy = listeners;
  for (auto& fn : copy)
    fn(value);
}

class Selectable : public Component {
 public:
  bool interactable = true;
  // The graphic that stands for the widget (a background, an "off" mark). The widget itself never
  // shows or hides it; its owner decides what it shows.
  Ref<Graphic> targetGraphic;
  // Interactable, active and enabled, and every enclosing canvas group lets it interact.
  bool IsInteractable() const;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  std::vector<UICall> onClick;

  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Runs the listeners as a tap would (whether or not the button is interactable).
  void Click();
  void OnPointerClick(const PointerEventData& e) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool isOn = false;
  Ref<ToggleGroup> group;
  Ref<Graphic> graphic;  // shown while on
  std::vector<UICall> onValueChanged;

  void AddListener(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Changes the state; in a group, turning on turns the others off first (their events come
  // before this toggle's), and the last toggle on stays on unless the group allows none.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  void SetGroup(ToggleGroup* g);
  void OnPointerClick(const PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void Notify();
  void ShowGraphic();
  std::vector<std::function<void(bool)>> listeners_;
  Ref<ToggleGroup> registered_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> toggles() const;
  void SetAllTogglesOff(bool notify = true);
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  void Register(Toggle* t);
  void Unregister(Toggle* t);

 protected:
  // Without switch-off, one toggle must be on: the first one when none is, only the first one
  // when several are. Subclasses that start on their own call this first.
  void Start() override;
  void EnsureValidState();

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng
