// The real and the fake clock.
#include "platform/sys/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace platform {
namespace {

// Supplies time from a replaceable source. clock() returns the installed clock or, when this
// pointer is null, the shared real one. Both kinds build their dates with the same day arithmetic:
// a civil date becomes a day count, the count becomes milliseconds, and from_epoch_ms turns those
// back into fields. Local time is treated throughout as if it were UTC, so no zone rules enter
// these conversions.
std::atomic<Clock*> g_clock{nullptr};

RealClock& real_clock() {
  static RealClock c;
  return c;
}

uint64_t monotonic_ms() {
  timespec ts{};
  // The monotonic clock is not moved when the system date is set, so time-outs measured with it
  // hold.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t days_from_civil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097
  // + 135080 - 719468 is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

LocalTime from_epoch_ms(int64_t ms) {
  // Division truncates toward zero, so negative values are shifted first to round down. For ms =
  // -1, secs and days are both -1 and sod is 86399: 23:59:59 on 1969-12-31.
  int64_t secs = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
  int64_t days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  int64_t sod = secs - days * 86400;
  // civil_from_days
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. The last term handles the final day of a
  // 400-year era: doe 146096 gives 145999 / 365 = 399, not 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  LocalTime t{};
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(sod / 3600);
  t.minute = static_cast<int>(sod / 60 % 60);
  t.second = static_cast<int>(sod % 60);
  // The remainder can be negative before 1970; the next line brings it back to 0-6.
  int64_t wd = (days + 4) % 7;  // 1970-01-01 was a Thursday
  t.weekday = static_cast<int>(wd < 0 ? wd + 7 : wd);
  return t;
}

// Milliseconds to add to the real local time so that QUOTIX_DATE ("yyyy-mm-dd", optionally followed
// by " hh:mm" or "Thh:mm") is today: the date alone keeps the real time of day, a time sets it as
// well and the clock runs on from there. Read once; 0 when unset or malformed. For whole-program
// tests and demonstrations that need another day, in every process that reads the clock.
int64_t date_override_ms(int64_t real_local_ms) {
  // Only the first caller's time is used. The offset then stays fixed, so the shifted clock
  // advances with the real one.
  static const int64_t offset = [real_local_ms]() -> int64_t {
    const char* v = std::getenv("QUOTIX_DATE");
    int y = 0, m = 0, d = 0, hh = -1, mm = 0;
    char sep = 0;
    if (v == nullptr) return 0;
    const int n = std::sscanf(v, "%4d-%2d-%2d%c%2d:%2d", &y, &m, &d, &sep, &hh, &mm);
    // Three conversions mean a date alone, six a date with a time; a partly given time is refused.
    if (n != 3 && n != 6) {
      std::fprintf(stderr, "QUOTIX_DATE=%s ignored: want yyyy-mm-dd or yyyy-mm-dd hh:mm\n", v);
      return 0;
    }
    if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1900 || (n == 6 && (hh > 23 || mm > 59))) return 0;
    const int64_t day_ms = 86400000LL;
    const int64_t real_day =
        real_local_ms >= 0 ? real_local_ms / day_ms : (real_local_ms - day_ms + 1) / day_ms;
    // With a date alone the real time of day cancels out and the offset is whole days: from
    // 1970-01-03 10:00 to 1970-01-01 it is -172800000.
    const int64_t time_of_day =
        n == 6 ? (hh * 60LL + mm) * 60000LL : real_local_ms - real_day * day_ms;
    return days_from_civil(y, m, d) * day_ms + time_of_day - real_local_ms;
  }();
  return offset;
}

}  // namespace

Clock& clock() {
  // Acquire pairs with the release in set_clock, so a thread that sees the new pointer also sees
  // the finished clock object.
  Clock* c = g_clock.load(std::memory_order_acquire);
  return c ? *c : real_clock();
}

void set_clock(Clock* c) { g_clock.store(c, std::memory_order_release); }

// The cast wraps after about 49.7 days; measure intervals by unsigned 32-bit subtraction.
uint32_t RealClock::now_ms() { return static_cast<uint32_t>(monotonic_ms()); }

// Converts the 64-bit count, not now_ms(), so ticks do not jump when the milliseconds wrap.
uint32_t RealClock::ticks() { return ms_to_ticks(monotonic_ms()); }

LocalTime RealClock::local_time() {
  time_t now = time(nullptr);
  tm lt{};
  localtime_r(&now, &lt);
  if (std::getenv("QUOTIX_DATE") == nullptr)
    return LocalTime{lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour,
                     lt.tm_min,         lt.tm_sec,     lt.tm_wday};
  const int64_t real_local_ms =
      (days_from_civil(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday) * 86400LL +
       (lt.tm_hour * 60LL + lt.tm_min) * 60LL + lt.tm_sec) * 1000LL;
  return from_epoch_ms(real_local_ms + date_override_ms(real_local_ms));
}

void RealClock::sleep_ms(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

FakeClock::FakeClock(uint32_t start_ms)
    : start_ms_(start_ms), wall_epoch_ms_(days_from_civil(1995, 5, 1) * 86400000LL + 9LL * 3600000LL) {}

uint32_t FakeClock::now_ms() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<uint32_t>(start_ms_ + elapsed_ms_);
}

uint32_t FakeClock::ticks() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ms_to_ticks(static_cast<uint64_t>(start_ms_) + elapsed_ms_);
}

LocalTime FakeClock::local_time() {
  std::lock_guard<std::mutex> lock(mutex_);
  // start_ms_ is left out: it shifts only the counters, not the wall time.
  return from_epoch_ms(wall_epoch_ms_ + static_cast<int64_t>(elapsed_ms_));
}

void FakeClock::advance(uint64_t ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  elapsed_ms_ += ms;
}

void FakeClock::set_local_time(int year, int month, int day, int hour, int minute, int second) {
  std::lock_guard<std::mutex> lock(mutex_);
  int64_t target = days_from_civil(year, month, day) * 86400000LL +
                   ((hour * 60LL + minute) * 60LL + second) * 1000LL;
  // Elapsed time is subtracted because local_time() adds it back. With 5000 ms elapsed, setting
  // 10:00:00 stores 09:59:55.
  wall_epoch_ms_ = target - static_cast<int64_t>(elapsed_ms_);
}

}  // namespace platform
