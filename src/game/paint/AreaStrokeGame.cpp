/*
 * Scores a drawn stroke against a target box. Start fixes the area per point and the box's area;
 * Judge rereads the panel's points on each call and measures them against these. A win goes
 * through Finish, whose flag ends all later judging.
 */
#include "game/paint/AreaStrokeGame.h"

#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/paint/PaintPanel.h"

namespace bb {

ENG_REGISTER(AreaStrokeGame) {
  t.Field("areaPercent", &AreaStrokeGame::areaPercent)
      .Field("drawCollider", &AreaStrokeGame::drawCollider)
      .Field("sp1", &AreaStrokeGame::sp1)
      .Field("sp2", &AreaStrokeGame::sp2)
      .Method("JudgeWin", &AreaStrokeGame::JudgeWinMessage)
      .Method("SetUp", &AreaStrokeGame::SetUp);
}

void AreaStrokeGame::Start() {
  if (PaintPanel* panel = PaintPanel::Instance()) {
    paintDis = panel->paintDis;
    line = panel->line;
  }
  unitArea_ = line ? line->width * paintDis : 0;
  if (drawCollider) drawColliderArea = drawCollider->size().x * drawCollider->size().y;
  if (sp1) sp1->color = {1, 1, 1, 1};
  if (sp2) sp2->color = {1, 1, 1, 0};
}

StrokeVerdict AreaStrokeGame::Judge() {
  if (win_) return StrokeVerdict::Over;
  PaintPanel* panel = PaintPanel::Instance();
  if (!panel || !drawCollider) return StrokeVerdict::TooLittle;
  // Brings colliders up to date with moved nodes before the overlap tests below.
  if (auto* physics = world().system<eng::Physics>()) physics->SyncTransforms();
  if (line)
    if (auto* stroke = line->GetComponent<eng::PolygonCollider2D>()) {
      eng::QueryFilter forbidden{1u << kForbiddenLayer, true};
      if (!stroke->Overlap(1, forbidden).empty()) return StrokeVerdict::Forbidden;
    }
  float sum = 0;
  for (const eng::Vec3& p : panel->drawPoints)
    if (drawCollider->OverlapPoint({p.x, p.y})) sum += unitArea_;
  // A 4 by 2 box at 0.07 needs more than 0.56: with 0.02 per listed point, 27 points inside (0.54)
  // fall short and 29 (0.58) win.
  if (sum <= drawColliderArea * areaPercent) return StrokeVerdict::TooLittle;
  Finish();
  return StrokeVerdict::Won;
}

void AreaStrokeGame::Finish() {
  if (sp2) sp2->color = {1, 1, 1, 1};
  if (sp1) sp1->color = {1, 1, 1, 0};
  win_ = true;
}

}  // namespace bb
