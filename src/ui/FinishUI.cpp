/*
 * Stores the photo and counts the showing before the node becomes active.
 */
#include "ui/FinishUI.h"

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"

namespace bb {

ENG_REGISTER(FinishUI) {}

void FinishUI::OnShow(const eng::Image& image) {
  image_ = image;
  ++shown_;
  node()->SetActive(true);
}

}  // namespace bb
