/*
 * Links puzzle elements by answering an activation with calls on other elements or components.
 * Each ActiveStuff runs the base step first; then the component starts a list after a wait, arms a
 * release check that Update polls, counts, picks a sprite or removes a component. Little state
 * outlives an activation: chiefly the armed flag and the click count. The kinds without method
 * bodies here are just registered.
 */
#include "game/puzzle/FlowComponents.h"

#include <algorithm>
#include <any>

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameLog.h"

namespace bb {

ENG_REGISTER(PZG__Component_DelayStartPZG) {
  t.Base<PZG__Component>()
      .Field("startPZG_Arr", &PZG__Component_DelayStartPZG::startPZG_Arr)
      .Field("delay", &PZG__Component_DelayStartPZG::delay);
}
ENG_REGISTER(PZG__Component_DetectRelease) {
  t.Base<PZG__Component>().Field("isDetectEnabled", &PZG__Component_DetectRelease::isDetectEnabled);
}
ENG_REGISTER(PZG__Component_ClickCount) {
  t.Base<PZG__Component>().Field("targetCount", &PZG__Component_ClickCount::targetCount);
}
ENG_REGISTER(PZG__Component_IndexWithSprite) {
  t.Base<PZG__Component>()
      .Field("sprites", &PZG__Component_IndexWithSprite::sprites)
      .Field("delay", &PZG__Component_IndexWithSprite::delay);
}
ENG_REGISTER(PZG__Component_DestroyComponent) {
  t.Base<PZG__Component>()
      .Field("target", &PZG__Component_DestroyComponent::target)
      .Field("componentName", &PZG__Component_DestroyComponent::componentName);
}
ENG_REGISTER(PZG__Component_AutoStart) {
  t.Base<PZG__Component>().Field("autoActive", &PZG__Component_AutoStart::autoActive);
}
ENG_REGISTER(PZG__Component_DebugKey) {
  t.Base<PZG__Component>();
}
ENG_REGISTER(PZG__Component_DestroyObj) {
  t.Base<PZG__Component>()
      .Field("Tool", &PZG__Component_DestroyObj::Tool)
      .Field("parameters", &PZG__Component_DestroyObj::parameters);
}
ENG_REGISTER(PZG__Component_Template) {
  t.Base<PZG__Component>();
}

void PZG__Component_DelayStartPZG::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (node()->activeInHierarchy()) StartRoutine(Later());
}

eng::Routine PZG__Component_DelayStartPZG::Later() {
  co_await eng::Wait(delay);
  StartEach(startPZG_Arr);
}

void PZG__Component_DetectRelease::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  isDetectEnabled = true;
}

void PZG__Component_DetectRelease::Update() {
  if (!isDetectEnabled) return;
  const eng::Input* input = world().system<eng::Input>();
  if (!input || !input->GetButtonUp()) return;
  // Disarmed before PZG_End, so if ending the element activates this component again, the new
  // arming is not wiped out.
  isDetectEnabled = false;
  if (PZG_Base* element = Element()) element->PZG_End();
}

void PZG__Component_ClickCount::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // Counts first, then compares: with targetCount 10 the tenth activation goes through, and with 0
  // or less the first does.
  if (++curCount < targetCount) return;
  GameLog::Log("到达次数", node());
  if (PZG_Base* element = Element()) element->OnWrong();
}

void PZG__Component_IndexWithSprite::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  PZG_Base* caller = n ? n->GetComponent<PZG_Base>() : nullptr;
  // The pointer form of any_cast gives null when var holds no int, rather than throwing, so other
  // kinds of value are passed over.
  const int* value = caller ? std::any_cast<int>(&caller->var) : nullptr;
  if (!value || sprites.empty()) return;
  GameLog::Log("Index: " + std::to_string(*value), node());
  // With four sprites last is 3, so a value of 7 picks index 3 and -2 picks 0. The empty check
  // above matters: last would be -1, below the clamp's lower bound.
  int last = static_cast<int>(sprites.size()) - 1;
  if (auto* image = GetComponent<eng::UIImage>())
    image->sprite = sprites[std::clamp(*value, 0, last)];
}

void PZG__Component_DestroyComponent::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!target) return;
  const eng::ComponentType* kind = eng::ComponentRegistry::Global().Find(componentName);
  if (!kind) {
    GameLog::LogWarning("no component kind named '" + componentName + "'", node());
    return;
  }
  for (const auto& c : target->components()) {
    // A component already marked for destruction may still be listed; skipping it lets a repeated
    // activation reach the next match.
    if (!c || c->IsDestroying() || !kind->isA(c.get())) continue;
    world().Destroy(c.get());
    auto* element = target->GetComponent<PZG_Base>();
    // No refresh when the removed component is the element itself, or when target is inactive.
    if (element && element != c.get() && target->activeInHierarchy()) element->RefreshComponent();
    return;
  }
}

}  // namespace bb
