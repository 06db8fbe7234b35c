// The one door to the platform side of the app (ads, analytics, channel, version, permissions,
// vibration, browser). Facades call it by object and method name with their arguments in order,
// as the phone build calls its Java side; the answer is null when the platform does not answer.
// Without an installed bridge every facade call does nothing and answers false or "".
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/Json.h"

namespace bb {

class PlatformBridge {
 public:
  virtual ~PlatformBridge() = default;

  // object: "ads", "utils", "analytics" or "attribution"; args: a JSON array.
  virtual eng::Json Call(std::string_view object, std::string_view method,
                         const eng::Json& args) = 0;

  static PlatformBridge* Instance();
  // Replaces the bridge in use (nullptr removes it).
  static void Install(std::shared_ptr<PlatformBridge> bridge);
};

}  // namespace bb
