// The machine's clock: milliseconds, the 18.2 Hz tick, today's date and the time of day.
//
// Every piece of code that waits, times out or reads the date asks clock(), so a test can
// install a FakeClock, set a Monday and run a 30-second time-out instantly.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace platform {

struct LocalTime {
  int year;     // e.g. 1995
  int month;    // 1-12
  int day;      // 1-31
  int hour;     // 0-23
  int minute;   // 0-59
  int second;   // 0-59
  int weekday;  // 0 = Sunday .. 6 = Saturday
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start, wrapping at 2^32 (as the original millisecond clock).
  virtual uint32_t now_ms() = 0;
  // The time-of-day tick counter: 18.2 ticks a second, wrapping at 2^32.
  virtual uint32_t ticks() = 0;
  // The local date and time of day.
  virtual LocalTime local_time() = 0;
  // Waits about ms milliseconds (a fake clock just advances).
  virtual void sleep_ms(uint32_t ms) = 0;
};

// The clock in force: the real one unless a test installed another.
Clock& clock();
// Installs a clock (nullptr restores the real one). The caller keeps it alive while installed.
void set_clock(Clock* c);

// Convenience readers through clock().
inline uint32_t now_ms() { return clock().now_ms(); }
inline uint32_t ticks() { return clock().ticks(); }
inline LocalTime local_time() { return clock().local_time(); }
inline void sleep_ms(uint32_t ms) { clock().sleep_ms(ms); }

// Milliseconds to 18.2 Hz ticks (65536 ticks an hour, as the PC's timer chip).
inline uint32_t ms_to_ticks(uint64_t ms) { return static_cast<uint32_t>(ms * 1193182ULL / 65536000ULL); }

// The machine's clocks. With the environment variable QUOTIX_DATE=yyyy-mm-dd (or "yyyy-mm-dd hh:mm")
// local_time() reports that day (and time, running on from the program's first reading) instead:
// for whole-program tests and demonstrations only; the millisecond clocks are never shifted.
class RealClock final : public Clock {
 public:
  uint32_t now_ms() override;
  uint32_t ticks() override;
  LocalTime local_time() override;
  void sleep_ms(uint32_t ms) override;
};

// A clock that stands still until a test moves it. sleep_ms() advances it; so does advance().
// Thread-safe: a simulator thread may read it while the test advances it.
class FakeClock final : public Clock {
 public:
  // Starts at 1995-05-01 (a Monday) 09:00:00, with the millisecond counter at start_ms.
  explicit FakeClock(uint32_t start_ms = 0);
  uint32_t now_ms() override;
  uint32_t ticks() override;
  LocalTime local_time() override;
  void sleep_ms(uint32_t ms) override { advance(ms); }

  void advance(uint64_t ms);
  // Sets the wall date and time; the millisecond counter is not changed.
  void set_local_time(int year, int month, int day, int hour = 9, int minute = 0, int second = 0);

 private:
  std::mutex mutex_;
  uint64_t elapsed_ms_ = 0;   // since construction
  uint32_t start_ms_;
  int64_t wall_epoch_ms_;     // wall time (ms since 1970-01-01, local) at elapsed_ms_ = 0
};

// Installs a fake clock for the lifetime of a scope (tests).
class ScopedFakeClock {
 public:
  explicit ScopedFakeClock(uint32_t start_ms = 0) : clock_(start_ms) { set_clock(&clock_); }
  ~ScopedFakeClock() { set_clock(nullptr); }
  FakeClock* operator->() { return &clock_; }
  FakeClock& get() { return clock_; }

 private:
  FakeClock clock_;
};

}  // namespace platform
