// Puts the localized text of its key into the UI text on its node when it starts. Texts are set
// once and not refreshed.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace bb {

class GPLocalizedText : public eng::Component {
 public:
  std::string key;
  eng::Ref<eng::Text> selfText;

 protected:
  void Start() override;
};

}  // namespace bb
