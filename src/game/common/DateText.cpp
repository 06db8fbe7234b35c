/*
 * Converts between local wall-clock fields, a count of seconds and the stored text. Both the
 * system clock and Parse go through FromFields, and Format undoes that arithmetic. Now asks the
 * function held in gClock first and reads the system clock only when none is set, so setting an
 * empty function brings the system clock back.
 */
#include "game/common/DateText.h"

#include <cstdio>
#include <ctime>

namespace bb {

namespace {
std::function<int64_t()> gClock;

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int y, int m, int d) {
  // The year is counted from March, which puts the leap day at its very end; January and February
  // belong to the year before.
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 2000-01-01 gives era 4, yoe 399, doy 306 and doe 146037, hence day 10957; times 86400 that is
  // kYear2000.
  return era * 146097 + doe - 719468;
}

bool IsLeap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
}  // namespace

void DateText::SetClock(std::function<int64_t()> clock) {
  gClock = std::move(clock);
}

int64_t DateText::Now() {
  if (gClock) return gClock();
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                    local.tm_min, local.tm_sec);
}

int64_t DateText::FromFields(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

std::string DateText::Format(int64_t wall) {
  // Rounds down for times before 1970: -1 gives day -1 and rest 86399, which is 1969-12-31
  // 23:59:59.
  int64_t days = wall >= 0 ? wall / 86400 : (wall - 86399) / 86400;
  int64_t rest = wall - days * 86400;
  // Civil date from days (inverse of DaysFromCivil).
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing, so the last day of an era, 146096, still falls in
  // year 399 and not 400.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", static_cast<int>(y),
                static_cast<int>(m), static_cast<int>(d), static_cast<int>(rest / 3600),
                static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
  return buf;
}

bool DateText::Parse(const std::string& text, int64_t& out) {
  int y, mo, d, h, mi, s;
  char tail;
  // The tail matches only when something follows the seconds; that makes seven conversions, and
  // the text is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return false;
  // The month was checked above, so the index is in range; the bool adds a 29th day to February in
  // leap years.
  if (d > kDays[mo - 1] + (mo == 2 && IsLeap(y))) return false;
  out = FromFields(y, mo, d, h, mi, s);
  return true;
}

}  // namespace bb
