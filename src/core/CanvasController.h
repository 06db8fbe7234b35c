// Stand-in for the makeup flow controller: start-up hands over to InitController once the
// configuration is in place. It only logs the hand-over and counts it; the screen stays empty.
#pragma once

#include "core/QimSingleMono.h"

namespace bb {

class CanvasController : public QimSingleMono<CanvasController> {
 public:
  void InitController();
  int initCount = 0;
};

}  // namespace bb
