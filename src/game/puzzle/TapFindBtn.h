// A press on this node taps the tap element on it, or on its parent when it has none.
#pragma once

#include "engine/ui/PointerEvents.h"

namespace bb {

class TapFindBtn : public eng::Component, public eng::PointerDownHandler {
 public:
  void OnPointerDown(const eng::PointerEventData& e) override;
};

}  // namespace bb
