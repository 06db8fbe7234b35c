/*
 * Tween sequences drive the panel fades and the hand-over between stages: an activation does its
 * set-up at once, and the callback appended last starts the following elements after the fades. In
 * PackGame, index carries over from one QuitGame to the next. It is read for the progress text as
 * quitting begins and raised only when the callback has run.
 */
#include "game/puzzle/PackGameComponents.h"

#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/UITween.h"

namespace bb {

ENG_REGISTER(PZG__Component_OrgGame) {
  t.Base<PZG__Component>()
      .Field("anim", &PZG__Component_OrgGame::anim)
      .Field("togglePanel", &PZG__Component_OrgGame::togglePanel)
      .Field("box", &PZG__Component_OrgGame::box)
      .Field("duration", &PZG__Component_OrgGame::duration)
      .Field("startPZG_Arr", &PZG__Component_OrgGame::startPZG_Arr);
}
ENG_REGISTER(PZG__Component_PackGame) {
  t.Base<PZG__Component>()
      .Field("anim", &PZG__Component_PackGame::anim)
      .Field("background", &PZG__Component_PackGame::background)
      .Field("startPZG_Arr", &PZG__Component_PackGame::startPZG_Arr)
      .Field("engPzg", &PZG__Component_PackGame::engPzg)
      .Field("delay", &PZG__Component_PackGame::delay)
      .Field("duration", &PZG__Component_PackGame::duration)
      .Field("rope1Box", &PZG__Component_PackGame::rope1Box)
      .Field("rope2Box", &PZG__Component_PackGame::rope2Box)
      .Field("rope1", &PZG__Component_PackGame::rope1)
      .Field("rope2", &PZG__Component_PackGame::rope2)
      .Field("progress", &PZG__Component_PackGame::progress);
}

void PZG__Component_OrgGame::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // With another anim value the activation is only recorded, by the base call above.
  if (anim != GameAnim::QuitGame) return;
  auto seq = eng::tw::NewSequence(world());
  seq.SetTarget(this);
  // Appended steps run one after another: with both groups set and duration 0.5, the panel fades
  // until 0.5 s, the box moves until 1 s and fades until 1.5 s, and then the callback runs.
  if (togglePanel) seq.Append(eng::tw::Fade(togglePanel.get(), 0, duration));
  if (box) {
    if (auto* rt = eng::RectTransform::Of(box->node()))
      seq.Append(eng::tw::AnchorPos(rt, {31, -712}, duration));
    seq.Append(eng::tw::Fade(box.get(), 0, duration));
  }
  // The callback outlives this node's switch-off: the sequence is bound to the component, which
  // stays alive while its node is off.
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    for (auto& e : startPZG_Arr) {
      if (!e) continue;
      // Switched on before it is started, because components such as the skeleton ones start their
      // routine only on an active node.
      e->node()->SetActive(true);
      e->PZG_Start();
    }
    node()->SetActive(false);
  }));
}

void PZG__Component_PackGame::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // Looked up anew at each activation. Without a group the fades are left out, but the reset and
  // the stage change still take place.
  canvas = eng::Ref<eng::CanvasGroup>(GetComponent<eng::CanvasGroup>());
  switch (anim) {
    case GameAnim::BeginGame:
      Reset();
      if (canvas) eng::tw::Fade(canvas.get(), 1, duration);
      break;
    case GameAnim::QuitGame:
      Quit();
      break;
    case GameAnim::None:
      break;
  }
}

void PZG__Component_PackGame::Reset() {
  for (auto* img : {rope1Box.get(), rope2Box.get()})
    if (img) img->SetEnabled(false);
  if (rope1) {
    rope1->node()->SetActive(true);
    rope1->SetAnchoredPosition({-470, -916});
  }
  if (rope2) {
    rope2->node()->SetActive(true);
    rope2->SetAnchoredPosition({485, -863.5f});
  }
}

void PZG__Component_PackGame::Quit() {
  // index counts from 0, so the first quit shows "1/3". The 3 is fixed text and does not follow
  // the length of startPZG_Arr.
  if (progress) progress->SetText(std::to_string(index + 1) + "/3");
  auto seq = eng::tw::NewSequence(world());
  seq.SetTarget(this);
  seq.AppendInterval(delay);
  if (canvas) seq.Append(eng::tw::Fade(canvas.get(), 0, duration));
  seq.AppendCallback(eng::WhileAlive(this, [this] {
    // With two entries, the first two quits start entries 0 and 1, and the third finds index equal
    // to the size and closes the game. An empty entry starts nothing but still uses up its turn.
    if (index < static_cast<int>(startPZG_Arr.size())) {
      if (PZG_Base* next = startPZG_Arr[index].get()) {
        next->node()->SetActive(true);
        next->PZG_Start();
      }
    } else {
      if (background) background->SetActive(false);
      if (engPzg) engPzg->PZG_End();
    }
    ++index;
  }));
}

}  // namespace bb
