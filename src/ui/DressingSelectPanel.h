// The dressing panel. So far it only clears its icons: choosing dressing items comes with the
// selection panels.
#pragma once

#include "core/QimSingleMono.h"
#include "engine/Node.h"

namespace bb {

class DressingSelectPanel : public QimSingleMono<DressingSelectPanel> {
 public:
  eng::Ref<eng::Node> content;  // parent of the icons

  void ClearIcons();
};

}  // namespace bb
