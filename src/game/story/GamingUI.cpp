/*
 * Drives the screen parts of a story level: panels are shown and hidden through their canvas
 * groups, and found items are flown into banner slots. An item's place in the node tree is the
 * banner's only record: a slot with no child is free, and an item in flight sits under temp. The
 * flag doing is raised for the length of a flight and read through Busy. ShowWin reports the
 * finished level to the menu, resets the win screen and then builds it up in a timed routine.
 */
#include "game/story/GamingUI.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/services/SoundController.h"
#include "game/story/ItemContainer.h"
#include "game/story/MenuController.h"
#include "game/story/StoryLevelRoot.h"
#include "game/story/StoryText.h"

namespace bb {

ENG_REGISTER(GamingUI) {
  t.Field("bannerItems", &GamingUI::bannerItems)
      .Field("temp", &GamingUI::temp)
      .Field("banner", &GamingUI::banner)
      .Field("hint", &GamingUI::hint)
      .Field("backBtn", &GamingUI::backBtn)
      .Field("hintStoryBtn", &GamingUI::hintStoryBtn)
      .Field("mainUI", &GamingUI::mainUI)
      .Field("taskGroup", &GamingUI::taskGroup)
      .Field("taskMsg", &GamingUI::taskMsg)
      .Field("winUI", &GamingUI::winUI)
      .Field("fadeGroup", &GamingUI::fadeGroup)
      .Field("skeleton", &GamingUI::skeleton)
      .Field("finishPic", &GamingUI::finishPic)
      .Field("finishMsg", &GamingUI::finishMsg)
      .Method("ShowTask", &GamingUI::ShowTask)
      .Method("SetTaskMsg", &GamingUI::SetTaskMsg)
      .Method("CleanItems", &GamingUI::CleanItems)
      .Method("ResetItems", &GamingUI::ResetItems)
      .Method("ShowWin", &GamingUI::ShowWin)
      .Method("HideWin", &GamingUI::HideWin)
      .Method("BannerVisible", &GamingUI::BannerVisible)
      .Method("MainUI_Visible", &GamingUI::MainUI_Visible)
      .Method("TopBtnInteractable", &GamingUI::TopBtnInteractable);
}

ENG_REGISTER(GameEndUI) {
  t.Field("uiGroup", &GameEndUI::uiGroup)
      .Field("explanation_text", &GameEndUI::explanation_text)
      .Field("pinyin_text", &GameEndUI::pinyin_text)
      .Field("word_text", &GameEndUI::word_text)
      .Method("ShowPanelUI", &GameEndUI::ShowPanelUI);
}

ENG_REGISTER(FailurePanel) {
  t.Field("restartBtn", &FailurePanel::restartBtn);
}

namespace {

// Alpha and raycast blocking change together, so a hidden group does not go on catching taps meant
// for what lies under it.
void ShowGroup(eng::CanvasGroup* g, bool b) {
  if (!g) return;
  g->alpha = b ? 1.0f : 0.0f;
  g->blocksRaycasts = b;
}

}  // namespace

void GamingUI::TopBtnInteractable(bool b) {
  if (backBtn) backBtn->interactable = b;
  if (hintStoryBtn) hintStoryBtn->interactable = b;
}

void GamingUI::BannerVisible(bool b) {
  ShowGroup(banner.get(), b);
  ShowGroup(hint.get(), b);
}

void GamingUI::MainUI_Visible(bool b) {
  ShowGroup(mainUI.get(), b);
}

void GamingUI::ShowTask() {
  if (!taskGroup) return;
  // An earlier fade on the panel is ended first, so that two fades do not pull at the same alpha.
  eng::tw::Kill(world(), taskGroup.get());
  eng::tw::Fade(taskGroup.get(), 1, 0.6);
  taskGroup->blocksRaycasts = true;
}

// A message that is not empty changes the text alone; the panel becomes visible through ShowTask.
void GamingUI::SetTaskMsg(const std::string& msg) {
  if (taskMsg) taskMsg->SetText(StoryText(msg));
  // No task, no panel: a level that clears the line at its start (before its talk tells the
  // task) would otherwise show the panel of the last level played, white and empty.
  if (msg.empty() && taskGroup) {
    // A fade begun by ShowTask may still be running and would raise the alpha again after it is
    // set to 0 here.
    eng::tw::Kill(world(), taskGroup.get());
    taskGroup->alpha = 0;
    taskGroup->blocksRaycasts = false;
  }
}

eng::Node* GamingUI::EmptySlot() const {
  if (!bannerItems) return nullptr;
  for (eng::Node* slot : bannerItems->children())
    if (slot->childCount() == 0) return slot;
  return nullptr;
}

void GamingUI::Awake() {
  eng::Singleton<GamingUI>::Awake();
  IItemBanner::SetCurrent(this);
}

void GamingUI::CleanItems() {
  StopAllRoutines();
  // A flight stopped half way never reaches the line that releases `doing`; without this every
  // later item of the level would wait for it forever.
  doing = false;
  if (bannerItems) {
    std::vector<eng::Node*> slots = bannerItems->children();
    for (auto it = slots.rbegin(); it != slots.rend(); ++it)
      if ((*it)->childCount() > 0) world().Destroy((*it)->child(0));
  }
  // An item caught in flight hangs under temp and not in a slot, so the loop above does not reach
  // it.
  if (temp && temp->childCount() > 0) world().Destroy(temp->child(0));
  BannerVisible(true);
}

void GamingUI::ResetItems() {
  if (!bannerItems) return;
  std::vector<eng::Node*> slots = bannerItems->children();
  // The items are collected before the first one moves, so the moves cannot disturb the search.
  // With slots holding A, nothing, B, the list is A, B and the result is A, B, nothing. There are
  // never more items than slots, so slots[j] exists.
  std::vector<eng::Node*> items;
  for (eng::Node* slot : slots)
    if (slot->childCount() > 0) items.push_back(slot->child(0));
  for (size_t j = 0; j < items.size(); ++j) {
    items[j]->SetParent(slots[j], false);
    items[j]->SetLocalPosition({0, 0, 0});
  }
  BannerVisible(true);
}

void GamingUI::MovingItem(PZG_Base* element) {
  if (element) MovingItem(element->node(), nullptr, false);
}

void GamingUI::MovingItem(eng::Node* item, const eng::SpritePtr& itemIcon, bool canUseOnDrag) {
  // The slot is picked before the flight but stays empty until the item lands. A second call
  // during the flight would therefore pick the same slot, so callers need to wait until Busy is
  // false.
  eng::Node* slot = EmptySlot();
  if (!item || !slot) return;
  StartRoutine(Fly(item, slot, itemIcon, canUseOnDrag));
}

eng::Routine GamingUI::Fly(eng::Ref<eng::Node> item, eng::Ref<eng::Node> slot,
                           eng::SpritePtr itemIcon, bool canUseOnDrag) {
  doing = true;
  auto* image = item->GetComponent<eng::UIImage>();
  float w = 1;
  // The longer side decides the scale, so the whole picture fits the slot: 386 by 200 pixels gives
  // 193 / 386 = 0.5. The floor of 1 keeps the division below from meeting a zero size.
  if (image && image->sprite) w = std::max({image->sprite->rect.w, image->sprite->rect.h, 1.0f});
  // Under temp the item keeps its place on the screen and no longer counts as a child of where it
  // was found.
  if (temp) item->SetParent(temp.get(), true);
  eng::tw::Move(item.get(), slot->position(), 0.6);
  // Slots are 193 canvas units wide; the item's picture is w pixels at scale 1.
  eng::tw::Scale(item.get(), 193.0f / w, 0.6);
  co_await eng::Wait(0.6);
  // Either node may have been destroyed during the wait. The flag is released on this path too, or
  // the banner would stay busy.
  if (!item || !slot) {
    doing = false;
    co_return;
  }
  if (itemIcon && image) {
    // The flight's scale was worked out for the old picture; the new icon is shown at its own
    // size, so the scale goes back to 1.
    item->SetLocalScale({1, 1, 1});
    image->sprite = itemIcon;
    image->SetNativeSize();
  }
  item->SetParent(slot.get(), true);
  auto* container = item->GetComponent<ItemContainer>();
  // An item that already carries a container keeps it, and just its drag setting is updated.
  if (!container) container = item->AddComponent<ItemContainer>();
  container->useItemOnDrag = canUseOnDrag;
  doing = false;
}

void GamingUI::ShowWin() {
  eng::Log("<color=blue>show win UI !</color>");
  StoryLevelRoot* level = StoryLevelRoot::Instance();
  if (MenuController* menu = MenuController::Instance())
    menu->StoryLevelFinish(level ? level->levelIndex : 0);
  if (SoundController* sound = SoundController::Instance()) sound->PlaySound(SoundType::StoryWin);
  // The win screen goes back to its hidden state first, so the fades in WinSequence start from 0
  // even when the level is won again.
  HideWin();
  StartRoutine(WinSequence());
}

void GamingUI::HideWin() {
  // Either reference may be unset, so the loop tests each pointer before using it.
  for (eng::CanvasGroup* g : {winUI.get(), fadeGroup.get()}) {
    if (!g) continue;
    g->blocksRaycasts = false;
    g->alpha = 0;
  }
  if (skeleton) skeleton->SetAnimation(0, "1", false);
}

eng::Routine GamingUI::WinSequence() {
  StoryLevelRoot* level = StoryLevelRoot::Instance();
  SetTaskMsg("");
  MainUI_Visible(true);
  if (finishPic) finishPic->sprite = level ? level->finishPic : nullptr;
  if (finishMsg) finishMsg->SetText(level ? StoryText(level->levelFinishMsg) : "");
  if (winUI) {
    winUI->blocksRaycasts = true;
    winUI->interactable = true;
    eng::tw::Fade(winUI.get(), 1, 0.6);
  }
  co_await eng::Wait(0.6);
  if (skeleton) {
    skeleton->SetAnimation(0, "2", false);
    // The loop is queued behind the entrance on the same track, so it begins when the entrance
    // ends.
    skeleton->AddAnimation(0, "3", true, 0);
  }
  co_await eng::Wait(0.6346);
  if (fadeGroup) {
    eng::tw::Fade(fadeGroup.get(), 1, 0.2);
    fadeGroup->blocksRaycasts = true;
  }
  // Cleared a second time because a task line may have been set during the two waits above, about
  // 1.23 s together.
  SetTaskMsg("");
}

void GameEndUI::ShowPanelUI(bool state) {
  if (!uiGroup) return;
  uiGroup->alpha = state ? 1.0f : 0.0f;
  uiGroup->interactable = state;
  uiGroup->blocksRaycasts = state;
}

}  // namespace bb
