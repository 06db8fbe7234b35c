// Local wall-clock times as seconds counted like UTC from 1970 (so day arithmetic ignores time
// zones and summer time), and their one stored text form "yyyy-MM-dd HH:mm:ss", which does not
// depend on the player's culture settings.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace bb {

class DateText {
 public:
  static constexpr int64_t kYear2000 = 946684800;  // 2000-01-01 00:00:00

  // The local time now; tests replace the clock.
  static int64_t Now();
  static void SetClock(std::function<int64_t()> clock);

  static std::string Format(int64_t wallSeconds);
  // False (out untouched) for text not in the stored form or naming an impossible date.
  static bool Parse(const std::string& text, int64_t& out);
  static int64_t FromFields(int year, int month, int day, int hour = 0, int minute = 0,
                            int second = 0);
};

}  // namespace bb
