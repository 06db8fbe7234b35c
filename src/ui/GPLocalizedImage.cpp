/*
 * Chooses between two sprites by the system language, once, at start.
 */
#include "ui/GPLocalizedImage.h"

#include "engine/ComponentRegistry.h"
#include "engine/Graphic.h"
#include "engine/Node.h"
#include "ui/GPLocalizeMgr.h"

namespace bb {

ENG_REGISTER(GPLocalizedImage) {
  t.Field("cnImg", &GPLocalizedImage::cnImg).Field("enImg", &GPLocalizedImage::enImg);
}

void GPLocalizedImage::Start() {
  auto* image = node()->GetComponent<eng::UIImage>();
  if (!image) return;
  // A substring match: any language name containing "Chinese" selects cnImg, and the rest get
  // enImg.
  bool chinese = GPLocalizeMgr::SystemLanguage().find("Chinese") != std::string::npos;
  image->sprite = chinese ? cnImg : enImg;
  // The two sprites may differ in size, so the picture is resized after the swap.
  image->SetNativeSize();
}

}  // namespace bb
