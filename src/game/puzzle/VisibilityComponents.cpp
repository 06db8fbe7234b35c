/*
 * Switches scene nodes on or off and fades canvas groups in or out when a component's ActiveStuff
 * is called. Apart from the plain show, which acts at once, the components share one path: the
 * base handler runs, then Act is called directly for a delay of zero or less, or Later waits and
 * calls the same Act. A delayed request is dropped when the component's own node is inactive in
 * the hierarchy. Act reads its list only when it runs and skips empty references.
 */
#include "game/puzzle/VisibilityComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"
#include "game/platform/AnalyticsEvents.h"

namespace bb {

ENG_REGISTER(PZG__Component_Show) {
  t.Base<PZG__Component>().Field("hideGameobjs", &PZG__Component_Show::hideGameobjs);
}
ENG_REGISTER(PZG__Component_Hide) {
  t.Base<PZG__Component>()
      .Field("hideGameobjs", &PZG__Component_Hide::hideGameobjs)
      .Field("delay", &PZG__Component_Hide::delay)
      .Field("withParam", &PZG__Component_Hide::withParam);
}
ENG_REGISTER(PZG__Component_ShowUIGroup) {
  t.Base<PZG__Component>()
      .Field("blockRaycast", &PZG__Component_ShowUIGroup::blockRaycast)
      .Field("delay", &PZG__Component_ShowUIGroup::delay)
      .Field("duration", &PZG__Component_ShowUIGroup::duration)
      .Field("gameobjs", &PZG__Component_ShowUIGroup::gameobjs);
}
ENG_REGISTER(PZG__Component_HideUIGroup) {
  t.Base<PZG__Component>()
      .Field("blockRaycast", &PZG__Component_HideUIGroup::blockRaycast)
      .Field("delay", &PZG__Component_HideUIGroup::delay)
      .Field("duration", &PZG__Component_HideUIGroup::duration)
      .Field("gameobjs", &PZG__Component_HideUIGroup::gameobjs);
}

void PZG__Component_Show::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  for (auto& target : hideGameobjs)
    if (target) target->SetActive(true);
}

void PZG__Component_Hide::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // The own node is stored in the list, so later calls find it there.
  if (hideGameobjs.empty()) hideGameobjs.push_back(node());
  // The caller is hidden at once even when a delay is set; only the list waits.
  if (withParam && n) n->SetActive(false);
  if (delay <= 0) return Act();
  if (node()->activeInHierarchy()) StartRoutine(Later());
}

void PZG__Component_Hide::Act() {
  for (auto& target : hideGameobjs)
    if (target) target->SetActive(false);
}

eng::Routine PZG__Component_Hide::Later() {
  co_await eng::Wait(delay);
  Act();
}

void PZG__Component_ShowUIGroup::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (delay <= 0) return Act();
  if (node()->activeInHierarchy()) StartRoutine(Later());
}

void PZG__Component_ShowUIGroup::Act() {
  for (auto& ref : gameobjs) {
    eng::CanvasGroup* g = ref.get();
    if (!g) continue;
    // Alpha is read before the fade below starts to raise it, so a group still at 0.3 from an
    // unfinished fade sends no event.
    if (g->node()->name().find("MenuStory") != std::string::npos && g->alpha == 0)
      AnalyticsEvents::TrackCommonEvent("storyshow");
    g->interactable = true;
    // With blockRaycast false the group keeps the raycast setting it had.
    if (blockRaycast) g->blocksRaycasts = true;
    eng::tw::Fade(g, 1, duration);
  }
}

eng::Routine PZG__Component_ShowUIGroup::Later() {
  co_await eng::Wait(delay);
  Act();
}

void PZG__Component_HideUIGroup::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (gameobjs.empty())
    if (auto* own = GetComponent<eng::CanvasGroup>()) gameobjs.push_back(own);
  if (delay <= 0) return Act();
  if (node()->activeInHierarchy()) StartRoutine(Later());
}

void PZG__Component_HideUIGroup::Act() {
  for (auto& ref : gameobjs) {
    eng::CanvasGroup* g = ref.get();
    if (!g) continue;
    // An earlier fade still running on the group would pull alpha against this one, so it is
    // stopped first.
    eng::tw::Kill(world(), g);
    g->interactable = false;
    if (blockRaycast) g->blocksRaycasts = false;
    eng::tw::Fade(g, 0, duration);
  }
}

eng::Routine PZG__Component_HideUIGroup::Later() {
  co_await eng::Wait(delay);
  Act();
}

}  // namespace bb
