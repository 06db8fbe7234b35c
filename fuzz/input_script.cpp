// Input scripts: parsed, then played frame by frame into a world's input (bounded, as a run's
// --frames bounds it).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/harness/InputScript.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);
  eng::InputScript script;
  std::string error;
  if (!eng::InputScript::Parse(source, "fuzz", script, error)) return 0;
  // The world and input are created for the first script that parses and kept for later ones, so
  // their state carries over between inputs.
  static eng::World* world = new eng::World();
  static eng::Input* input = new eng::Input(*world);
  eng::InputScriptPlayer::Hooks hooks;
  // The hooks report success without writing a file.
  hooks.screenshot = [](const std::string&) { return true; };
  hooks.dump = [](const std::string&) { return true; };
  eng::InputScriptPlayer player(*world, *input, script, hooks);
  // Advance runs before Step, so a frame sees the input scripted for it. A long script is cut off
  // after 2000 frames.
  for (int frame = 0; frame < 2000 && player.Advance(); ++frame)
    world->Step(1.0 / 60);
  return 0;
}
