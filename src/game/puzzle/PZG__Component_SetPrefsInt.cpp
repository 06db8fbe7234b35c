#include "game/puzzle/PZG__Component_SetPrefsInt.h"

#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

ENG_REGISTER(PZG__Component_SetPrefsInt) {
  t.Base<PZG__Component>()
      .Field("key", &PZG__Component_SetPrefsInt::key)
      .Field("value", &PZG__Component_SetPrefsInt::value);
}

void PZG__Component_SetPrefsInt::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (key.empty()) return;
  // Scene data names the key; the story's own keys are spelled in SaveKeys.h.
  world().prefs().SetInt(key, value);
  world().prefs().Save();
  if (PZG_Base* element = Element()) element->PZG_End();
}

}  // namespace bb
