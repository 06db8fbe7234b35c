/*
 * Fills the node's text with the value stored for its key.
 */
#include "ui/GPLocalizedText.h"

#include "engine/ComponentRegistry.h"
#include "engine/Node.h"
#include "ui/GPLocalizeMgr.h"

namespace bb {

ENG_REGISTER(GPLocalizedText) {
  t.Field("key", &GPLocalizedText::key);
}

void GPLocalizedText::Start() {
  selfText = eng::Ref<eng::Text>(node()->GetComponent<eng::Text>());
  GPLocalizeMgr* texts = GPLocalizeMgr::instance();
  // This is tried once: if the texts are not ready yet, the label keeps what the scene gave it.
  if (texts && texts->GetIsReady() && selfText) selfText->SetText(texts->GetLocalizedValue(key));
}

}  // namespace bb
