// Stores an int preference named in the scene data, then ends its element.
#pragma once

#include <string>

#include "game/puzzle/PZG__Component.h"

namespace bb {

class PZG__Component_SetPrefsInt : public PZG__Component {
 public:
  std::string key;
  int value = 0;
  void ActiveStuff(eng::Node* node) override;
};

}  // namespace bb
