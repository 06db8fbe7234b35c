// The surface on which a story level's player draws a free line. While the pointer is held it
// lays points every paintDis world units along the pointer's path (each point stored twice),
// shows them on the line and keeps a polygon collider the line's width around them; when a press
// that drew something is released it sends "DrawFinish" up to the element that owns it.
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/PointerEvents.h"

namespace bb {

class PaintPanel : public eng::Singleton<PaintPanel>,
                   public eng::PointerDownHandler,
                   public eng::PointerUpHandler,
                   public eng::DragHandler {
 public:
  eng::Ref<eng::LineRenderer> line;
  float paintDis = 0.2f;  // world units
  std::vector<eng::Vec3> drawPoints;
  bool painting = false;

  void StartPaint() { painting = true; }

  void OnPointerDown(const eng::PointerEventData& e) override;
  void OnPointerUp(const eng::PointerEventData& e) override;
  void OnDrag(const eng::PointerEventData&) override {}

  void PaintOnePoint(eng::Vec3 p);
  // Fills the way from the last painted point to current with points paintDis apart; the
  // distance left over, or nothing without a last painted point.
  std::optional<float> PaintPoints(eng::Vec3 current);
  void CreateColliderLine();
  // The outline of a band of the line's width around points: one side in reverse order, then the
  // other side.
  std::vector<eng::Vec2> GetColliderPath(const std::vector<eng::Vec3>& points);

  // One frame of the stroke with the pointer at c (world units, z 0).
  void Track(eng::Vec3 c);

 protected:
  void Update() override;
  void OnDisable() override { lastPaintPos.reset(); }

 private:
  eng::Vec3 PointerPosition() const;

  std::optional<eng::Vec3> lastPaintPos;
  eng::Ref<eng::PolygonCollider2D> polygonCollider;
  float colliderWidth = 0;
  std::vector<eng::Vec2> pointList2;
  bool drawing = false;
  bool PointerDowning = false;
  float deltaDisSum = 0;
  std::optional<eng::Vec3> lastPos;
};

}  // namespace bb
