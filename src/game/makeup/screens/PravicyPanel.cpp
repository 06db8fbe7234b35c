/*
 * Asks for the player's consent and remembers it under kUserChooseAgree, the key PrivacyPanel uses
 * too, so agreeing on one panel also hides the other when it starts. Agreeing requests a
 * permission, runs the callback, hides the panel and saves the answer; refusing asks the world to
 * quit and stores nothing.
 */
#include "game/makeup/screens/PravicyPanel.h"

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

ENG_REGISTER(PravicyPanel) {
  t.Field("allPermissionArray", &PravicyPanel::allPermissionArray)
      .Method("OnClickAgree", &PravicyPanel::OnClickAgree)
      .Method("OnClickRefuse", &PravicyPanel::OnClickRefuse)
      .Method("OnClickPrivacyPolicyButton", &PravicyPanel::OnClickPrivacyPolicyButton)
      .Method("OnClickServiceAgreementButton", &PravicyPanel::OnClickServiceAgreementButton);
}

namespace {
bool Chinese() {
  // A search within the name, so "ChineseSimplified" would count as well as "Chinese".
  return GPLocalizeMgr::SystemLanguage().find("Chinese") != std::string::npos;
}
}  // namespace

void PravicyPanel::Start() {
  if (world().prefs().GetInt(SaveKeys::kUserChooseAgree, 0) == 1) node()->SetActive(false);
}

void PravicyPanel::OnClickAgree() {
  RequestPermission();
  if (callback) callback();
  node()->SetActive(false);
  world().prefs().SetInt(SaveKeys::kUserChooseAgree, 1);
  world().prefs().Save();
}

void PravicyPanel::OnClickRefuse() {
  world().RequestQuit();
}

// Requests at most one permission per call, skipping those already granted. If step 0 is granted,
// step 1 is requested and remembered, and the next call goes on at step 2. Past the end of the
// array nothing happens.
void PravicyPanel::RequestPermission() {
  for (int step = currentRequestPermissionStep + 1;
       step < static_cast<int>(allPermissionArray.size()); ++step) {
    currentRequestPermissionStep = step;
    if (CommonUtils::CheckAndroidPermission(allPermissionArray[step])) continue;
    CommonUtils::RequestAndroidPermission(allPermissionArray[step]);
    return;
  }
}

void PravicyPanel::OpenPrivacyPolicy() {
  const StartupSettings& s = GameRoot::settings();
  CommonUtils::OpenURL(Chinese() ? s.privacyUrlChinese : s.privacyUrlEnglish);
}

void PravicyPanel::OpenServiceAgreement() {
  const StartupSettings& s = GameRoot::settings();
  CommonUtils::OpenURL(Chinese() ? s.termsUrlChinese : s.termsUrlEnglish);
}

}  // namespace bb
