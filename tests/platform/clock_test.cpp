// The fake clock: time moves only when told, dates and ticks follow it.
#include "platform/sys/clock.h"

#include <gtest/gtest.h>

using platform::FakeClock;
using platform::ScopedFakeClock;

// The argument sets only the millisecond counter; the wall clock starts at 09:00 on 1 May 1995
// whatever it is.
TEST(FakeClock, StartsOnAMondayMorningAndAdvancesOnlyWhenTold) {
  ScopedFakeClock fake(1000);
  EXPECT_EQ(platform::now_ms(), 1000u);
  platform::LocalTime t = platform::local_time();
  EXPECT_EQ(t.year, 1995);
  EXPECT_EQ(t.month, 5);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.weekday, 1);
  EXPECT_EQ(t.hour, 9);
  platform::sleep_ms(30000);  // a 30 s time-out passes at once
  EXPECT_EQ(platform::now_ms(), 31000u);
  EXPECT_EQ(platform::local_time().second, 30);
}

TEST(FakeClock, MillisecondsWrapAt32Bits) {
  // 0xFFFFFFF0 + 0x20 is 0x100000010, of which the low 32 bits, 0x10, remain.
  ScopedFakeClock fake(0xFFFFFFF0u);
  fake->advance(0x20);
  EXPECT_EQ(platform::now_ms(), 0x10u);
}

TEST(FakeClock, TicksRunAt18Point2Hz) {
  ScopedFakeClock fake(0);
  uint32_t t0 = platform::ticks();
  fake->advance(10000);
  // Ten seconds give 182.065 ticks, cut to 182. Only the difference is compared, so the starting
  // count does not matter.
  EXPECT_EQ(platform::ticks() - t0, 182u);  // 18.2065 Hz
}

TEST(FakeClock, WallDateCrossesMidnightAndYearEnd) {
  // The fields beginning with e are the expected values. Weekdays count from Sunday as 0, so
  // Saturday 1 January 2000 is 6.
  struct Case { const char* name; int y, m, d, h; uint64_t advance_ms; int ey, em, ed, ewd; };
  const Case cases[] = {
      {"into a new year", 1999, 12, 31, 23, 3600000, 2000, 1, 1, 6},
      {"leap day", 2000, 2, 28, 12, 86400000, 2000, 2, 29, 2},
      {"after 2038", 2044, 3, 1, 0, 0, 2044, 3, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new clock for each case keeps one case's advance out of the next.
    ScopedFakeClock fake;
    fake->set_local_time(c.y, c.m, c.d, c.h);
    fake->advance(c.advance_ms);
    platform::LocalTime t = platform::local_time();
    EXPECT_EQ(t.year, c.ey);
    EXPECT_EQ(t.month, c.em);
    EXPECT_EQ(t.day, c.ed);
    EXPECT_EQ(t.weekday, c.ewd);
  }
}
