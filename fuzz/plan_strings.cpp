// The short strings the game splits itself: level plan entries ("Tool,level"), unlock entries
// ("Tool,index,index"), dressing and variant icon names (the variant number), and the saved
// progress ("character,level"). The input is a list of lines; each line is used in every role.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/common/CharacterDesc.h"
#include "game/makeup/flow/LevelFlow.h"
#include "game/makeup/screens/RewardVideoRequest.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line) && lines.size() < 256;)
    lines.push_back(line);
  bb::CharacterDesc desc;
  desc.levels = lines;
  desc.unlock = lines;
  desc.Init();
  for (int level = 0; level < desc.GetLevelCount(); ++level)
    desc.GetLevelTools(level);
  for (auto& line : lines) {
    int index = 0;
    bb::VariantIndex(line, index);
    int character = 0, levelIndex = 0;
    bb::LevelFlow::ParseProgress(line, character, levelIndex);
  }
  return 0;
}
