// The tutorial components: StartTutor shows the tutorial steps (the nodes of its elements) until
// the tutorial has been seen to its end ("TutorStep8"), remembers each step shown under its node
// name, and starts the elements; TutorClick, on a tutorial step, waits for the player's press
// (ignoring presses in its first second, so the tap that opened the step does not close it),
// then hides its step and shows and starts the next.
#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

class PZG__Component_StartTutor : public PZG__Component {
 public:
  std::vector<eng::Ref<PZG_Base>> startPZG_Arr;
  float delay = 0;
  void ActiveStuff(eng::Node* node) override;
};

class PZG__Component_TutorClick : public PZG__Component {
 public:
  float delay = 0;
  std::vector<eng::Ref<PZG_Base>> startPZG_Arr;
  bool done() const { return isDone; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  double startTime = 0;
  bool isDone = false;
};

}  // namespace bb
