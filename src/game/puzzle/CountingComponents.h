// Puzzle components that count: activations (to a fixed number, or up and down with presses and
// releases), time spent in a contact, time since activation, distance travelled on screen and
// whether a set of pieces has moved. Each answers on its own element: OnRight, OnWrong, OnCall
// or PZG_End. Counts and sums live as long as the component; only the reset operations clear
// them.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

// The counter of a hold-several-at-once puzzle: buttons forward their presses and releases to it
// (OnCall with the button's node) and it reads from the button's element which one it was. Below
// actCount it answers OnWrong; at actCount OnRight, and with autoEnd it ends its element and
// removes its whole node.
class PZG__Component_ActCountDynamic : public PZG__Component {
 public:
  int actCount = 2;
  int curCount = 0;
  bool autoEnd = true;
  void ActiveStuff(eng::Node* node) override;
  void ResetPzg() { curCount = 0; }
};

// Counts its activations, publishes the count in the element's var and ends the element once
// the count reaches actCount.
class PZG__Component_ActCountEnd : public PZG__Component {
 public:
  int actCount = 3;
  int curCount = 0;
  void ActiveStuff(eng::Node* node) override;
  void ResetPzg() { ResetPzgWithValue(0); }
  void ResetPzgWithValue(int value);

 protected:
  // Publishes the starting count first, so readers find a number before the first activation.
  void Awake() override;

 private:
  void Publish();
};

// Sums the frame time of each activation (meant for TriggerStay); from countTime on, every
// activation ends the element (autoEnd) or calls it with the activation's node.
class PZG__Component_CountEnd : public PZG__Component {
 public:
  float countTime = 2;
  bool autoEnd = true;
  void ActiveStuff(eng::Node* node) override;
  void ResetCountSum() { countSum = 0; }
  float sum() const { return countSum; }

 private:
  float countSum = 0;
};

// Ends its element `counting` seconds after each activation.
class PZG__Component_TimeCount : public PZG__Component {
 public:
  float counting = 2;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Count();
};

// Sums the frame time of each activation (meant for TriggerStay). Past stayTime the first
// activation answers OnWrong and every later one ends the element.
class PZG__Component_TriggerStayTime : public PZG__Component {
 public:
  float stayTime = 3;
  void ActiveStuff(eng::Node* node) override;
  float elapsed() const { return time; }

 private:
  float time = 0;
  bool isTimeOvered = false;
};

// A travel budget in screen widths: once activated it follows its target's screen position
// frame by frame and ends the element when the travelled distance has used the budget up. The
// budget is not restored, so a later activation goes on from what is left.
class PZG__Component_DisCount : public PZG__Component {
 public:
  eng::Ref<eng::Node> target;  // empty: the own node
  float countingDis = 2;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Follow();
  eng::Vec2 Measure() const;
  eng::Vec2 lastPos{};
};

// Ends its element once every present target has left the position it had when the component
// was activated.
class PZG__Component_DisJudge : public PZG__Component {
 public:
  std::vector<eng::Ref<eng::Node>> targetArr;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Watch();
};

}  // namespace bb
