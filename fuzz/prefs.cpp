// The preference store's file: any bytes a damaged or planted prefs.json may hold are read, and
// what was read is written back the way a save writes it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Prefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::Prefs::Values values;
  if (!eng::Prefs::Parse(text, values)) return 0;
  std::string saved = eng::Prefs::Serialize(values);
  eng::Prefs::Values again;
  // What a save writes must read back as the same store.
  if (!eng::Prefs::Parse(saved, again) || again != values) __builtin_trap();
  return 0;
}
