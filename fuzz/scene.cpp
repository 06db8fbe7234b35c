// A scene document: parsed as the resource loader parses it and built, every top-level node with
// its references, without waking it.
#include "DocumentTarget.h"
#include "engine/scene/Prefab.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return bbfuzz::SilenceLog();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return bbfuzz::BuildDocument(data, size, [](eng::World& world, const eng::Json& doc) {
    eng::ValidateScene(world, doc, "fuzz");
  });
}
