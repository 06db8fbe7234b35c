// The privacy consent panel, shown until the player agrees; agreeing also asks for the phone-state
// permission, refusing quits the game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace bb {

class PrivacyPanel : public eng::Component {
 public:
  std::function<void()> callback;
  std::vector<std::string> allPermissionArray{"android.permission.READ_PHONE_STATE"};
  int currentRequestPermissionStep = -1;

  void OnClickAgree();
  void OnClickRefuse();
  void RequestPermission();
  void OnClickPrivacyPolicyButton() { OpenPrivacyPolicy(); }
  void OnClickServiceAgreementButton() { OpenServiceAgreement(); }
  // The pages in the player's language; the settings screen opens the same ones.
  static void OpenPrivacyPolicy();
  static void OpenServiceAgreement();

 protected:
  void Start() override;
};

}  // namespace bb
