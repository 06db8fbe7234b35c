// A prefab document: parsed as the resource loader parses it (comments allowed) and built with
// every component type the game registers, without waking it.
#include "DocumentTarget.h"

#include "engine/scene/Prefab.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return bbfuzz::SilenceLog();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return bbfuzz::BuildDocument(data, size, [](eng::World& world, const eng::Json& doc) {
    eng::Validate(world, doc, "fuzz");
  });
}
