// Forwards the start of a trigger contact on its node to the story element above it, as the named
// message "TriggerEnter2D" carrying the other collider.
#pragma once

#include "engine/scene/Component.h"

namespace bb {

class Collider2DCallBack : public eng::Component {
 public:
  void OnTriggerEnter2D(eng::Collider2D* other) override;
};

}  // namespace bb
