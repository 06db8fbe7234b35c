/*
 * Sets one of two sprites from the global language name, so it needs no manager instance.
 */
#include "game/services/GPLocalizedImage.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "game/services/GPLocalizeMgr.h"

namespace bb {

ENG_REGISTER(GPLocalizedImage) {
  t.Field("cnImg", &GPLocalizedImage::cnImg).Field("enImg", &GPLocalizedImage::enImg);
}

void GPLocalizedImage::Start() {
  auto* image = node()->GetComponent<eng::UIImage>();
  if (!image) return;
  // A substring match: "ChineseSimplified" counts as Chinese too, and other languages get enImg.
  bool chinese = GPLocalizeMgr::SystemLanguage().find("Chinese") != std::string::npos;
  image->sprite = chinese ? cnImg : enImg;
  image->SetNativeSize();
}

}  // namespace bb
