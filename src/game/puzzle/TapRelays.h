// Tap relays: pieces on child nodes (a picture inside an element, a hit area) that turn a press
// on them into a tap on a puzzle element. TapCallBack and Tap2CallBack choose their own node's
// element, or the parent's when there is none or it has ended; TapCallBack also moves its node
// under the element it reached. PointDownPass hands the whole press to the parent's element.
#pragma once

#include "engine/ui/PointerEvents.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

class TapCallBack : public eng::Component, public eng::PointerDownHandler {
 public:
  eng::Ref<PZG_Base> callBack;

  void OnPointerDown(const eng::PointerEventData& e) override;
  // The press handling 0.1 s from now, without a pointer event (bound in scenes).
  void PointerDown();

 private:
  void Relay();
};

class Tap2CallBack : public eng::Component, public eng::PointerDownHandler {
 public:
  eng::Ref<PZG_Base> callBack;

  void OnPointerDown(const eng::PointerEventData& e) override;
};

class PointDownPass : public eng::Component, public eng::PointerDownHandler {
 public:
  void OnPointerDown(const eng::PointerEventData& e) override;
};

}  // namespace bb
