/*
 * Turns a held pointer into evenly spaced points. OnPointerDown arms the stroke, Update feeds the
 * pointer position to Track each frame, and OnPointerUp announces the stroke and clears the state.
 * Track measures travel in deltaDisSum and lays points through PaintOnePoint and PaintPoints, then
 * rebuilds the collider from drawPoints. lastPos is where travel is measured from, while
 * lastPaintPos is the latest painted point; both must be set for Track to do anything.
 */
#include "game/paint/PaintPanel.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace bb {

ENG_REGISTER(PaintPanel) {
  t.Field("line", &PaintPanel::line)
      .Field("paintDis", &PaintPanel::paintDis)
      .Field("painting", &PaintPanel::painting)
      .Method("StartPaint", &PaintPanel::StartPaint);
}

namespace {

float Distance(eng::Vec3 a, eng::Vec3 b) {
  return (a - b).Length();
}

}  // namespace

eng::Vec3 PaintPanel::PointerPosition() const {
  auto* events = world().system<eng::EventSystem>();
  if (!events) return {};
  eng::Vec3 p = events->pointer().world;
  return {p.x, p.y, 0};
}

void PaintPanel::OnPointerDown(const eng::PointerEventData&) {
  if (!painting) return;
  PointerDowning = true;
  eng::Vec3 p = PointerPosition();
  deltaDisSum = 0;
  lastPos = p;
  lastPaintPos = p;
}

void PaintPanel::Update() {
  if (painting && PointerDowning) Track(PointerPosition());
}

void PaintPanel::Track(eng::Vec3 c) {
  if (lastPaintPos && lastPos) {
    float d = Distance(c, *lastPos);
    deltaDisSum += d;
    if (deltaDisSum > paintDis) {
      if (drawing) {
        // What remains is the travel beyond the new point. With paintDis 0.2, 0.15 already
        // travelled and a move of 0.1, the remainder is 0.05 and t is 0.5, so the point lands
        // halfway along the move.
        deltaDisSum -= paintDis;
        float t = d > 0 ? std::clamp((d - deltaDisSum) / d, 0.0f, 1.0f) : 0.0f;
        PaintOnePoint(*lastPos + (c - *lastPos) * t);
        // A fast move can span several spacings. From a sum of 0, a move of 0.5 puts the first
        // point at 0.2; PaintPoints adds one at 0.4 and hands back 0.1 as the new remainder.
        if (d > paintDis)
          if (auto r = PaintPoints(c)) deltaDisSum = *r;
      } else {
        // The stroke begins where the pointer is once it has moved farther than paintDis.
        drawing = true;
        // The previous stroke is dropped here rather than on the press, so a tap that moves no
        // farther than paintDis leaves it in place.
        drawPoints.clear();
        if (line) line->points.clear();
        PaintOnePoint(c);
        deltaDisSum = 0;
      }
    }
    // PaintOnePoint moved lastPos back to the painted point. Without this the remainder kept in
    // deltaDisSum would be measured a second time on the next frame.
    lastPos = c;
    CreateColliderLine();
  }
}

void PaintPanel::OnPointerUp(const eng::PointerEventData&) {
  if (!painting) return;
  // Must come before drawing is cleared, as the flag tells a stroke from a mere tap.
  if (drawing) node()->SendMessageUpwards("DrawFinish", {}, true);
  lastPaintPos.reset();
  drawing = false;
  PointerDowning = false;
  lastPos.reset();
  deltaDisSum = 0;
}

void PaintPanel::PaintOnePoint(eng::Vec3 p) {
  drawPoints.push_back(p);
  drawPoints.push_back(p);
  if (line) line->SetPositions(drawPoints);
  lastPaintPos = p;
  lastPos = p;
}

std::optional<float> PaintPanel::PaintPoints(eng::Vec3 current) {
  if (!lastPaintPos) {
    eng::LogWarning("no lastPaintPos");
    return std::nullopt;
  }
  // Each pass brings the last painted point paintDis closer to current, so the loop needs a
  // positive paintDis to end.
  while (true) {
    float d = Distance(*lastPaintPos, current);
    if (d <= paintDis) return d;
    PaintOnePoint(*lastPaintPos + (current - *lastPaintPos) * std::clamp(paintDis / d, 0.0f, 1.0f));
  }
}

void PaintPanel::CreateColliderLine() {
  if (!polygonCollider && line) {
    polygonCollider = line->GetComponent<eng::PolygonCollider2D>();
    if (!polygonCollider) polygonCollider = line->node()->AddComponent<eng::PolygonCollider2D>();
  }
  // A lone point outlines no area; the collider waits for the second point.
  std::vector<eng::Vec2> path = GetColliderPath(drawPoints);
  // Four entries are two painted positions, since PaintOnePoint stores each twice.
  if (polygonCollider && drawPoints.size() >= 4) polygonCollider->SetPath(0, std::move(path));
}

std::vector<eng::Vec2> PaintPanel::GetColliderPath(const std::vector<eng::Vec3>& points) {
  colliderWidth = line ? line->width : colliderWidth;
  float h = colliderWidth / 2;
  pointList2.clear();
  for (const auto& p : points)
    pointList2.push_back({p.x, p.y});
  const size_t n = pointList2.size();
  std::vector<eng::Vec2> front, back;  // front is built reversed
  // For (0,0) and (1,0) with h 0.1, N is (0,1): front gets y -0.1 and back gets y 0.1. Joining
  // reversed front to back gives (1,-0.1), (0,-0.1), (0,0.1), (1,0.1), a loop that does not cross
  // itself.
  for (size_t i = 0; i + 1 < n; ++i) {
    eng::Vec2 d = pointList2[i] - pointList2[i + 1];
    eng::Vec2 normal{d.y, -d.x};
    float len = normal.Length();
    // Doubled points make segments of length zero. Their zero normal avoids a division by zero and
    // puts the point itself on both sides.
    eng::Vec2 N = len > 0 ? normal * (1 / len) : eng::Vec2{0, 0};
    front.push_back(pointList2[i] - N * h);
    back.push_back(pointList2[i] + N * h);
    // Segments add their starting point, so the last one must also add its end.
    if (i + 1 == n - 1) {
      front.push_back(pointList2[i + 1] - N * h);
      back.push_back(pointList2[i + 1] + N * h);
    }
  }
  std::vector<eng::Vec2> result(front.rbegin(), front.rend());
  result.insert(result.end(), back.begin(), back.end());
  return result;
}

}  // namespace bb
