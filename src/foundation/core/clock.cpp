#include "foundation/core/clock.h"

#include <cstdio>
#include <ctime>

namespace zv {

std::string FormatDateText(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", month % 100, day % 100,
                ((year % 100) + 100) % 100);
  return text;
}

std::string FormatTimeText(int hours, int minutes, int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours % 100, minutes % 100,
                seconds % 100);
  return text;
}

ClockReading SystemClock::Now() const {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {FormatDateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
          FormatTimeText(local.tm_hour, local.tm_min, local.tm_sec)};
}

}  // namespace zv
