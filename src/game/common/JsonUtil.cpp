/*
 * Holds the scalar readers and the parse step beneath the JsonUtil templates; a reader that
 * returns false leaves out untouched.
 */
#include "game/common/JsonUtil.h"

#include <algorithm>

namespace bb {

bool JsonUtil::ReadValue(const eng::Json& j, int& out) {
  if (j.is_number_integer()) {
    // Clamped: a huge number in a downloaded document must not wrap into a surprising switch.
    if (j.is_number_unsigned()) {
      // Unsigned values are compared as uint64_t, since one above the int64_t range would turn
      // negative there; 3000000000 becomes 2147483647.
      out =
          static_cast<int>(std::min<uint64_t>(j.get<uint64_t>(), std::numeric_limits<int>::max()));
    } else {
      int64_t v = j.get<int64_t>();
      out = static_cast<int>(
          std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return true;
  }
  if (j.is_number_float()) {
    // Fractions are dropped toward zero, so -2.9 reads as -2.
    double v = std::trunc(j.get<double>());
    out = static_cast<int>(
        std::clamp<double>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return true;
  }
  return false;
}

bool JsonUtil::ReadValue(const eng::Json& j, std::string& out) {
  if (!j.is_string()) return false;
  out = j.get<std::string>();
  return true;
}

std::optional<eng::Json> JsonUtil::Parse(std::string_view json) {
  // With exceptions off, bad text comes back as a discarded value, which must be checked before
  // use.
  eng::Json doc = eng::Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    eng::LogWarning("JSON document is not valid JSON (", json.size(), " bytes); using defaults");
    return std::nullopt;
  }
  return doc;
}

}  // namespace bb
