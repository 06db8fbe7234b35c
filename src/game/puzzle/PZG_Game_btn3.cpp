#include "game/puzzle/PZG_Game_btn3.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"

namespace bb {

namespace {

constexpr double kStepSeconds = 0.15;
constexpr double kWrongSeconds = 0.3;

}  // namespace

void Btn3::Start() {
  imageArr.clear();
  if (auto* own = node()->GetComponent<eng::UIImage>()) imageArr.emplace_back(own);
  // The node's own image is already at index 0, so it is left out here; a second entry would shift
  // the images of the later states.
  for (auto* img : node()->GetComponentsInChildren<eng::UIImage>(true))
    if (img->node() != node()) imageArr.emplace_back(img);
  SetBtn(btnState);
}

// Before Start has filled imageArr this only records the state, which Start then applies. A state
// with no image at its index hides them all.
void Btn3::SetBtn(Btn3State state) {
  btnState = state;
  const size_t shown = static_cast<size_t>(state);
  for (size_t i = 0; i < imageArr.size(); ++i)
    if (eng::UIImage* img = imageArr[i].get()) img->SetEnabled(i == shown);
}

void PZG_Game_btn3::PZG_Start() {
  PZG_Base::PZG_Start();
  // A start mid-game (also a refused one) shows the sequence again and keeps the player's place;
  // a start after the game was played through begins a new round, or its first press would
  // always count as past the end and wrong.
  if (step_ >= static_cast<int>(steps.size())) step_ = 0;
  if (node()->activeInHierarchy()) StartRoutine(Setup());
}

Btn3* PZG_Game_btn3::StepButton(int i) const {
  if (i < 0 || i >= static_cast<int>(steps.size())) return nullptr;
  const int b = steps[size_t(i)];
  if (b < 0 || b >= static_cast<int>(btn3Arr.size())) return nullptr;
  return btn3Arr[size_t(b)].get();
}

eng::Routine PZG_Game_btn3::Setup() {
  btn3Arr.clear();
  for (Btn3* b : node()->GetComponentsInChildren<Btn3>(true))
    btn3Arr.emplace_back(b);
  // A step that names no button still takes its time. Four steps need about 4 x 0.15 + 0.15 + 4 x
  // 0.15 = 1.35 s before presses count.
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    if (Btn3* b = StepButton(i)) b->SetBtn(Btn3State::Right);
    co_await eng::Wait(kStepSeconds);
  }
  co_await eng::Wait(kStepSeconds);
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    if (Btn3* b = StepButton(i)) b->SetBtn(Btn3State::Normal);
    co_await eng::Wait(kStepSeconds);
  }
  inGame_ = true;
}

void PZG_Game_btn3::OnPointerDown(const eng::PointerEventData& e) {
  if (!inGame_) return;
  const eng::EventSystem* events = world().system<eng::EventSystem>();
  if (!events) return;
  for (eng::Graphic* g : events->RaycastAllUI(e.position)) {
    eng::Node* n = g->node();
    Btn3* b = n && n->activeInHierarchy() ? n->GetComponent<Btn3>() : nullptr;
    if (!b || std::none_of(btn3Arr.begin(), btn3Arr.end(),
                           [b](const eng::Ref<Btn3>& r) { return r.get() == b; }))
      continue;
    // A press past the end of the sequence is wrong.
    const bool right = b == StepButton(step_);
    b->SetBtn(right ? Btn3State::Right : Btn3State::Wrong);
    ++step_;
    // The press reports to the node's components, so that the scene can answer it with a sound
    // or a line; the buttons' colours alone are easy to miss.
    if (right)
      OnRight();
    else
      OnWrong();
    break;
  }
  CheckButtons();
}

void PZG_Game_btn3::CheckButtons() {
  size_t right = 0;
  for (const auto& r : btn3Arr) {
    Btn3* b = r.get();
    if (!b) continue;
    if (b->btnState == Btn3State::Wrong) {
      StartRoutine(WrongRoutine());
      return;
    }
    right += b->btnState == Btn3State::Right;
  }
  // Counts buttons showing Right, not steps, so steps must name every button at least once.
  // Without the empty check 0 == 0 would end a game that has no buttons.
  if (!btn3Arr.empty() && right == btn3Arr.size()) {
    inGame_ = false;
    PZG_End();
  }
}

eng::Routine PZG_Game_btn3::WrongRoutine() {
  inGame_ = false;
  co_await eng::Wait(kWrongSeconds);
  ResetGame();
}

void PZG_Game_btn3::ResetGame() {
  for (const auto& r : btn3Arr)
    if (Btn3* b = r.get()) b->SetBtn(Btn3State::Normal);
  step_ = 0;
  inGame_ = true;
}

// Ends the element whatever the buttons show.
void PZG_Game_btn3::Win() {
  inGame_ = false;
  PZG_End();
}

ENG_REGISTER(Btn3) {
  t.Field("btnState", &Btn3::btnState);
}

ENG_REGISTER(PZG_Game_btn3) {
  t.Base<PZG_Base>()
      .Field("steps", &PZG_Game_btn3::steps)
      .Method("Win", &PZG_Game_btn3::Win)
      .Method("ResetGame", &PZG_Game_btn3::ResetGame);
}

}  // namespace bb
