// The calendar: date texts, packing, Julian day numbers, today and the weekday.
#include "store/dates.h"

#include <gtest/gtest.h>

#include "platform/sys/clock.h"
#include "store/share_store.h"

namespace {

int day_of(DayNumber x) {
  int dd, m, y;
  rdmy(x, &dd, &m, &y);
  return dd;
}
int month_of(DayNumber x) {
  int dd, m, y;
  rdmy(x, &dd, &m, &y);
  return m;
}
int year_field(DayNumber x) {
  // The day takes the low five bits and the month the next four, so the bits from 9 up are the
  // year minus 1980.
  return x >> 9;
}

TEST(DateText, ParsesTheProgramsFormsAndTypedForms) {
  struct Case {
    const char* text;
    int day, month, field;  // field = year - 1980
  } cases[] = {
      {"1/2/95", 1, 2, 15},       {"01/02/95", 1, 2, 15},   {" 1/ 2/95", 1, 2, 15},
      {"5-6-96", 5, 6, 16},       {"1/3/100", 1, 3, 20},     // the program's own form for 2000
      {"31/12/207", 31, 12, 127},                            // the last representable year, 2107
      {"1/1/80", 1, 1, 0},        {"1/2/05", 1, 2, 25},      // typed two-digit year below 80 is 2005
      {"1/2/00", 1, 2, 20},       {"1/2/79", 1, 2, 99},      // 2079
      {"1/2/2005", 1, 2, 25},                                // four-digit years as written
      {"1/2/1995", 1, 2, 15},     {"1/2/95\r\n", 1, 2, 15},  // line ends from files are not digits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DayNumber x = datetoi(c.text);
    EXPECT_EQ(day_of(x), c.day);
    EXPECT_EQ(month_of(x), c.month);
    EXPECT_EQ(year_field(x), c.field);
    // The parts could each look right while stray bits were set, so the whole value is checked
    // too: 1/2/95 is 1 + 32 * 2 + 512 * 15 = 7745.
    EXPECT_EQ(x, c.day + 32 * c.month + 512 * c.field);
  }
}

// 0 is the value for "no date". It cannot clash with a real day, because a real day and month are
// at least 1.
TEST(DateText, TextWithoutDigitsIsNoDate) {
  EXPECT_EQ(datetoi(""), 0);
  EXPECT_EQ(datetoi("  /  /  "), 0);
  EXPECT_EQ(datetoi(nullptr), 0);
  EXPECT_EQ(USdatetoi(""), 0);
}

TEST(DateText, HostileTextNeverOverflows) {
  // Long digit runs are capped; the result is some packed value, computed without overflow.
  DayNumber x = datetoi("99999999999999999999/99999999999999/9999999999999");
  (void)x;
  EXPECT_EQ(datetoi("1/2"), datetoi("1/2/00"));  // a missing year reads as 0
}

// A typed date is taken only when it names a real day; otherwise it is no date at all.
TEST(DateText, ValidTypedDatesOnly) {
  struct Case {
    const char* text;
    DayNumber expected;
  } cases[] = {
      {"31/1/96", rdat(31, 1, 96)},
      {"29/2/96", rdat(29, 2, 96)},  // leap year
      {"1/3/100", rdat(1, 3, 100)},
      {"31/12/2107", rdat(31, 12, 207)},
      {"32/1/96", 0},
      {"33/1/96", 0},  // would pack as 1/2/96
      {"29/2/95", 0},
      {"0/1/96", 0},
      {"1/13/96", 0},
      {"1/0/96", 0},
      {"1/1/2108", 0},
      {"1/1/1979", 0},  // outside the packed years
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(valid_datetoi(c.text), c.expected);
  }
}

TEST(DateText, UsOrderSwapsDayAndMonth) {
  EXPECT_EQ(USdatetoi("2/1/95"), datetoi("1/2/95"));
  EXPECT_EQ(USdatetoi("12/31/2010"), datetoi("31/12/10"));
}

// Years are written as the year minus 1900, without padding, so 2005 becomes "105". That form
// reads back to the same packed value, which the second datetoi checks.
TEST(DateText, WritesUnpaddedAndRoundTrips) {
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"1/2/95", "1/2/95"},     {"01/02/95", "1/2/95"}, {"1/3/100", "1/3/100"},
      {"31/12/99", "31/12/99"}, {"1/2/05", "1/2/105"},  {"31/12/207", "31/12/207"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    DayNumber x = datetoi(c.text);
    char buf[kDateTextSize];
    // datetoa fills the buffer and also returns the serial day number of the same date.
    int32_t serial = datetoa(buf, x);
    EXPECT_STREQ(buf, c.written);
    EXPECT_EQ(datetoi(buf), x);
    EXPECT_EQ(serial, serial_day(x));
  }
  EXPECT_EQ(date_field_text(0), "No Date");
  EXPECT_EQ(date_field_text(datetoi("6/2/95")), "6/2/95");
  EXPECT_EQ(date_from_field_text("No Date"), 0);
  EXPECT_EQ(date_from_field_text("6/2/95"), datetoi("6/2/95"));
}

TEST(DateText, SerialDayCountsFrom14April1950) {
  // julian takes the year minus 1900 as well, so 140 below means 2040.
  EXPECT_EQ(julian(14, 4, 50), 0);
  EXPECT_EQ(julian(15, 4, 50), 1);
  // Beyond 16 bits: 2039 and later keep counting.
  EXPECT_EQ(julian(1, 1, 140) - julian(1, 1, 139), 365);
  // January 2107 is about 57,000 days after the start, more than a signed 16-bit number holds.
  EXPECT_GT(julian(1, 1, 207), 32767);
}

// Century years are leap years only when divisible by 400: 1900 and 2100 are not, 2000 and 2400
// are. The 29th of February is accepted in exactly the leap years.
TEST(Calendar, LeapYearsAndMonthLengths) {
  struct Case {
    int year;
    bool leap;
  } years[] = {{1996, true}, {1995, false}, {1900, false}, {2000, true}, {2100, false}, {2400, true}};
  for (const auto& c : years) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(LeapYear(c.year), c.leap);
    EXPECT_EQ(DayWithinMonth(2, 29, c.year), c.leap);
  }
  struct Day {
    int month, day;
    bool ok;
  } days[] = {{1, 0, false}, {1, 31, true},  {1, 32, false}, {4, 30, true}, {4, 31, false},
              {0, 1, false}, {13, 1, false}, {12, 31, true}, {2, 28, true}};
  for (const auto& c : days) {
    SCOPED_TRACE(testing::Message() << c.day << "/" << c.month);
    EXPECT_EQ(DayWithinMonth(c.month, c.day, 1995), c.ok);
  }
}

// Jday answers 0 for a day that does not exist, so callers can use it as a validity test.
TEST(Calendar, JulianDayNumbers) {
  EXPECT_EQ(Jday(29, 2, 1900), 0);
  EXPECT_NE(Jday(29, 2, 2000), 0);
  EXPECT_EQ(Jday(1, 1, 2000), 2451545);
  EXPECT_EQ(Jday(1, 1, 0), Jday(1, 1, 1900));  // two-digit years are 19xx
  EXPECT_EQ(Jday(0, 1, 2000), 0);
  EXPECT_EQ(Jday(1, 13, 2000), 0);
  // The inverse over a long run of days, leap and century years included.
  for (int32_t j = Jday(1, 1, 1899); j <= Jday(31, 12, 2401); j += 17) {
    int m, dd, y;
    Mdy(j, &m, &dd, &y);
    ASSERT_EQ(Jday(dd, m, y), j) << dd << "/" << m << "/" << y;
  }
}

// Despite its name, PreviousDay moves by a signed count: -1 gives the day before, 1 the day after
// and 0 the same date.
TEST(Calendar, PreviousDayAcrossMonthAndYearEnds) {
  struct Case {
    const char* from;
    int n;
    const char* to;
  } cases[] = {
      {"1/3/100", -1, "29/2/100"}, {"1/1/95", -1, "31/12/94"}, {"1/3/99", -1, "28/2/99"},
      {"31/12/99", 1, "1/1/100"},  {"28/2/96", 1, "29/2/96"},  {"6/2/95", 0, "6/2/95"},
      {"6/2/95", 365, "6/2/96"},   {"6/2/95", -3, "3/2/95"},   {"31/1/95", 1, "1/2/95"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " " << c.n);
    EXPECT_EQ(date_text(PreviousDay(datetoi(c.from), c.n)), c.to);
  }
  EXPECT_EQ(PreviousDay(0, 1), 0);                   // no date stays no date
  // 31/2/95 has a packed value, since datetoi does not check the calendar, so PreviousDay has to
  // reject it itself.
  EXPECT_EQ(PreviousDay(datetoi("31/2/95"), 1), 0);  // nor does an impossible one
}

// The packed value must grow with each day so that dates can be compared as plain numbers. From
// 2044 on the year field is 64 or more, and 64 * 512 = 32768 sets the top bit; read as signed,
// those dates would sort before 1980.
TEST(Calendar, EveryDayFrom1980To2107SortsAsUnsigned) {
  DayNumber prev = datetoi("1/1/80");
  EXPECT_NE(prev, 0);
  int days = 0;
  // The day after 31/12/2107 wraps to the packing of 1/1/1980, which ends the walk.
  for (DayNumber x = PreviousDay(prev, 1); x != datetoi("1/1/80"); x = PreviousDay(x, 1)) {
    ASSERT_GT(x, prev) << date_text(x);
    prev = x;
    ++days;
    // The whole range has fewer than 50,000 days, so this ends the walk if the closing date is
    // missed.
    ASSERT_LT(days, 50000);
  }
  EXPECT_EQ(date_text(prev), "31/12/207");
  // Comparing with Jday shows that the walk skipped no day.
  EXPECT_EQ(days, Jday(31, 12, 2107) - Jday(1, 1, 1980));
  EXPECT_LT(datetoi("31/12/99"), datetoi("1/1/100"));
}

TEST(Calendar, PackingAndUnpacking) {
  EXPECT_EQ(rdat(1, 2, 95), datetoi("1/2/95"));
  EXPECT_EQ(rdat(1, 3, 100), datetoi("1/3/100"));
  // 335 - 80 = 255, and 255 modulo 128 is 127, the same field as 207 - 80.
  EXPECT_EQ(rdat(1, 1, 207 + 128), rdat(1, 1, 207));  // the year field wraps at 128
  int dd, m, y;
  rdmy(datetoi("17/11/123"), &dd, &m, &y);
  EXPECT_EQ(dd, 17);
  EXPECT_EQ(m, 11);
  EXPECT_EQ(y, 123);
}

// Days are counted from Monday 6/2/95. The day before is -1, and C++ gives -1 % 7 as -1, so the
// remainder has to be brought up to 6.
TEST(Calendar, WeekdayIsZeroOnMondayAndNeverNegative) {
  struct Case {
    const char* date;
    int weekday;
  } cases[] = {
      {"6/2/95", 0},    {"10/2/95", 4}, {"12/2/95", 6},
      {"13/2/95", 0},   {"5/2/95", 6},  // before the reference Monday
      {"1/1/80", 1},                    // a Tuesday, long before
      {"22/12/126", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(weekday_of(datetoi(c.date)), c.weekday);
  }
}

// The store is needed because the broadcast date that Gettime compares with the clock lives in it.
class TodayTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(alloc_store()); }
  void TearDown() override { free_store(); }
  platform::ScopedFakeClock clock_;
};

// Gettime answers the later of the clock's date and d->teletextDate. The 2044 case has the top bit
// set, so a signed comparison would wrongly prefer the clock's 1995.
TEST_F(TodayTest, ReadsTheClockAndPrefersALaterBroadcastDate) {
  clock_->set_local_time(1995, 2, 10, 14, 30);
  struct Case {
    const char* name;
    DayNumber teletext;
    DayNumber today;
  } cases[] = {
      {"no broadcast date", 0, datetoi("10/2/95")},
      {"earlier broadcast date", datetoi("9/2/95"), datetoi("10/2/95")},
      {"later broadcast date", datetoi("11/2/95"), datetoi("11/2/95")},
      {"later date with the top bit set (2044)", datetoi("1/1/144"), datetoi("1/1/144")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d->teletextDate = c.teletext;
    EXPECT_EQ(Gettime(), c.today);
  }
  EXPECT_EQ(GetClock(), 14);
  // The last case left a date in 2044, which would otherwise decide the weekday.
  d->teletextDate = 0;
  EXPECT_EQ(today_weekday(), 4);  // a Friday
}

TEST_F(TodayTest, ClockYearsAfter2000AndWithoutAStore) {
  clock_->set_local_time(2044, 3, 1);
  d->teletextDate = 0;
  EXPECT_EQ(date_text(Gettime()), "1/3/144");
  free_store();
  // Without a store there is no broadcast date to read, and the clock alone gives the date.
  EXPECT_EQ(date_text(Gettime()), "1/3/144");
  // TearDown frees a store, so one is allocated again.
  ASSERT_TRUE(alloc_store());
}

}  // namespace
