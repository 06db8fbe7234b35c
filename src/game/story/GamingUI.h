// The screen furniture of a running story level: the item banner (each child of bannerItems is a
// slot holding at most one item, its first child), the task panel, the top buttons, the in-level
// main UI and the win screen, built up over 0.6 + 0.6346 + 0.2 s with its skeletal animation
// ("1" hidden, "2" the entrance, "3" the idle loop). GameEndUI and FailurePanel are the level's
// end and failure panels.
#pragma once

#include <string>

#include "engine/anim/Skeleton.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/puzzle/IItemBanner.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

// Also the item banner the puzzle elements hand found items to (it makes itself current as it
// wakes).
class GamingUI : public eng::Singleton<GamingUI>, public IItemBanner {
 public:
  eng::Ref<eng::Node> bannerItems;
  eng::Ref<eng::Node> temp;
  eng::Ref<eng::CanvasGroup> banner, hint;
  eng::Ref<eng::Button> backBtn, hintStoryBtn;
  eng::Ref<eng::CanvasGroup> mainUI;
  eng::Ref<eng::CanvasGroup> taskGroup;
  eng::Ref<eng::Text> taskMsg;
  bool doing = false;
  eng::Ref<eng::CanvasGroup> winUI, fadeGroup;
  eng::Ref<eng::SkeletonGraphic> skeleton;
  eng::Ref<eng::UIImage> finishPic;
  eng::Ref<eng::Text> finishMsg;

  void TopBtnInteractable(bool b);
  void BannerVisible(bool b);
  void MainUI_Visible(bool b);
  void ShowTask();
  void SetTaskMsg(const std::string& msg);
  // Stops a flight in progress (and releases `doing`), destroys every banner item and shows the
  // empty banner.
  void CleanItems();
  // Closes the banner up towards its first slot, order kept.
  void ResetItems();
  // Flies the element's node into the first empty slot, without a new icon.
  void MovingItem(PZG_Base* element) override;
  bool Busy() const override { return doing; }
  eng::Node* Scratch() override { return temp.get(); }
  // Flies item into the first empty slot in 0.6 s, scaled to fit it; with itemIcon the item
  // then shows that picture at its native size. Nothing happens while every slot is full.
  void MovingItem(eng::Node* item, const eng::SpritePtr& itemIcon, bool canUseOnDrag);
  void ShowWin();
  void HideWin();

  // The first slot without an item, nullptr when the banner is full.
  eng::Node* EmptySlot() const;

 protected:
  void Awake() override;

 private:
  eng::Routine Fly(eng::Ref<eng::Node> item, eng::Ref<eng::Node> slot, eng::SpritePtr itemIcon,
                   bool canUseOnDrag);
  eng::Routine WinSequence();
};

class GameEndUI : public eng::Singleton<GameEndUI> {
 public:
  eng::Ref<eng::CanvasGroup> uiGroup;
  eng::Ref<eng::Text> explanation_text, pinyin_text, word_text;

  void ShowPanelUI(bool state);
};

// Carries the failure panel's restart button; the scene wires what it does.
class FailurePanel : public eng::Component {
 public:
  eng::Ref<eng::Button> restartBtn;
};

}  // namespace bb
