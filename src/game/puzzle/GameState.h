// The states of a puzzle element and the kinds of dispatch that activate puzzle components.
// Wait, Start and End are states an element is in; the rest only name dispatches and are never
// stored as an element's state.
#pragma once

#include "engine/scene/Json.h"

namespace bb {

enum class GameState {
  Wait = 0,
  Start = 1,
  End = 2,
  Tap = 3,
  TriggerStay = 4,
  TapThenRelease = 5,
  Tap2 = 6,
  TriggerEnter = 7,
  TriggerExit = 8,
  OnCall = 9,
  OnRight = 10,
  OnWrong = 11,
  Click = 12,
  MultiTap = 13,
};

}  // namespace bb

// Scene data names the kinds by name ("Tap") or by number (3).
ENG_ENUM_NAMES(bb::GameState, "Wait", "Start", "End", "Tap", "TriggerStay", "TapThenRelease",
               "Tap2", "TriggerEnter", "TriggerExit", "OnCall", "OnRight", "OnWrong", "Click",
               "MultiTap");
