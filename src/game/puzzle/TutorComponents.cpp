/*
 * Both components copy their start list into delayed callbacks, which switch nodes on before
 * StartEach runs. StartTutor begins on activation; TutorClick polls the input each update, against
 * a clock restarted at every enable.
 */
#include "game/puzzle/TutorComponents.h"

#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/common/SaveKeys.h"

namespace bb {

ENG_REGISTER(PZG__Component_StartTutor) {
  t.Base<PZG__Component>()
      .Field("startPZG_Arr", &PZG__Component_StartTutor::startPZG_Arr)
      .Field("delay", &PZG__Component_StartTutor::delay);
}
ENG_REGISTER(PZG__Component_TutorClick) {
  t.Base<PZG__Component>()
      .Field("delay", &PZG__Component_TutorClick::delay)
      .Field("startPZG_Arr", &PZG__Component_TutorClick::startPZG_Arr);
}

void PZG__Component_StartTutor::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  eng::World& w = world();
  auto seq = eng::tw::NewSequence(w);
  seq.SetTarget(this);
  seq.AppendInterval(delay);
  seq.AppendCallback([&w, list = startPZG_Arr] {
    eng::Prefs& prefs = w.prefs();
    bool shown = false;
    for (const auto& e : list) {
      // The preference decides only what is shown and remembered; the second callback starts the
      // elements either way.
      if (!e || prefs.GetInt(SaveKeys::kTutorStep8, 0) != 0) continue;
      e->node()->SetActive(true);
      prefs.SetInt(SaveKeys::TutorialStep(e->node()->name()), 1);
      shown = true;
    }
    if (shown) prefs.Save();
  });
  // The short gap puts the starts in a later step, when the nodes are already on.
  seq.AppendInterval(0.01);
  seq.AppendCallback([list = startPZG_Arr] { StartEach(list); });
}

void PZG__Component_TutorClick::OnEnable() {
  startTime = world().time();
}

void PZG__Component_TutorClick::Update() {
  // Enabled at 10 s, the step takes presses from 11 s on.
  if (isDone || world().time() - startTime < 1) return;
  const eng::Input* input = world().system<eng::Input>();
  if (!input || !input->GetButtonDown()) return;
  // Never reset, so the step reacts to one press even if its node is enabled again.
  isDone = true;
  node()->SetActive(false);
  // Not bound to this component: its node has just been switched off.
  eng::tw::Delay(world(), delay, [list = startPZG_Arr] {
    for (const auto& e : list)
      if (e) e->node()->SetActive(true);
    StartEach(list);
  });
}

}  // namespace bb
