// A character description document: read, its plan and unlock table built, every level asked.
#include <random>

#include "DocumentTarget.h"
#include "game/common/CharacterDesc.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  return bbfuzz::SilenceLog();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<eng::Json> doc = bbfuzz::ParseDocument(data, size);
  if (!doc) return 0;
  bb::CharacterDesc desc = bb::CharacterDesc::FromJson(*doc, "fuzz");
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
