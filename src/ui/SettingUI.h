// The settings panel's pointer gating for the tools: while the panel is shown, tools ignore the
// pointer, and a press over interface elements does not reach the face. The bottom bar and the
// dressing panel count as free space, so the tools stay usable over them.
#pragma once

#include "engine/Component.h"

namespace bb {

class SettingUI : public eng::Component {
 public:
  // False while the settings screen is shown.
  static inline bool GetMouseButtonOnUse = true;

  void SettingUIOnShow() { GetMouseButtonOnUse = false; }
  void SettingUIOnHide() { GetMouseButtonOnUse = true; }

  // True when the UI hit test at the pointer finds at least one element and none of the hit
  // elements' nodes is named "BottomBar" or "DressingSelectPanel".
  static bool IsPointerOverUIObject();
};

}  // namespace bb
