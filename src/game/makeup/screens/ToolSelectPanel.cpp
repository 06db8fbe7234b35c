/*
 * Offers the variants of one makeup tool as a row of icons and hands the chosen index to callback.
 * OnShow fills the row and slides the panel in; a click goes to OnClickIcon, which either applies
 * the variant at once or starts a reward request and leaves the rest to OnRewardCallback. Both
 * ways end in OnExpandOff and ShowTool. The clicked icon is kept in tempIconName and tempLockImg
 * while the request runs.
 */
#include "game/makeup/screens/ToolSelectPanel.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Assert.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/common/GameLog.h"

namespace bb {

ENG_REGISTER(ToolSelectPanel) {
  t.Field("iconTemplate", &ToolSelectPanel::iconTemplate)
      .Field("content", &ToolSelectPanel::content)
      .Field("expandOnBtn", &ToolSelectPanel::expandOnBtn)
      .Field("expandOffBtn", &ToolSelectPanel::expandOffBtn)
      .Field("toolBarIcon", &ToolSelectPanel::toolBarIcon)
      .Field("hidePos", &ToolSelectPanel::hidePos)
      .Field("showPos", &ToolSelectPanel::showPos)
      .Field("sound", &ToolSelectPanel::sound)
      .Field("freeNotice", &ToolSelectPanel::freeNotice)
      .Method("OnQuit", &ToolSelectPanel::OnQuit)
      .Method("OnExpandOn", &ToolSelectPanel::OnExpandOn)
      .Method("OnExpandOff", &ToolSelectPanel::OnExpandOff)
      .Method("ShowTool", &ToolSelectPanel::ShowTool);
}

namespace {

std::string Lower(std::string s) {
  // The character is taken as unsigned because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

void Show(const eng::Ref<eng::Button>& b, bool on) {
  if (b) b->node()->SetActive(on);
}

}  // namespace

std::string ToolSelectPanel::UnlockName(const std::string& toolName) {
  if (toolName == "meitongRight") return "MeiTong";
  if (toolName == "huameiRight") return "HuaMei";
  return toolName;
}

void ToolSelectPanel::OnShow(int count, const std::string& toolName, const VariantOwner& owner) {
  ENG_ASSERT(iconTemplate && content, "the selection panel has no icon template or icon row");
  if (toolBarIcon) {
    toolBarIcon->sprite = eng::Sprite::Load(world().resources(), "ToolBarIcon/" + Lower(toolName));
    toolBarIcon->SetNativeSize();
  }
  node()->SetActive(true);
  ClearIcons();
  // Only the lock lookup uses the shared name: for "huameiRight" the locks are those of "HuaMei",
  // while the icons are still made for "huameiRight".
  std::vector<int> locked = LockedVariants(owner, UnlockName(toolName));
  for (int i = 0; i < count && iconTemplate; ++i) {
    VariantIconNodes v = AddVariantIcon(world(), iconTemplate.get(), content.get(), owner.character,
                                        toolName, i, locked);
    if (!v.face) continue;
    if (auto* button = v.face->GetComponent<eng::Button>()) {
      eng::Ref<eng::Node> lock(v.lock);
      std::string iconName = v.icon->name();
      // Listeners already on the button are dropped, so that one click leads to one OnClickIcon.
      button->RemoveAllListeners();
      button->AddListener(eng::WhileAlive(
          this, [iconName, lock](ToolSelectPanel* p) { p->OnClickIcon(iconName, lock.get()); }));
    }
  }
  OnExpandOn();
}

void ToolSelectPanel::OnQuit() {
  // The request is cancelled before the icons go, since its callback would still apply a variant
  // to a panel that has been closed.
  reward_.Cancel();
  ClearIcons();
  node()->SetActive(false);
}

// Each slide in starts from hidePos, wherever the panel stands, while OnExpandOff starts from the
// current position. The two expand buttons swap only when the slide has ended.
void ToolSelectPanel::OnExpandOn() {
  auto* rect = eng::RectTransform::Of(node());
  if (!rect) return;
  rect->SetAnchoredPosition(hidePos);
  eng::tw::AnchorPos(rect, showPos, 0.3)
      .SetEase(eng::Ease::OutBack)
      .OnComplete(eng::WhileAlive(this, [](ToolSelectPanel* p) {
        Show(p->expandOffBtn, true);
        Show(p->expandOnBtn, false);
      }));
}

void ToolSelectPanel::OnExpandOff() {
  auto* rect = eng::RectTransform::Of(node());
  if (!rect) return;
  eng::tw::AnchorPos(rect, hidePos, 0.3)
      .SetEase(eng::Ease::InBack)
      .OnComplete(eng::WhileAlive(this, [](ToolSelectPanel* p) {
        Show(p->expandOffBtn, false);
        Show(p->expandOnBtn, true);
      }));
}

// The lock node's own active flag is the lock state, and a null lock means unlocked. For an
// unlocked icon the condition stops at its first half, so no request is started. Hiding the lock
// changes this icon only: nothing is stored here, and the next OnShow asks LockedVariants again.
void ToolSelectPanel::OnClickIcon(const std::string& iconName, eng::Node* lockImg) {
  bool locked = lockImg && lockImg->activeSelf();
  // A locked variant is free when no video can be shown, and the panel says so.
  if (!locked || !reward_.Start(eng::WhileAlive(this, &ToolSelectPanel::OnRewardCallback))) {
    if (locked) {
      lockImg->SetActive(false);
      if (freeNotice) freeNotice->Show();
    }
    OnExpandOff();
    ShowTool(iconName);
    return;
  }
  // Reached only when the request has started. OnRewardCallback takes no arguments and reads the
  // click back from these two fields.
  tempIconName = iconName;
  tempLockImg = eng::Ref<eng::Node>(lockImg);
}

void ToolSelectPanel::OnRewardCallback() {
  if (tempLockImg) tempLockImg->SetActive(false);
  OnExpandOff();
  ShowTool(tempIconName);
}

// A name from which VariantIndex gets no index is ignored, and callback is not called.
void ToolSelectPanel::ShowTool(const std::string& iconName) {
  int index = 0;
  if (VariantIndex(iconName, index) && callback) callback(index);
}

void ToolSelectPanel::ClearIcons() {
  if (!content) return;
  // The template may itself sit in the row; destroying it would leave nothing to clone for the
  // next tool.
  for (eng::Node* icon : content->children())
    if (icon != iconTemplate.get()) world().Destroy(icon);
}

}  // namespace bb
