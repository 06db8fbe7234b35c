// The variant selection panel of the makeup tools. So far it only closes: the icons, locks and
// reward videos come with the selection panels.
#pragma once

#include "core/QimSingleMono.h"

namespace bb {

class ToolSelectPanel : public QimSingleMono<ToolSelectPanel> {
 public:
  void OnQuit();
};

}  // namespace bb
