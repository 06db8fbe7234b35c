// A scene document: parsed as the resource loader parses it and built, every top-level node with
// its references, without waking it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Json doc = eng::Json::parse(data, data + size, nullptr, false, true);
  if (doc.is_discarded()) return 0;
  // The documents' own folder only: templates and scenes are found, pictures are not (a
  // missing picture is a placeholder), so runs stay short.
  static eng::World* world = [] {
    auto* w = new eng::World();
    w->resources().SetRoots({BLUSHBOX_SOURCE_ASSETS});
    return w;
  }();
  eng::ValidateScene(*world, doc, "fuzz");
  world->Step(1.0 / 60);
  return 0;
}
