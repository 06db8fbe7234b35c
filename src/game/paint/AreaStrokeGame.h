// The judge of a cover-the-area drawing: the stroke on the line surface counts when it touches no
// forbidden collider (physics layer 11) and the painted points inside the target box stand for
// more than areaPercent of the box's area (each painted point stands for the line's width times
// the point spacing, and is listed twice). On the win the "before" picture gives way to the
// "after" one.
//
// Judge tells why a stroke does not win, so that a level can answer a stroke over the forbidden
// area apart from one that covers too little.
#pragma once

#include "engine/base/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace bb {

// What one judgement found.
enum class StrokeVerdict {
  Won,        // the stroke covers enough: the pictures have swapped
  Forbidden,  // the stroke touches the forbidden layer
  TooLittle,  // too little of the stroke lies inside the target area (or there is no stroke)
  Over,       // won before: nothing is judged any more
};

class AreaStrokeGame : public eng::Component {
 public:
  static constexpr int kForbiddenLayer = 11;

  float areaPercent = 0.07f;
  eng::Ref<eng::BoxCollider2D> drawCollider;  // the target area
  eng::Ref<eng::SpriteRenderer> sp1, sp2;     // the picture before and after

  // True once, on the judgement that wins.
  bool JudgeWin() { return Judge() == StrokeVerdict::Won; }
  StrokeVerdict Judge();
  void JudgeWinMessage() { JudgeWin(); }
  void SetUp() {}

  bool win() const { return win_; }
  float unitArea() const { return unitArea_; }

 protected:
  void Start() override;

 private:
  void Finish();

  float paintDis = 0;
  float unitArea_ = 0;
  eng::Ref<eng::LineRenderer> line;
  float drawColliderArea = 0;
  bool win_ = false;
};

}  // namespace bb
