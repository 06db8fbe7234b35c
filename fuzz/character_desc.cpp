// A character description document: read, its plan and unlock table built, every level asked.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "engine/base/Log.h"
#include "game/common/CharacterDesc.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eng::Json doc = eng::Json::parse(data, data + size, nullptr, false, true);
  if (doc.is_discarded()) return 0;
  bb::CharacterDesc desc = bb::CharacterDesc::FromJson(doc, "fuzz");
  desc.Init();
  std::mt19937 rng(1);
  for (int level = -1; level <= desc.GetLevelCount(); ++level) {
    desc.GetLevelToolCount(level);
    for (auto& tool : desc.GetLevelTools(level))
      bb::CharacterDesc::GetToolLikes(tool, rng);
  }
  desc.Init();  // Init runs again on the same record when a character is reloaded
  return 0;
}
