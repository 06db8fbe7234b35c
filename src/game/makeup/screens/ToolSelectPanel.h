// The variant panel of the makeup tools: a row of icons of a character's variants that slides in
// from the side and reports the chosen index to the tool. Variants listed in the
// character's unlock table carry a lock; a locked icon plays a reward video first and is applied
// when the video completes (or at once when no video can be shown).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/makeup/screens/RewardVideoRequest.h"
#include "game/ui/TimedShow.h"

namespace bb {

class ToolSelectPanel : public eng::Singleton<ToolSelectPanel> {
 public:
  eng::Ref<eng::Node> iconTemplate;
  eng::Ref<eng::Node> content;
  eng::Ref<eng::Button> expandOnBtn;
  eng::Ref<eng::Button> expandOffBtn;
  eng::Ref<eng::UIImage> toolBarIcon;
  std::function<void(int)> callback;
  eng::Vec2 hidePos{456, 613};
  eng::Vec2 showPos{-466, 613};
  std::shared_ptr<eng::AudioClip> sound;  // kept for the scene; not played
  std::string tempIconName;
  eng::Ref<eng::Node> tempLockImg;
  // Says that a locked variant is free this time, when no video can be shown for it.
  eng::Ref<TimedShow> freeNotice;

  void OnShow(int count, const std::string& toolName, const VariantOwner& owner);
  void OnQuit();
  void OnExpandOn();
  void OnExpandOff();
  void OnClickIcon(const std::string& iconName, eng::Node* lockImg);
  void ShowTool(const std::string& iconName);
  void OnRewardCallback();
  void ClearIcons();
  bool rewardPending() const { return reward_.pending(); }

  // The unlock-table entry of a tool name: the right-eye names of the lens and brow tools share
  // the entry of their tool.
  static std::string UnlockName(const std::string& toolName);

 private:
  RewardVideoRequest reward_;
};

}  // namespace bb
