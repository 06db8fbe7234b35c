// Story texts in the scene may be text keys ("ID_63"): they show in the player's language, and a
// text that is no key shows as written.
#pragma once

#include <string>

#include "game/services/GPLocalizeMgr.h"

namespace bb {

inline std::string StoryText(const std::string& text) {
  GPLocalizeMgr* texts = GPLocalizeMgr::Instance();
  if (!texts || !texts->GetIsReady() || text.empty()) return text;
  std::string value = texts->GetLocalizedValue(text);
  return value.empty() || value == texts->missingTextString ? text : value;
}

}  // namespace bb
