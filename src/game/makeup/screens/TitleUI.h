// The title bar of a level: one item per tool in play order; waiting tools show a small icon,
// the running tool a large icon with its step counter, finished tools a finished mark.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace bb {

class ProgressItem : public eng::Component {
 public:
  eng::Ref<eng::Node> background, highlightIcon, smallIcon, smallBackground, finishIcon;
  eng::Ref<eng::Text> stepTxt;

  void InitItem(const std::string& toolName);
  void ResetItem();
  void HighlightCurItem();
  void SetFinished();

 private:
  void Show(bool bg, bool highlight, bool small, bool finish, bool smallBg, bool step);
};

class TitleUI : public eng::Component {
 public:
  eng::Ref<eng::Text> curTitleTxt;
  eng::Ref<eng::Node> itemOne, line;
  std::vector<eng::Ref<ProgressItem>> itemList;

  // One item per tool of a level's plan; the line shows when the plan counts more than one.
  void InitTitle(const std::vector<std::string>& tools, int toolCount);
  void HighlightItem(int toolIndex);
  void SetItemFinished(int toolIndex);

 private:
  void LayOutItems();
};

}  // namespace bb
