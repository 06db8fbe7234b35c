/*
 * Turns presses and drags into a value between 0 and 1 and shows it through the fill and the
 * handle. The pointer handlers get the value from ValueAt and pass it through Set, which stores,
 * shows and reports it. A press with button 0 on an interactable slider sets moved_; drags and the
 * release count only while it holds.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Slider::Awake() {
  value = std::isfinite(value) ? Clamp01(value) : 1;
  ShowValue();
}

float Slider::ValueAt(Vec2 screen) const {
  RectTransform* rt = RectTransform::Of(node());
  if (!rt) return value;
  Rect r = rt->rect();
  // An empty rectangle would divide by zero; the current value comes back, so Set sees no change.
  if (r.w <= 0) return value;
  Vec2 local = node()->InverseTransformPoint({screen.x, screen.y, 0}).xy();
  // With r.x = -100 and r.w = 200, a local x of 50 gives 0.75.
  return Clamp01((local.x - r.x) / r.w);
}

void Slider::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  v = Clamp01(v);
  // Compared after clamping, so dragging on past an end does not notify again.
  if (v == value) return;
  value = v;
  ShowValue();
  if (notify) NotifyValueChanged(*this, onValueChanged, listeners_, value);
}

void Slider::ShowValue() {
  if (UIImage* f = fill.get()) f->SetFillAmount(value);
  if (RectTransform* h = handle.get()) {
    h->anchorMin.x = h->anchorMax.x = value;
    h->ApplyLayout();
  }
}

void Slider::OnPointerDown(const PointerEventData& e) {
  moved_ = e.button == 0 && IsInteractable();
  if (moved_) SetValue(ValueAt(e.position));
}

void Slider::OnBeginDrag(const PointerEventData& e) {
  if (moved_) SetValue(ValueAt(e.position));
}

void Slider::OnDrag(const PointerEventData& e) {
  if (moved_) SetValue(ValueAt(e.position));
}

void Slider::OnPointerUp(const PointerEventData& e) {
  if (!moved_ || e.button != 0) return;
  moved_ = false;
  for (auto& call : std::vector<UICall>(onRelease))
    call.Invoke(Json(value));
}

ENG_REGISTER(Slider) {
  t.Base<Selectable>()
      .Field("value", &Slider::value)
      .Field("fill", &Slider::fill)
      .Field("handle", &Slider::handle)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("onRelease", &Slider::onRelease);
}

}  // namespace eng
