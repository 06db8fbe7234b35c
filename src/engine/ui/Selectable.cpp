/*
 * Implements clickable controls and the calls that scene data attaches to them. A pointer click
 * passes the button and interactable checks, then runs Button::Click or flips a Toggle, which
 * notifies its saved UICalls and its code listeners. A toggle consults its group before showing
 * its graphic or notifying, so the group can switch others off or refuse the change. Toggle::group
 * is the group wanted, while registered_ is the one that lists it; Register and Unregister keep
 * the latter in step with the group's list.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {

// ---- persistent calls -------------------------------------------------------------------------

void UICall::Invoke(const Json& eventValue) const {
  // A saved arg overrides the event's value; if both are null, the method gets an empty argument.
  // A dead target or an empty method name makes the call do nothing.
  Node* n = target.get();
  if (!n || method.empty()) return;
  const Json& value = arg.is_null() ? eventValue : arg;
  n->SendMessage(method, value.is_null() ? std::any{} : std::any(value), true);
}

bool Codec<UICall>::ReadInto(const Json& j, std::function<UICall*()> slot, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("method") || !j["method"].is_string()) return false;
  // An unknown key rejects the whole object before anything is written, so the slot keeps its old
  // contents.
  for (auto& [key, v] : j.items())
    if (key != "target" && key != "method" && key != "arg") return false;
  if (UICall* c = slot()) {
    c->method = j["method"].get<std::string>();
    c->arg = j.value("arg", Json());
  }
  // A call without a target is accepted, and whatever target the slot had stays.
  if (!j.contains("target")) return true;
  return Codec<Ref<Node>>::ReadInto(
      j["target"],
      [slot]() -> Ref<Node>* {
        // Asks for the slot again instead of holding on to the pointer from above, and passes on
        // null if it is gone.
        UICall* c = slot();
        return c ? &c->target : nullptr;
      },
      ctx);
}

Json Codec<UICall>::Write(const UICall& v, SaveContext& s) {
  Json out{{"target", Codec<Ref<Node>>::Write(v.target, s)}, {"method", v.method}};
  // A null arg is left out, and ReadInto turns the missing key back into null.
  if (!v.arg.is_null()) out["arg"] = v.arg;
  return out;
}

// ---- Selectable -------------------------------------------------------------------------------

bool Selectable::IsInteractable() const {
  // Each of the three can block input: the control's own flag, its enabled state, and the canvas
  // groups around it.
  return interactable && isActiveAndEnabled() && CanvasGroup::StateAt(node()).interactable;
}

// ---- Button -----------------------------------------------------------------------------------

void Button::Click() {
  // Does not check IsInteractable, so a direct call works on a disabled button as well. Both lists
  // are copied before running, since a callback may change them or destroy the button; the handle
  // detects the latter before listeners_ is touched.
  Ref<Component> self(this);
  for (auto& call : std::vector<UICall>(onClick))
    call.Invoke(Json());
  if (!self) return;  // a listener destroyed the button
  auto listeners = listeners_;
  for (auto& fn : listeners)
    fn();
}

void Button::OnPointerClick(const PointerEventData& e) {
  if (e.button != 0 || !IsInteractable()) return;
  Click();
}

// ---- Toggle -----------------------------------------------------------------------------------

void Toggle::Awake() {
  ShowGraphic();
}

void Toggle::OnEnable() {
  if (group) group->Register(this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  // Goes through registered_ because group may have been reassigned since the toggle was
  // registered.
  if (registered_) registered_->Unregister(this);
}

void Toggle::OnDestroy() {
  if (registered_) registered_->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
  // Leaves the old group first, as Register does not remove the toggle from another group's list.
  // An inactive toggle only stores the group and joins it in OnEnable.
  if (registered_ && registered_.get() != g) registered_->Unregister(this);
  group = g;
  if (g && isActiveAndEnabled()) {
    g->Register(this);
    if (isOn) g->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (isOn == on) return;
  // Set before the group is asked, because AnyTogglesOn must see the new state. If A is the only
  // one on and is set off, the group finds none on, so A goes back on without an event. An
  // inactive group or toggle skips this rule.
  isOn = on;
  ToggleGroup* g = group.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    if (isOn) {
      g->NotifyToggleOn(this, notify);  // the others' off events come first
    } else if (!g->allowSwitchOff && !g->AnyTogglesOn()) {
      isOn = true;  // the group keeps its last toggle on; nothing changed
      return;
    }
  }
  ShowGraphic();
  if (notify) Notify();
}

void Toggle::Notify() {
  NotifyValueChanged(*this, onValueChanged, listeners_, isOn);
}

void Toggle::ShowGraphic() {
  if (Graphic* gr = graphic.get()) gr->SetEnabled(isOn);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
  if (e.button != 0 || !IsInteractable()) return;
  SetIsOn(!isOn);
}

// ---- ToggleGroup ------------------------------------------------------------------------------

void ToggleGroup::Register(Toggle* t) {
  if (!t) return;
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(t)) == toggles_.end())
    toggles_.emplace_back(t);
  t->registered_ = this;
}

void ToggleGroup::Unregister(Toggle* t) {
  // Also drops entries whose toggle is gone. registered_ is cleared only if it still points here,
  // so a toggle that has joined another group keeps that link.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
  if (t && t->registered_.get() == this) t->registered_.reset();
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get()) out.push_back(t);
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn) out.push_back(t);
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  for (Toggle* t : toggles()) {
    if (t == toggle || !t->isOn) continue;
    // Writes isOn directly, since going through Set would consult the group again. The graphic
    // changes even when notify is off.
    t->isOn = false;
    t->ShowGraphic();
    if (notify) t->Notify();
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool saved = allowSwitchOff;
  // Lifted for the loop, or the last toggle on would refuse to go off. Callbacks run meanwhile see
  // it as true, and the old value is put back afterwards.
  allowSwitchOff = true;
  for (Toggle* t : toggles())
    t->Set(false, notify);
  allowSwitchOff = saved;
}

void ToggleGroup::Start() {
  EnsureValidState();
}

void ToggleGroup::EnsureValidState() {
  auto all = toggles();
  if (all.empty()) return;
  if (!allowSwitchOff && !AnyTogglesOn()) {
    all.front()->SetIsOn(true);
    return;
  }
  // The first one on in registration order wins: with A, C and D on, C and D go off. With none on
  // and switching off allowed, the loop does nothing.
  auto on = ActiveToggles();
  for (size_t i = 1; i < on.size(); ++i)
    on[i]->SetIsOn(false);
}

// ---- registration -----------------------------------------------------------------------------

ENG_REGISTER(Selectable) {
  t.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic);
}

ENG_REGISTER(Button) {
  t.Base<Selectable>().Field("onClick", &Button::onClick).Method("Click", &Button::Click);
}

// Code listeners and registered_ are not among the fields; group membership is set up again when
// the toggle is enabled.
ENG_REGISTER(Toggle) {
  t.Base<Selectable>()
      .Field("isOn", &Toggle::isOn)
      .Field("group", &Toggle::group)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged);
}

ENG_REGISTER(ToggleGroup) {
  t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

}  // namespace eng
