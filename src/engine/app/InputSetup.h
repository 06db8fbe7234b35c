// Wires input, pointer events and the UI into the app: the Input system fed by SDL events through
// the letter box, the event system, the canvas pass of the renderer, the UI keys of the scene
// dump and the player of "--input-script FILE".
#pragma once

namespace eng {

class App;
class EventSystem;
class Input;

struct InputSetup {
  // Adds the systems to the app (once) and returns the input system.
  static Input* Install(App& app);
  // Adds the UI keys ("rect", "sprite"/"texture", "color", "text") to scene dumps; idempotent.
  static void AddDumpKeys();
};

}  // namespace eng
