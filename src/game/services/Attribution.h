// The hand-off to the attribution service on the platform side. StartService starts the service
// with the app's identifiers (skipped without an app token) and reports the start to the event
// tracker; when the service answers with the install's attribution (OnAttributionChanged), the
// answer goes on to the analytics as user properties and to the tracker as its network. The
// service sends its answers to the scene node named "Adjust", which carries this behaviour.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Json.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Singleton.h"

namespace bb {

struct AnalyticsSettings;

class Attribution : public eng::Singleton<Attribution> {
 public:
  // The node the service's answers are addressed to.
  static constexpr const char* kReceiverName = "Adjust";

  // Local wall-clock seconds since 1970 when this behaviour was created; the answer's delay is
  // measured from here.
  int64_t startTime = 0;
  // The tracker the build was distributed with ("" for none), remembered at start.
  std::string defaultTracker;

  void StartService(const AnalyticsSettings& ids);
  // The service's answer: an object with "adid", "network", "adgroup", "campaign", "creative",
  // "clickLabel", "trackerName" and "trackerToken"; a missing or non-text field counts as "".
  void OnAttributionChanged(const eng::Json& attribution);
  // Hands an answer to the instance (the platform's entry point); false without one.
  static bool Deliver(const eng::Json& attribution);
  // Hands an answer over after `seconds` of game time, as a platform answer arrives between
  // frames.
  void DeliverLater(eng::Json attribution, double seconds);

 protected:
  void Awake() override;

 private:
  eng::Routine AnswerAfter(eng::Json attribution, double seconds);
};

}  // namespace bb
