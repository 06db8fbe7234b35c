// The judge of a cover-the-area drawing: the stroke on the line surface counts when it touches no
// forbidden collider (physics layer 11) and the painted points inside the target box stand for
// more than areaPercent of the box's area (each painted point stands for the line's width times
// the point spacing, and is listed twice). On the win the "before" picture gives way to the
// "after" one.
#pragma once

#include "engine/base/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"

namespace bb {

class AreaStrokeGame : public eng::Component {
 public:
  static constexpr int kForbiddenLayer = 11;

  float areaPercent = 0.07f;
  eng::Ref<eng::BoxCollider2D> drawCollider;  // the target area
  eng::Ref<eng::SpriteRenderer> sp1, sp2;     // the picture before and after

  // True once, on the judgement that wins.
  bool JudgeWin();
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
