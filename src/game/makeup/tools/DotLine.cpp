#include "game/makeup/tools/DotLine.h"

#include "engine/base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"

namespace bb {

ENG_REGISTER(DotLine) {
  t.Field("lineRenderer", &DotLine::lineRenderer);
}

std::vector<eng::Vec3> DotLine::Rectangle(eng::Vec2 c, eng::Vec2 size) {
  // Centre (1, 2) and size (4, 2) give left -1, right 3, top 3 and bottom 1.
  float l = c.x - 0.5f * size.x, r = c.x + 0.5f * size.x;
  float top = c.y + 0.5f * size.y, bottom = c.y - 0.5f * size.y;
  return {{l, top, 0}, {r, top, 0}, {r, bottom, 0}, {l, bottom, 0}, {l, top, 0}};
}

float DotLine::LevelBaseScale() const {
  // The outline lives on the level base, which zooms the face.
  eng::Node* base = node()->parent();
  return base ? base->localScale().x : 1.0f;
}

eng::LineRenderer* DotLine::Line() {
  if (!lineRenderer) {
    // A template without its own strip gets a thin pink one, drawn above the face.
    auto* line = node()->GetComponent<eng::LineRenderer>();
    if (!line) {
      line = node()->AddComponent<eng::LineRenderer>();
      line->width = 0.06f;
      line->color = eng::Color{1.0f, 0.45f, 0.66f, 1.0f};
      line->sortingLayer = "Top";
    }
    lineRenderer = eng::Ref<eng::LineRenderer>(line);
  }
  lineRenderer->useWorldSpace = true;
  return lineRenderer.get();
}

void DotLine::InitFromSprite(eng::SpriteRenderer* sp) {
  if (!sp || !sp->sprite) {
    eng::LogWarning("dotted outline: the layer has no sprite");
    return;
  }
  // The picture's pixel size in world units (its own pixels per unit), at the level base's zoom.
  float k = LevelBaseScale();
  float ppu = sp->sprite->pixelsPerUnit > 0 ? sp->sprite->pixelsPerUnit : 100.0f;
  // A picture 200 pixels wide at 100 pixels per unit and zoom 1.5 comes out 3 units wide.
  eng::Vec2 size{sp->sprite->rect.w * k / ppu, sp->sprite->rect.h * k / ppu};
  eng::Vec3 p = sp->node()->position();
  Line()->SetPositions(Rectangle({p.x, p.y}, size));
}

void DotLine::InitFromBoxCollider(eng::Node* target) {
  auto* box = target ? target->GetComponent<eng::BoxCollider2D>() : nullptr;
  if (!box) {
    eng::LogWarning("dotted outline: the target has no box collider");
    return;
  }
  float k = LevelBaseScale();
  eng::Vec3 p = target->position();
  eng::Vec2 c{p.x + box->offset().x, p.y + box->offset().y};
  Line()->SetPositions(Rectangle(c, box->size() * k));
}

}  // namespace bb
