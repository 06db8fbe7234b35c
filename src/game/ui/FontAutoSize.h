// Shrinks a UI text's font one step at a time until the text fits its box along one axis.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Text.h"

namespace bb {

enum class StartAxisType { Horizontal = 0, Vertical = 1 };

class FontAutoSize : public eng::Singleton<FontAutoSize> {
 public:
  bool mAdaptiveSize = false;
  StartAxisType mStartAxis = StartAxisType::Horizontal;
  int mBeginFontSize = 0;
  eng::Vec2 mRectSize{};
  eng::Ref<eng::Text> mText;

  void InitAutoSize();
};

}  // namespace bb

ENG_ENUM_NAMES(bb::StartAxisType, "Horizontal", "Vertical");
