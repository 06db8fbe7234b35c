/*
 * Builds a row of icons for one dressing step and turns taps into calls of callback with the
 * icon's index. OnShow clears the old row, creates the new icons and connects each button to
 * OnClickIcon. That method either reports the choice at once or leaves the icon and its lock in
 * tempIcon and tempLockImg, from which OnRewardCallback finishes the same work after the video.
 * The index travels in the icon's node name, which ShowTool reads back. OnShow does not set
 * callback, so whoever opens the panel must.
 */
#include "game/makeup/screens/DressingSelectPanel.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "game/common/GameLog.h"
#include "game/platform/AdsManager.h"
#include "game/services/AudioManager.h"

namespace bb {

ENG_REGISTER(DressingSelectPanel) {
  t.Field("iconTemplate", &DressingSelectPanel::iconTemplate)
      .Field("content", &DressingSelectPanel::content)
      .Field("sound", &DressingSelectPanel::sound)
      .Field("freeNotice", &DressingSelectPanel::freeNotice)
      .Method("ClearIcons", &DressingSelectPanel::ClearIcons)
      .Method("ShowTool", &DressingSelectPanel::ShowTool)
      .Method("ShowIcon", &DressingSelectPanel::ShowIcon);
}

// Each missing link of the layout gives null instead of an access out of range, and ApplyCheckMark
// then leaves the marks alone.
eng::Toggle* DressingSelectPanel::CheckMark(eng::Node* icon) {
  if (!icon) return nullptr;
  auto children = icon->children();
  if (children.size() < 2) return nullptr;
  auto inner = children[1]->children();
  return inner.empty() ? nullptr : inner[0]->GetComponent<eng::Toggle>();
}

void DressingSelectPanel::Start() {
  if (!shown_) node()->SetActive(false);
}

void DressingSelectPanel::OnShow(int count, const std::string& toolName,
                                 const VariantOwner& owner) {
  ENG_ASSERT(iconTemplate && content, "the dressing panel has no icon template or icon row");
  // Set before the node is activated, so that Start leaves the panel open whenever it runs.
  shown_ = true;
  if (AdsManager* ads = AdsManager::Instance()) ads->HideBanner();
  node()->SetActive(true);
  // Also cancels a reward request left from the previous step, which would otherwise report into
  // this one.
  ClearIcons();
  std::vector<int> locked = LockedVariants(owner, toolName);
  for (int i = 0; i < count && iconTemplate; ++i) {
    VariantIconNodes v = AddVariantIcon(world(), iconTemplate.get(), content.get(), owner.character,
                                        toolName, i, locked);
    if (!v.icon) continue;
    // Added even when the icon has no check mark, so the entries stay in creation order;
    // ApplyCheckMark skips the empty ones.
    checkboxes.emplace_back(CheckMark(v.icon));
    if (!v.face) continue;
    if (auto* button = v.face->GetComponent<eng::Button>()) {
      // The listener can outlive the icon, so it holds Refs rather than raw pointers, and
      // OnClickIcon tests both for null.
      eng::Ref<eng::Node> iconRef(v.icon), lock(v.lock);
      button->RemoveAllListeners();
      button->AddListener(eng::WhileAlive(this, [iconRef, lock](DressingSelectPanel* p) {
        p->OnClickIcon(iconRef.get(), lock.get());
      }));
    }
  }
}

// The request is cancelled before the icons go, since its callback works on one of them. The
// template is spared because it may itself be a child of content.
void DressingSelectPanel::ClearIcons() {
  reward_.Cancel();
  checkboxes.clear();
  if (!content) return;
  for (eng::Node* icon : content->children())
    if (icon != iconTemplate.get()) world().Destroy(icon);
}

void DressingSelectPanel::Close() {
  ClearIcons();
  node()->SetActive(false);
}

void DressingSelectPanel::OnClickIcon(eng::Node* icon, eng::Node* lockImg) {
  if (!icon) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySoundOnce(sound);
  bool locked = lockImg && lockImg->activeSelf();
  // True means a video is on its way: nothing is reported or checked yet, and OnRewardCallback
  // does both later. False lets a locked item fall through to the free path.
  if (locked && reward_.Start(eng::WhileAlive(this, &DressingSelectPanel::OnRewardCallback))) {
    tempIcon = eng::Ref<eng::Node>(icon);
    tempLockImg = eng::Ref<eng::Node>(lockImg);
    return;
  }
  if (locked) {
    // No video to watch: the item is the player's, and the panel says so.
    lockImg->SetActive(false);
    if (freeNotice) freeNotice->Show();
  }
  // The callback gets the same index whether the tap checks the icon or switches it off, so the
  // receiver has to keep track of that itself.
  ShowTool(icon->name());
  ApplyCheckMark(icon);
}

void DressingSelectPanel::OnRewardCallback() {
  if (tempLockImg) tempLockImg->SetActive(false);
  if (!tempIcon) return;
  ShowTool(tempIcon->name());
  ApplyCheckMark(tempIcon.get());
}

// A tap on the checked icon switches it off; any other tap checks that icon alone.
void DressingSelectPanel::ApplyCheckMark(eng::Node* icon) {
  eng::Toggle* mark = CheckMark(icon);
  if (!mark) return;
  if (mark->isOn) {
    mark->SetIsOn(false);
    return;
  }
  // Clears the tapped icon's box as well, so its mark must be set after the loop.
  for (auto& box : checkboxes)
    if (box) box->SetIsOn(false);
  mark->SetIsOn(true);
}

// A name that yields no index is dropped without calling callback.
void DressingSelectPanel::ShowTool(const std::string& iconName) {
  int index = 0;
  if (VariantIndex(iconName, index) && callback) callback(index);
}

}  // namespace bb
