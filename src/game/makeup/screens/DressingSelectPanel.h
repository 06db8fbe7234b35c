// The dressing panel: a row of icons of the current character's items (hair, headwear, earrings,
// ...) that stays open and works like radio buttons that can also be switched off, each tap
// reporting the icon's index to the dressing tool. Locked items play a reward video first.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Node.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Selectable.h"
#include "game/makeup/screens/RewardVideoRequest.h"
#include "game/ui/TimedShow.h"

namespace bb {

class DressingSelectPanel : public eng::Singleton<DressingSelectPanel> {
 public:
  eng::Ref<eng::Node> iconTemplate;
  eng::Ref<eng::Node> content;  // parent of the icons
  std::function<void(int)> callback;
  std::vector<eng::Ref<eng::Toggle>> checkboxes;  // check marks of the icons, in creation order
  std::shared_ptr<eng::AudioClip> sound;          // played on every tap
  eng::Ref<eng::Node> tempIcon;
  eng::Ref<eng::Node> tempLockImg;
  // Says that a locked item is free this time, when no video can be shown for it.
  eng::Ref<TimedShow> freeNotice;

  // Shows the owner's items of a dressing step; the banner makes room for the panel.
  void OnShow(int count, const std::string& toolName, const VariantOwner& owner);
  void ClearIcons();
  // Clears the icons and hides the panel: once a dressing step is over, an empty panel would
  // stay over every later level (and over the lipstick's lower swatches).
  void Close();
  void OnClickIcon(eng::Node* icon, eng::Node* lockImg);
  void ShowTool(const std::string& iconName);
  void ShowIcon(const std::string& iconName) { ShowTool(iconName); }
  void OnRewardCallback();
  bool rewardPending() const { return reward_.pending(); }

  // The check mark of an icon: the first child of its second child.
  static eng::Toggle* CheckMark(eng::Node* icon);

 protected:
  // The scene keeps the panel's node active so that the dressing tools can find it; it hides
  // itself on its first frame unless a tool has opened it already.
  void Start() override;

 private:
  bool shown_ = false;
  void ApplyCheckMark(eng::Node* icon);
  RewardVideoRequest reward_;
};

}  // namespace bb
