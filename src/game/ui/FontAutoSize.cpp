/*
 * Measures a text's box and, when mAdaptiveSize is set, lowers the font size until the text fits
 * along the chosen axis.
 */
#include "game/ui/FontAutoSize.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace bb {

ENG_REGISTER(FontAutoSize) {
  t.Field("mAdaptiveSize", &FontAutoSize::mAdaptiveSize)
      .Field("mStartAxis", &FontAutoSize::mStartAxis)
      .Method("InitAutoSize", &FontAutoSize::InitAutoSize);
}

void FontAutoSize::InitAutoSize() {
  auto* rect = eng::RectTransform::Of(node());
  mText = eng::Ref<eng::Text>(node()->GetComponent<eng::Text>());
  if (!rect || !mText) return;
  mRectSize = rect->size();
  // The size before shrinking, recorded even when mAdaptiveSize is off. The font only ever shrinks
  // here, so a repeated call starts from the size already reached.
  mBeginFontSize = mText->fontSize;
  if (!mAdaptiveSize) return;
  bool horizontal = mStartAxis == StartAxisType::Horizontal;
  // Stops at 1: an empty box or a text that never fits must not loop forever.
  while (mText->fontSize > 1 && (horizontal ? mText->preferredWidth() > mRectSize.x
                                            : mText->preferredHeight() > mRectSize.y))
    mText->fontSize -= 1;
}

}  // namespace bb
