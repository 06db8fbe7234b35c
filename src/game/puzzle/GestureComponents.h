// Puzzle components that recognise what the player does with the pointer, the fingers or the
// phone: rubbing a picture through a series of looks, dragging toward a point, a pinch, a tilt, a
// shake, two fingers spread apart, and the charger plugged in or out. They report to the element
// on their own node (OnCall with their node, OnRight, OnWrong or PZG_End).
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

// Which way the phone must be held: upright, upside down, left side down, right side down.
enum class GyroType { Normal = 0, Up2Down = 1, Left2Down = 2, Right2Down = 3 };
// How two fingers are measured apart: straight, across, or up and down.
enum class TwoJudgeType { Dis = 0, XDis = 1, yDis = 2 };

// Each activation adds the pointer's travel since the last one; the look shown is the k-th of
// selfImg followed by changeImgArr once the travel passes (k - 1) of n equal parts of stayDis, and
// the element ends when the last look is shown.
class PZG__Component_ChangeImgArr : public PZG__Component {
 public:
  eng::Ref<eng::UIImage> selfImg;
  float stayDis = 100;
  std::vector<eng::Ref<eng::UIImage>> changeImgArr;

  void ActiveStuff(eng::Node* node) override;
  float travelled() const { return addDis; }

 private:
  struct Look {
    eng::SpritePtr sprite;
    eng::Color color;
  };
  std::vector<Look> Series() const;
  float addDis = 0;
  std::optional<eng::Vec2> lastPos;
  std::vector<Look> series_;  // the looks as they were at the first activation
};

// While a button is held: OnCall every frame in which the pointer has come more than moveDis
// closer to dragDir than where it was when activated.
class PZG__Component_OnDrag : public PZG__Component {
 public:
  eng::Ref<eng::Node> dragDir;
  float moveDis = 3;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Watch();
  float DistanceToDir() const;
};

// While two fingers touch: OnCall every frame in which they are more than half a unit farther
// apart (moveFar) or closer together than when activated.
class PZG__Component_OnScale : public PZG__Component {
 public:
  bool moveFar = true;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Watch();
  std::optional<float> TouchesApart() const;
};

// Tilt tests against the GyroControl node's pose: up.y > 0.8 upright, < -0.8 upside down,
// right.y > 0.8 left side down, < -0.8 right side down.
bool GyroPoseHolds(GyroType type);

// OnCall once, the first frame the phone is held the wanted way.
class PZG__Component_OnGyro : public PZG__Component {
 public:
  GyroType gyroType = GyroType::Normal;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Watch();
};

// OnCall every frame the phone is held the wanted way, for good (right side down included).
class PZG__Component_OnGyroLoop : public PZG__Component {
 public:
  GyroType gyroType = GyroType::Normal;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Watch();
};

// OnRight on the own element for every shake GyroControl reports, whether or not this component
// was activated; activation forgets a shake not yet taken.
class PZG__Component_MobileShake : public PZG__Component {
 public:
  void ActiveStuff(eng::Node* node) override;

 protected:
  void Update() override;
};

// Two fingers spread apart: once they are autoEndDistance (world units, measured as judgeType
// says) farther apart than where they touched down, the element ends. A distance of 0 or less
// leaves the component without effect.
class PZG__Component_TwoFingers : public PZG__Component {
 public:
  float autoEndDistance = -1;
  TwoJudgeType judgeType = TwoJudgeType::Dis;
  void ActiveStuff(eng::Node* node) override;

  // The two touches' distance apart as judgeType measures it, in world units.
  float Judge(eng::Vec2 a, eng::Vec2 b) const;

 private:
  eng::Routine Watch();
};

// About a second after activation, and then at every change: OnRight when the phone is on the
// charger (anything but discharging), OnWrong when it is not.
class PZG__Component_BatteryState : public PZG__Component {
 public:
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Watch();
  std::optional<bool> lastCharging;
};

}  // namespace bb

ENG_ENUM_NAMES(bb::GyroType, "Normal", "Up2Down", "Left2Down", "Right2Down");
ENG_ENUM_NAMES(bb::TwoJudgeType, "Dis", "XDis", "yDis");
