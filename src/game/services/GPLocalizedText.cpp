/*
 * Fetches one text from the shared manager at start.
 */
#include "game/services/GPLocalizedText.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "game/services/GPLocalizeMgr.h"

namespace bb {

ENG_REGISTER(GPLocalizedText) {
  t.Field("key", &GPLocalizedText::key);
}

void GPLocalizedText::Start() {
  selfText = eng::Ref<eng::Text>(node()->GetComponent<eng::Text>());
  GPLocalizeMgr* texts = GPLocalizeMgr::Instance();
  // Without a ready manager the text already on the node stays; an unknown key shows
  // missingTextString.
  if (texts && texts->GetIsReady() && selfText) selfText->SetText(texts->GetLocalizedValue(key));
}

}  // namespace bb
