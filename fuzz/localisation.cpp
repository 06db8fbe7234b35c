// The tab-separated text table: the first byte picks the language asked for, the rest is the
// table.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Log.h"
#include "game/services/GPLocalizeMgr.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* kLanguages[] = {"English", "Chinese", "", "Japanese", "E", "Chinese\t"};
  if (size == 0) return 0;
  std::string language = kLanguages[data[0] % std::size(kLanguages)];
  std::string_view table(reinterpret_cast<const char*>(data + 1), size - 1);
  std::map<std::string, std::string> texts;
  bb::GPLocalizeMgr::ParseTable(table, language, texts);
  bb::GPLocalizeMgr::LanguageNameFromLocale(table.substr(0, 8));
  bb::GPLocalizeMgr::LanguageName(table.substr(0, 16));
  return 0;
}
