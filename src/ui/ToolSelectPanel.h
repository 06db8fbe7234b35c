// The variant selection panel of the makeup tools. So far it opens, closes and hands a chosen
// index to the tool's callback: the icons, locks and reward videos come with the selection panels.
#pragma once

#include <functional>
#include <string>

#include "core/QimSingleMono.h"

namespace bb {

class ToolSelectPanel : public QimSingleMono<ToolSelectPanel> {
 public:
  // Set by the tool right after OnShow; receives the chosen index.
  std::function<void(int)> callback;

  void OnShow(int count, const std::string& toolName);
  void OnQuit();
  // An icon's name is its index: parse it and pass it on (a name that is no index is ignored).
  void ShowTool(const std::string& iconName);

  int shownCount() const { return count_; }
  const std::string& shownTool() const { return toolName_; }

 private:
  int count_ = 0;
  std::string toolName_;
};

}  // namespace bb
