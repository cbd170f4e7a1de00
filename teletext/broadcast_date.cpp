// Reads the date of the broadcast from the header line.
#include "teletext/broadcast_date.h"

#include <cstring>

#include "platform/sys/clock.h"
#include "state/download_state.h"
#include "store/dates.h"
#include "store/share_store.h"
#include "teletext/front_end.h"

namespace {
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kMonthCol = 26;
constexpr int kDayCol = 29;
constexpr int kDateFormatRow = 4;  // only the layout of channel 4 carries the date there
}  // namespace

void RememberDate() {
  if (cha != kDateFormatRow || d == nullptr) return;
  char line[kRowChars + 1];
  std::memcpy(line, TopLine, kRowChars);
  line[kRowChars] = '\0';
  clean_line(line);
  if (std::strlen(line) < kDayCol + 2) return;
  int month = 0;
  for (int m = 0; m < 12; ++m)
    if (std::strncmp(line + kMonthCol, kMonths[m], 3) == 0) month = m + 1;
  if (month == 0) return;
  int tens = line[kDayCol] - '0';
  int units = line[kDayCol + 1] - '0';
  if (tens < 0) tens = 0;
  if (tens > 9 || units < 0 || units > 9) return;
  int day = tens * 10 + units;
  platform::LocalTime now = platform::local_time();
  int year = now.year;
  // A month far from today's belongs to the neighbouring year: the clock and the broadcast may
  // stand on either side of New Year.
  if (month > now.month + 6) --year;
  if (month < now.month - 6) ++year;
  if (!DayWithinMonth(month, day, year)) return;
  d->teletextDate = rdat(day, month, year - 1900);
  fini_teletext();
}
