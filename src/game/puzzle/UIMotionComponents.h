// Puzzle components that move, turn and scale UI rectangles and re-place nodes: a tweened move
// (once or repeating, optionally back), the tutorial hand that shows itself until the player has
// seen it once, a plain repeating tutorial move, rotations and scaling of a rectangle,
// re-parenting, shuffling pictures over holders, and stopping what moves a node.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

class PZG_Base;

using StartList = std::vector<eng::Ref<PZG_Base>>;
// Starts each element of the list in order.
void StartAll(const StartList& list);

// Moves targetRt to targetPos over duration (linear) after delay, then starts the start list;
// with back it returns to where it was; with loop the whole sequence repeats for good.
class PZG__Component_MoveRt : public PZG__Component {
 public:
  eng::Vec2 targetPos{0, 0};
  eng::Ref<eng::RectTransform> targetRt;
  float duration = 1;
  float delay = 0;
  bool loop = true;
  bool back = false;
  float delayBack = 1;
  StartList startPZG_Arr;

  void ActiveStuff(eng::Node* node) override;
};

// A tutorial hand shown until the player has seen it once: the preference named handName
// remembers that. Unseen, it moves targetRt to targetPos over and over; after the first move the
// key is saved and the next primary press hides the hand's node.
class PZG__Component_MoveHand : public PZG__Component {
 public:
  eng::Vec2 targetPos{0, 0};
  eng::Ref<eng::RectTransform> targetRt;
  float duration = 1;
  float delay = 0;
  std::string handName = "hand1";
  bool showOnce = true;  // kept for the scene data; the key decides

  void ActiveStuff(eng::Node* node) override;
  bool showed() const { return showed_; }
  bool finished() const { return finished_; }

 protected:
  void Update() override;

 private:
  bool showed_ = false;
  bool finished_ = false;
};

// Moves targetRt to targetPos over duration after delay, over and over.
class PZG__Component_TutorMovement : public PZG__Component {
 public:
  eng::Vec2 targetPos{0, 0};
  eng::Ref<eng::RectTransform> targetRt;
  float duration = 1;
  float delay = 0;

  void ActiveStuff(eng::Node* node) override;
};

// Turns targetRt to endValue (Euler degrees) after delay, starts onEndValueStartArr, with back
// turns it back upright, then starts startPZG_Arr; with loop the sequence repeats for good.
class PZG__Component_RotateRt : public PZG__Component {
 public:
  eng::Ref<eng::RectTransform> targetRt;
  float duration = 0;
  eng::Vec3 endValue{0, 0, 0};
  float delay = 0;
  bool loop = false;
  bool back = true;
  StartList startPZG_Arr;
  StartList onEndValueStartArr;

  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Sequence sequence_;
};

// Scales targetRt to endValue over duration (linear), then ends its element.
class PZG__Component_ScaleRt : public PZG__Component {
 public:
  eng::Ref<eng::RectTransform> targetRt;
  float duration = 0;
  eng::Vec3 endValue{1, 1, 1};

  void ActiveStuff(eng::Node* node) override;
};

// Moves childT under parentT (keeping its world position) as the first child.
class PZG__Component_SetParent : public PZG__Component {
 public:
  eng::Ref<eng::Node> childT;
  eng::Ref<eng::Node> parentT;

  void ActiveStuff(eng::Node* node) override;
};

// Shuffles images over holders: each image takes a holder drawn at random, and rightImage the
// first holder left over. With no holder left over (as many holders as images, or fewer) the
// images that find a holder take it and rightImage keeps its place, so it never lands on top of
// another picture; a warning names the node.
class PZG__Component_RandomGrid : public PZG__Component {
 public:
  std::vector<eng::Ref<eng::RectTransform>> holders;
  std::vector<eng::Ref<eng::RectTransform>> images;
  eng::Ref<eng::RectTransform> rightImage;

  void ActiveStuff(eng::Node* node) override;
  // Draws anew and moves every picture to its new place over 0.3 s.
  void ResetPos();

 private:
  struct Draw {
    std::vector<eng::Vec2> picks;  // per image
    eng::Vec2 right{0, 0};
  };
  Draw DrawPositions();
  eng::Vec2 rightPos{0, 0};
};

// Kept for the scene data: its routine ends at once without a visible effect.
class PZG__Component_RotateRandom : public PZG__Component {
 public:
  eng::Ref<eng::Node> target;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Vec2 angleRange{0, 0}, speedRange{0, 0};
};

// Stops what moves target: the routines of the first behaviour on its node and its tweens, and
// with killAll every running tween.
class PZG__Component_DoKill : public PZG__Component {
 public:
  eng::Ref<eng::Node> target;
  float delay = 0;  // kept for the scene data
  bool killAll = false;

  void ActiveStuff(eng::Node* node) override;
};

}  // namespace bb
