/*
 * Controls a prompt that offers the store page: the node hides itself in Start, OnShow shows it if
 * the running version sorts before the channel's latest, and both buttons end in OnQuit, which
 * hides it again.
 */
#include "game/makeup/screens/UpdateUI.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameRoot.h"
#include "game/platform/AdsManager.h"
#include "game/platform/CommonUtils.h"

namespace bb {

ENG_REGISTER(UpdateUI) {
  t.Method("OnShow", &UpdateUI::OnShow)
      .Method("OnClickOkBtn", &UpdateUI::OnClickOkBtn)
      .Method("OnClickCancelBtn", &UpdateUI::OnClickCancelBtn)
      .Method("OnQuit", &UpdateUI::OnQuit);
}

void UpdateUI::Start() {
  if (auto* rect = GetComponent<eng::RectTransform>()) rect->anchoredPosition = {0, 0};
  node()->SetActive(false);
}

bool UpdateUI::IsOlder(const std::string& running, const std::string& latest) {
  return GameRoot::CompareVersions(running, latest) < 0;
}

void UpdateUI::OnShow() {
  // The result goes both ways: a running version equal to or newer than the latest hides the node.
  node()->SetActive(IsOlder(AdsRoot::GetAppVersion(), GameRoot::channelConfig().latestVersion));
}

void UpdateUI::OnClickOkBtn() {
  CommonUtils::OpenURL(GameRoot::channelConfig().storeUrl);
  OnQuit();
}

void UpdateUI::OnQuit() {
  node()->SetActive(false);
}

}  // namespace bb
