/*
 * Shows the consent panel until the player has agreed. Start reads the stored answer and hides the
 * panel if it is 1; OnClickAgree writes that answer after requesting a permission and running the
 * callback. The two page openers are static and need no panel, only the settings and the system
 * language.
 */
#include "game/makeup/screens/PrivacyPanel.h"

#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "game/common/GameRoot.h"
#include "game/common/SaveKeys.h"
#include "game/common/StartupSettings.h"
#include "game/platform/CommonUtils.h"
#include "game/services/GPLocalizeMgr.h"

namespace bb {

ENG_REGISTER(PrivacyPanel) {
  t.Field("allPermissionArray", &PrivacyPanel::allPermissionArray)
      .Method("OnClickAgree", &PrivacyPanel::OnClickAgree)
      .Method("OnClickRefuse", &PrivacyPanel::OnClickRefuse)
      .Method("OnClickPrivacyPolicyButton", &PrivacyPanel::OnClickPrivacyPolicyButton)
      .Method("OnClickServiceAgreementButton", &PrivacyPanel::OnClickServiceAgreementButton);
}

namespace {
// Any language name that contains "Chinese" selects the Chinese pages; all others get the English
// ones.
bool Chinese() {
  return GPLocalizeMgr::SystemLanguage().find("Chinese") != std::string::npos;
}
}  // namespace

void PrivacyPanel::Start() {
  if (world().prefs().GetInt(SaveKeys::kUserChooseAgree, 0) == 1) node()->SetActive(false);
}

void PrivacyPanel::OnClickAgree() {
  RequestPermission();
  if (callback) callback();
  node()->SetActive(false);
  // Saved at once, so the next Start finds the answer. A refusal writes nothing, and the panel
  // shows again.
  world().prefs().SetInt(SaveKeys::kUserChooseAgree, 1);
  world().prefs().Save();
}

void PrivacyPanel::OnClickRefuse() {
  world().RequestQuit();
}

// The search resumes after the last step tried, so a permission is not requested twice by the same
// panel. With the single default entry, the first call requests it unless it is granted, and later
// calls do nothing.
void PrivacyPanel::RequestPermission() {
  for (int step = currentRequestPermissionStep + 1;
       step < static_cast<int>(allPermissionArray.size()); ++step) {
    currentRequestPermissionStep = step;
    if (CommonUtils::CheckAndroidPermission(allPermissionArray[step])) continue;
    CommonUtils::RequestAndroidPermission(allPermissionArray[step]);
    return;
  }
}

void PrivacyPanel::OpenPrivacyPolicy() {
  const StartupSettings& s = GameRoot::settings();
  CommonUtils::OpenURL(Chinese() ? s.privacyUrlChinese : s.privacyUrlEnglish);
}

void PrivacyPanel::OpenServiceAgreement() {
  const StartupSettings& s = GameRoot::settings();
  CommonUtils::OpenURL(Chinese() ? s.termsUrlChinese : s.termsUrlEnglish);
}

}  // namespace bb
