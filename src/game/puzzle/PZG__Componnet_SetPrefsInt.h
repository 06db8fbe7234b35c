// Stores an int preference named in the scene data, then ends its element.
#pragma once

#include <string>

#include "game/puzzle/PZG__Componnet.h"

namespace bb {

class PZG__Componnet_SetPrefsInt : public PZG__Componnet {
 public:
  std::string key;
  int value = 0;
  void ActiveStuff(eng::Node* node) override;
};

}  // namespace bb
