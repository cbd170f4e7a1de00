// Adding, deleting and copying shares, results records, the hand-entry day and one share's max/min.
#include "store/share_slots.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "store/prices.h"
#include "store/share_store.h"
#include "store/time_points.h"

namespace {

// Checks slot handling, results records, extremes and the hand-entry day on a store allocated once
// for the whole suite. SetUp resets it with zero_data, and fill then writes names, counts, display
// order and dates, so fill must follow a reset. Attributes such as d->sector survive that reset,
// so a test has to set the ones it reads. Log lines arrive through a global hook and collect in
// g_log.
std::vector<std::string> g_log;

class SlotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(alloc_store()); }
  static void TearDownTestSuite() { free_store(); }
  void SetUp() override {
    zero_data();
    g_log.clear();
    // The hook is a plain function pointer, which a lambda without captures converts to. It can
    // therefore reach a global but no fixture member.
    share_slots_log = [](const char* t) { g_log.push_back(t); };
  }
  void TearDown() override { share_slots_log = nullptr; }
  // n shares "S0".."Sn-1" in display order, with days time points of dates 1/5/95 onwards.
  static void fill(int n, int days) {
    for (int i = 0; i < n; ++i) std::snprintf(d2->shareName[i], kNameSize, "S%d", i);
    fullns = ns = nns = static_cast<int16_t>(n);
    // positionOf is not written here: zero_data has left it mapping each slot to itself.
    for (int i = 0; i < kSlots; ++i) Alarm->shareAt[i] = static_cast<int16_t>(i < n ? i : -1);
    np = static_cast<int16_t>(days - 1);
    // A positive offset counts forward, so three days give 1/5/95, 2/5/95 and 3/5/95, with np at
    // 2.
    for (int t = 0; t < days; ++t) d->dates[t] = static_cast<DayNumber>(PreviousDay(rdat(1, 5, 95), t));
  }
};

TEST_F(SlotTest, NewShareTakesTheNextSlotWithItsPriceAtTheDatesTimePoint) {
  fill(10, 3);
  set_prices(10, 1, 55.0f);
  // Slot 10 is still unused but carries an old sector and price. The new share must show sector 59
  // and its own price instead.
  d->sector[10] = 4;
  nns = static_cast<int16_t>(FindEnd());
  EXPECT_EQ(nns, 10);
  // The middle date is chosen so that the price must go to time point 1 and not simply to the
  // newest.
  TwoDate = d->dates[1];
  ASSERT_EQ(InsertShare("NEWCO", 123.5f), 1);
  EXPECT_EQ(fullns, 11);
  EXPECT_EQ(ns, 11);
  EXPECT_STREQ(d2->shareName[10], "NEWCO");
  EXPECT_EQ(d->sector[10], 59);
  EXPECT_FLOAT_EQ(get_pr(10, 1), 123.5f);
  EXPECT_FLOAT_EQ(get_pr(10, 0), 0.0f);
  EXPECT_EQ(Alarm->shareAt[10], 10);
  EXPECT_EQ(Alarm->positionOf[10], 10);
  // The new share gets the results record of its own number, with its name filled in.
  EXPECT_EQ(share_results_record(10), 10);
  EXPECT_STREQ(rmb[10].fullName, "NEWCO");
}

TEST_F(SlotTest, FullStoreReusesTheFirstDeletedSlotClearedOfItsOldMemberships) {
  fill(kMaxShares, 1);
  DeleteShare(17);
  // Set after the deletion, so that only the insertion can have cleared them.
  Alarm->groupBits[1][17] = 0xFFFF;
  Alarm->alarmFlags[17] = 3;
  Alarm->hiAlarm[17] = 500;
  nns = static_cast<int16_t>(FindEnd());
  TwoDate = d->dates[0];
  // Returns the slot itself, 17, where InsertShare reports 1 for success.
  ASSERT_EQ(insert_share_slot("REUSED", 10.0f), 17);
  EXPECT_EQ(fullns, kMaxShares);
  ASSERT_EQ(g_log.size(), 1u);
  EXPECT_EQ(g_log[0], "Adding share at position 17\r\n");
  EXPECT_EQ(Alarm->groupBits[1][17], 0);
  EXPECT_EQ(Alarm->alarmFlags[17], 0);
  EXPECT_EQ(Alarm->hiAlarm[17], 0);
  // The display entry FindEnd made shows the reused slot, not the missing slot 2400.
  EXPECT_EQ(Alarm->shareAt[nns], 17);
}

TEST_F(SlotTest, FullStoreWithoutDeletedSlotRefuses) {
  fill(kMaxShares, 1);
  std::string alerted;
  // The alert hook cannot capture the local string, so it reaches it through a static pointer.
  static std::string* sink;
  sink = &alerted;
  auto old = store_alert;
  store_alert = [](const char* t) { *sink = t; };
  EXPECT_EQ(InsertShare("NONE", 1.0f), 0);
  // Restored before the local string goes out of scope, since the replacement hook writes to it.
  store_alert = old;
  EXPECT_EQ(alerted, "Cannot add any more shares");
  EXPECT_EQ(fullns, kMaxShares);
}

TEST_F(SlotTest, DeletingPosition3Of10ClosesTheGap) {
  fill(10, 1);
  DeleteShare(3);
  EXPECT_EQ(d2->shareName[3][0], '?');
  EXPECT_EQ(d2->shareName[3][kDeletedCharByte], 'S');
  // Positions 0 to 2 are untouched and the later ones show the next slot: position 3 shows 4 and
  // position 8 shows 9.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Alarm->shareAt[i], i < 3 ? i : i + 1) << i;
  EXPECT_EQ(Alarm->shareAt[9], -1);
  EXPECT_EQ(Alarm->positionOf[3], -1);
}

TEST_F(SlotTest, CopyMovesAttributesPricesAndHoldings) {
  fill(5, 3);
  d->maxPrice[2] = 9.0f;
  d->sector[2] = 7;
  for (int t = 0; t <= np; ++t) set_prices(2, t, 10.0f + t);
  d->holdShare[1][4] = 2;
  d->holdShare[0][0] = 3;
  // The target comes first and the source second, so slot 4 becomes a copy of slot 2. The holding
  // that named share 2 now names 4, while the one naming share 3 stays.
  copysh(4, 2);
  EXPECT_STREQ(d2->shareName[4], "S2");
  EXPECT_FLOAT_EQ(d->maxPrice[4], 9.0f);
  EXPECT_EQ(d->sector[4], 7);
  EXPECT_FLOAT_EQ(get_pr(4, 2), 12.0f);
  EXPECT_EQ(d->holdShare[1][4], 4);
  EXPECT_EQ(d->holdShare[0][0], 3);
}

TEST_F(SlotTest, ResultsRecordOfAShareWithoutOne) {
  fill(5, 1);
  // slookup is indexed by record and holds the share's slot, with -1 marking a free record.
  slookup[0] = 3;  // record 0 belongs to share 3
  slookup[3] = -1;
  std::snprintf(rmb[0].fullName, sizeof rmb[0].fullName, "THREE PLC");
  // Record 3 is free as well, but share 3 already owns record 0, so that one is returned.
  EXPECT_EQ(share_results_record(3), 0);
  // Share 0 has no record and record 0 is share 3's: none is given.
  EXPECT_EQ(share_results_record(0), -1);
  EXPECT_STREQ(rmb[0].fullName, "THREE PLC");
  // Share 4 has none either, but record 4 is free: it gets it.
  slookup[4] = -1;
  EXPECT_EQ(share_results_record(4), 4);
  EXPECT_EQ(slookup[4], 4);
  EXPECT_STREQ(rmb[4].fullName, "S4");
}

TEST_F(SlotTest, MaxMinIgnoresPricesUpTo01ForTheMinimum) {
  fill(1, 5);
  // The 0.05 and the 0 must both be passed over: the lowest of the rest is 50, and the highest is
  // 80.
  const float p[] = {50.0f, 0.05f, 80.0f, 0.0f, 60.0f};
  for (int t = 0; t < 5; ++t) set_prices(0, t, p[t]);
  MaxMinCalc(0, 0, 4);
  EXPECT_FLOAT_EQ(d->maxPrice[0], 80.0f);
  EXPECT_FLOAT_EQ(d->minPrice[0], 50.0f);
}

// A share not priced on the newest day still has a minimum: the lowest price it had.
TEST_F(SlotTest, MaxMinWithoutANewestPriceTakesTheLowestPriceSeen) {
  fill(1, 5);
  // A minimum that simply started from the newest price would begin at 0 here, and no real price
  // could go below it.
  const float p[] = {70.0f, 50.0f, 0.0f, 80.0f, 0.0f};
  for (int t = 0; t < 5; ++t) set_prices(0, t, p[t]);
  MaxMinCalc(0, 0, 4);
  EXPECT_FLOAT_EQ(d->maxPrice[0], 80.0f);
  EXPECT_FLOAT_EQ(d->minPrice[0], 50.0f);
  // No price at all in the range: nothing to record.
  for (int t = 0; t < 5; ++t) set_prices(0, t, 0.0f);
  // Both fields still hold 80 and 50 from the first call, so zeros show that they are written even
  // when no price is found.
  MaxMinCalc(0, 0, 4);
  EXPECT_FLOAT_EQ(d->maxPrice[0], 0.0f);
  EXPECT_FLOAT_EQ(d->minPrice[0], 0.0f);
}

TEST_F(SlotTest, HandEntryDay) {
  const DayNumber today = rdat(10, 5, 95);
  struct Case {
    const char* what;
    int days;            // time points before (0: empty store)
    bool today_present;  // the last one carries today's date
    bool auto_oldest;
    // What the question callback returns. It has no effect in cases where nothing is asked.
    bool answer;
    int result;  // time point, -1 refused
    const char* asked;
    const char* told;
  };
  const Case cases[] = {
      {"empty store", 0, false, false, true, 0, nullptr, nullptr},
      {"a new day", 3, false, false, true, 3, nullptr, nullptr},
      {"today again, Yes", 3, true, false, true, 2, kOverwriteTodayText, nullptr},
      {"today again, No", 3, true, false, false, -1, kOverwriteTodayText, nullptr},
      {"full, auto, Yes", 250, false, true, true, 249, kTimeDataFullText, nullptr},
      {"full, auto, No", 250, false, true, false, -1, kTimeDataFullText, nullptr},
      {"full, no auto", 250, false, false, true, -1, nullptr, kTooManyDatesText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zero_data();
    // With no days, fill would set np to -1, so the empty case keeps the state left by zero_data.
    if (c.days > 0) {
      fill(3, c.days);
      // Replaces the dates from fill with a run ending the day before today: three days give
      // offsets -3, -2 and -1.
      for (int t = 0; t < c.days; ++t) d->dates[t] = static_cast<DayNumber>(PreviousDay(today, t - c.days));
      // Turns the newest day into today, which makes the entry a repeat.
      if (c.today_present) d->dates[c.days - 1] = today;
      for (int t = 0; t < c.days; ++t) set_prices(1, t, 100.0f + t);
      // A price at time point 1 of the market row shows whether that row shifts along with the
      // shares.
      set_prices(kMarketRow, 1, 7.0f);
    }
    // Read before the call, because dropping the oldest day moves the dates down.
    const DayNumber second = d->dates[1];
    std::string asked, told;
    const int r = open_hand_entry_day(
        today, c.auto_oldest,
        [&](const char* q) {
          asked = q;
          return c.answer;
        },
        [&](const char* m) { told = m; });
    EXPECT_EQ(r, c.result);
    // The strings stay empty unless a callback runs, so this also proves that no unexpected
    // question or message appeared.
    EXPECT_EQ(asked, c.asked ? c.asked : "");
    EXPECT_EQ(told, c.told ? c.told : "");
    if (r >= 0) {
      EXPECT_EQ(np, r);
      EXPECT_EQ(d->dates[r], today);
      // Overwriting today must clear it: in that case the row held 102 at time point 2 before the
      // call.
      EXPECT_FLOAT_EQ(get_pr(1, r), 0.0f);
    }
    if (c.days == 250 && r >= 0) {
      // Every row moved down one time point, the averages too.
      EXPECT_EQ(d->dates[0], second);
      EXPECT_FLOAT_EQ(get_pr(1, 0), 101.0f);
      EXPECT_FLOAT_EQ(get_pr(kMarketRow, 0), 7.0f);
    }
    // A refusal must leave the oldest day in place, so the price at time point 0 is still 100.
    if (c.days == 250 && r < 0) {
      EXPECT_EQ(np, 249);
      EXPECT_FLOAT_EQ(get_pr(1, 0), 100.0f);
    }
  }
}

}  // namespace
