// The button-sequence game: the buttons of a sequence light up one after another, go dark, and
// the player presses them in the same order. A right press lights the button green (Right), a
// wrong one red (Wrong); a wrong press turns every button back after 0.3 s and the player starts
// again from the first step without seeing the sequence again. When every button shows Right the
// element ends. Each press on a button also dispatches OnRight or OnWrong to the node's components.
#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Json.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

// The value is also the index of the image a button shows.
enum class Btn3State { Normal = 0, Wrong = 1, Right = 2 };

// One button of the game: shows the image of its node and below it whose position is its state.
class Btn3 : public eng::Component {
 public:
  Btn3State btnState = Btn3State::Normal;

  void SetBtn(Btn3State state);

 protected:
  void Start() override;

 private:
  std::vector<eng::Ref<eng::UIImage>> imageArr;
};

class PZG_Game_btn3 : public PZG_Base {
 public:
  // Indices into the buttons found under the node, in the order to repeat.
  std::vector<int> steps;

  void PZG_Start() override;
  // Replaces the element's press handling: no Tap or MultiTap is dispatched.
  void OnPointerDown(const eng::PointerEventData& e) override;
  void Win();
  void ResetGame();

  bool inGame() const { return inGame_; }
  int step() const { return step_; }

 private:
  eng::Routine Setup();
  eng::Routine WrongRoutine();
  void CheckButtons();
  // The button of btn3Arr that step i names, nullptr when the step names none.
  Btn3* StepButton(int i) const;

  std::vector<eng::Ref<Btn3>> btn3Arr;
  int step_ = 0;
  bool inGame_ = false;
};

}  // namespace bb

ENG_ENUM_NAMES(bb::Btn3State, "Normal", "Wrong", "Right");
