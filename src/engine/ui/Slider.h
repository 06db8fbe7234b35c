// A horizontal slider: a value between 0 and 1 that the player sets by pressing on the track or
// dragging along it. The fill image (a horizontally filled image) shows the value as its fill
// amount; the handle is anchored at the value's place along the slider's rectangle.
//
// Listeners come from code or from the document, as a toggle's: "onValueChanged" calls without
// "arg" receive the new value at every change; "onRelease" calls run when the pointer that moved
// the slider comes up (the moment to keep the value).
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace eng {

class RectTransform;
class UIImage;

class Slider : public Selectable,
               public PointerDownHandler,
               public PointerUpHandler,
               public BeginDragHandler,
               public DragHandler,
               public PointerClickHandler {
 public:
  float value = 1;  // 0..1
  Ref<UIImage> fill;
  Ref<RectTransform> handle;
  std::vector<UICall> onValueChanged;
  std::vector<UICall> onRelease;

  void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  // Sets the value (clamped to 0..1); listeners hear of a change.
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value a screen point (origin bottom-left) stands for: its place along the rectangle.
  float ValueAt(Vec2 screen) const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  // Taken so that a tap on the slider does not reach a button or toggle it sits in.
  void OnPointerClick(const PointerEventData&) override {}

 protected:
  void Awake() override;

 private:
  void Set(float v, bool notify);
  void ShowValue();
  bool moved_ = false;  // the current press changed or may change the value
  std::vector<std::function<void(float)>> listeners_;
};

}  // namespace eng
