#include "game/paint/PenCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/PointerEvents.h"
#include "game/paint/DragSource.h"

namespace bb {

namespace {

// Reference pixels at least this opaque take part in the coverage; canvas values below the
// other limit count as painted.
constexpr uint8_t kOpaqueEnough = 90;
constexpr uint8_t kPaintedBelow = 11;
constexpr int kSampleEvery = 5;

uint8_t AlphaByte(const eng::Color& c) {
  return eng::Pixel::From(c).a;
}

}  // namespace

void PenCanvas::SetPenBrush() {
  current_brush = [this](eng::Vec2 p) { PenBrush(p); };
}

void PenCanvas::StartPaint() {
  SetPenBrush();
  sr = eng::Ref<eng::SpriteRenderer>(node()->GetComponent<eng::SpriteRenderer>());
  eng::SpriteRenderer* layer = sr.get();
  if (!layer || !layer->sprite || !layer->sprite->texture) {
    eng::LogWarning("pen canvas: '", node()->name(), "' has no picture to paint");
    return;
  }
  myMat = layer->material();
  const auto& tex = layer->sprite->texture;
  orig_Colors = tex->image().pixels();
  const int w = std::max(1, tex->width() / divNum), h = std::max(1, tex->height() / divNum);
  drawable_texture =
      std::make_shared<eng::Texture>(w, h, eng::TextureFormat::Alpha8, eng::FilterMode::Bilinear);
  drawable_texture->SetName(node()->name() + "/canvas");
  if (myMat) myMat->SetTexture("_UserLut", drawable_texture);
  clean_colours_array.assign(size_t(w) * size_t(h), Reset_Colour.a);
  ResetCanvas();
  canPaint = true;
}

void PenCanvas::ResetCanvas() {
  if (!drawable_texture) return;
  cur_colors = clean_colours_array;
  drawable_texture->SetAlpha(cur_colors);
  marked_ = {};
}

void PenCanvas::Update() {
  if (!canPaint) return;
  const eng::Input* input = world().system<eng::Input>();
  if (!input) return;
  mouse_held_down = input->GetButton(eng::Input::kPrimary);
  if (mouse_held_down) {
    const eng::EventSystem* events = world().system<eng::EventSystem>();
    eng::Physics* physics = world().system<eng::Physics>();
    // Gated by the drags: the stroke neither paints nor breaks (the last brush point stays).
    if (DragGateOpen() && events && physics && eng::Camera::Main(world())) {
      const eng::PointerFrame& pointer = events->pointer();
      const eng::Vec2 p{pointer.world.x, pointer.world.y};
      // Any collider on the drawing layers will do, not only this picture's; a finger on the
      // interface over the picture (a button's press, a panel, the settings' gate) is not on it.
      const bool onGame = !pointer.gated && !pointer.takenByUI && !pointer.overUI;
      if (onGame && !physics->OverlapPoint(p, 1, {Drawing_Layers, true}).empty()) {
        if (current_brush) current_brush(p);
      } else {
        previous_drag_position = {0, 0};
      }
    }
  } else {
    previous_drag_position = {0, 0};
  }
  mouse_was_previously_held_down = mouse_held_down;
  // A win stops painting, so a judged release is never judged again.
  if (input->GetButtonUp(eng::Input::kPrimary)) JudgeWin();
}

bool PenCanvas::DragGateOpen() const {
  bool dragging = false;
  for (const auto& ref : falseDragArr)
    if (auto* drag = dynamic_cast<const DragSource*>(ref.get()); drag && drag->IsDragging())
      dragging = true;
  return dragging == withDragPaint;
}

void PenCanvas::PenBrush(eng::Vec2 world) {
  if (!drawable_texture) return;
  const eng::Vec2 c = WorldToPixelCoordinates(world);
  // (0, 0) means "no previous point": the stroke starts with a dot.
  const eng::Vec2 prev = previous_drag_position;
  if (std::abs(prev.x) < 1e-5f && std::abs(prev.y) < 1e-5f)
    MarkPixelsToColour(c, Pen_Width, Pen_Colour);
  else
    ColourBetween(prev, c, Pen_Width, Pen_Colour);
  ApplyMarkedPixelChanges();
  previous_drag_position = c;
}

eng::Vec2 PenCanvas::WorldToPixelCoordinates(eng::Vec2 world) const {
  const eng::SpriteRenderer* layer = sr.get();
  if (!layer || !layer->sprite) return {0, 0};
  const eng::Vec3 l = layer->node()->InverseTransformPoint({world.x, world.y, 0});
  const eng::Sprite& s = *layer->sprite;
  const float rw = s.rect.w, rh = s.rect.h;
  const float boundsWidth = s.worldSize().x;
  const float k = boundsWidth > 0 ? rw / boundsWidth : s.pixelsPerUnit;
  const float x = std::round(rw * 0.5f + l.x * k);
  const float y = std::round(rh * 0.5f + l.y * k);
  return {x / divNum, y / divNum};
}

void PenCanvas::MarkPixelsToColour(eng::Vec2 centre, int t, eng::Color colour) {
  if (!drawable_texture || t <= 0) return;
  const int w = drawable_texture->width(), h = drawable_texture->height();
  const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
  const uint8_t a = AlphaByte(colour);
  // The pixels strictly closer to the centre than t, clipped to the canvas, filled row by row:
  // each row of the disc is one run of values.
  const int y0 = std::max(0, cy - t), y1 = std::min(h - 1, cy + t);
  int dirtyX0 = w, dirtyX1 = -1;
  for (int y = y0; y <= y1; ++y) {
    const int dy = y - cy;
    // The largest |dx| with dx * dx + dy * dy < t * t.
    int half = static_cast<int>(std::sqrt(float(t * t - dy * dy)));
    while (half > 0 && half * half + dy * dy >= t * t)
      --half;
    if (dy * dy >= t * t) continue;
    const int x0 = std::max(0, cx - half), x1 = std::min(w - 1, cx + half);
    if (x1 < x0) continue;
    std::fill_n(cur_colors.begin() + long(w) * y + x0, x1 - x0 + 1, a);
    dirtyX0 = std::min(dirtyX0, x0);
    dirtyX1 = std::max(dirtyX1, x1);
  }
  if (dirtyX1 >= dirtyX0) marked_.Include({dirtyX0, y0, dirtyX1 + 1, y1 + 1});
}

void PenCanvas::ColourBetween(eng::Vec2 start, eng::Vec2 end, int width, eng::Color colour) {
  const float d = eng::Vec2{end.x - start.x, end.y - start.y}.Length();
  if (d <= 0) {
    MarkPixelsToColour(start, width, colour);
    return;
  }
  // Steps counted in whole numbers so that the last one lands on the end exactly.
  const int steps = static_cast<int>(std::floor(d));
  for (int k = 0; k <= steps; ++k) {
    const float s = float(k) / d;
    MarkPixelsToColour({start.x + (end.x - start.x) * s, start.y + (end.y - start.y) * s}, width,
                       colour);
  }
}

void PenCanvas::ApplyMarkedPixelChanges() {
  if (!drawable_texture || marked_.empty()) return;
  drawable_texture->SetAlphaRegion(cur_colors, marked_.x0, marked_.y0, marked_.width(),
                                   marked_.height());
  marked_ = {};
}

void PenCanvas::ColourPixels(eng::Vec2 centre, int t, eng::Color colour) {
  if (!drawable_texture) return;
  const int w = drawable_texture->width(), h = drawable_texture->height();
  const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
  const uint8_t a = AlphaByte(colour);
  for (int x = std::max(0, cx - t); x <= std::min(w - 1, cx + t); ++x)
    for (int y = std::max(0, cy - t); y <= std::min(h - 1, cy + t); ++y) {
      cur_colors[size_t(w) * size_t(y) + size_t(x)] = a;
      marked_.Include({x, y, x + 1, y + 1});
    }
  ApplyMarkedPixelChanges();
}

float PenCanvas::GetPaintPercent() const {
  const size_t n = cur_colors.size(), m = orig_Colors.size();
  if (n == 0) return std::nanf("");
  const size_t step = (m / n) * kSampleEvery;
  int total = 0, painted = 0;
  for (size_t i = 0; i < n; i += kSampleEvery) {
    const size_t j = (i / kSampleEvery) * step;
    if (j >= m || orig_Colors[j].a < kOpaqueEnough) continue;
    ++total;
    if (cur_colors[i] < kPaintedBelow) ++painted;
  }
  // No opaque sample: 0 / 0 is not a number, and no share beats the limit.
  return total == 0 ? std::nanf("") : float(painted) / float(total);
}

void PenCanvas::JudgeWin() {
  const float p = GetPaintPercent();
  eng::Log("painted share ", p, " of ", finishPercent, " needed");
  if (!(p > finishPercent)) return;
  eng::Log("painted area covered");
  canPaint = false;
  if (myMat) myMat->SetInt("_AllClear", 1);
  // A copy: a listener may add listeners, or restart the canvas, while the list is walked.
  const auto listeners = onPainted_;
  for (const auto& fn : listeners)
    fn();
}

ENG_REGISTER(PenCanvas) {
  t.Field("finishPercent", &PenCanvas::finishPercent)
      .Field("canPaint", &PenCanvas::canPaint)
      .Field("Drawing_Layers", &PenCanvas::Drawing_Layers)
      .Field("falseDragArr", &PenCanvas::falseDragArr)
      .Field("withDragPaint", &PenCanvas::withDragPaint)
      .Method("StartPaint", &PenCanvas::StartPaint)
      .Method("StopPaint", &PenCanvas::StopPaint)
      .Method("ResetCanvas", &PenCanvas::ResetCanvas)
      .Method("JudgeWin", &PenCanvas::JudgeWin);
}

}  // namespace bb
