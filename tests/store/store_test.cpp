// The store's reset, its initial globals, the results record's empty state and the store's copy.
#include <cstring>

#include "store/store_copy.h"
#include "store_fixture.h"

namespace {

using ShareStoreTest = StoreTest;

TEST_F(ShareStoreTest, ZeroDataEmptiesTheStoreAndSetsDefaultOptions) {
  // Dirty everything zero_data is responsible for.
  set_dates({"1/2/95", "2/2/95"});
  use_slots(3);
  for (int i = 0; i < kSlots; ++i) {
    std::strcpy(d2->shareName[i], "NAME");
    // -1 differs from the reset value in every slot, since zero_data makes each map the identity
    // even though no share exists.
    Alarm->shareAt[i] = Alarm->positionOf[i] = Alarm->savedShareAt[i] = Alarm->savedPositionOf[i] = -1;
    Alarm->hiAlarm[i] = Alarm->loAlarm[i] = 5;
  }
  // Gives every setting word a non-zero value, so the defaults that are 0 are tested as well.
  std::memset(Alarm->alarmSettings, 0x7f, sizeof Alarm->alarmSettings);
  Alarm->findSelection = 9;
  Alarm->zeroPriceAlarm = 0;
  oth->holdTransCount[3][41] = 2;
  oth->holdTransFirst[0][0] = 7;
  set_pr(0, 0, 50.0f);
  // Changed to show the opposite: the sector and the group count must come through the reset as
  // they are.
  d->sector[4] = 12;
  GrpCnt = 3;

  zero_data();

  EXPECT_EQ(np, 0);
  EXPECT_EQ(fullns, 0);
  EXPECT_EQ(ns, 0);
  EXPECT_EQ(nns, 0);
  // Assertions end the test at the first wrong element instead of reporting thousands of them.
  for (int t = 0; t < kTimePoints; ++t) ASSERT_EQ(d->dates[t], 0);
  for (int i = 0; i < kSlots; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(d2->shareName[i][0], '\0');
    ASSERT_EQ(Alarm->shareAt[i], i);
    ASSERT_EQ(Alarm->positionOf[i], i);
    ASSERT_EQ(Alarm->savedShareAt[i], i);
    ASSERT_EQ(Alarm->savedPositionOf[i], i);
    ASSERT_EQ(Alarm->hiAlarm[i], 0);
    ASSERT_EQ(Alarm->loAlarm[i], 0);
  }
  const int16_t since = static_cast<int16_t>(datetoi("2/10/94"));
  // Words 10 and 12 hold a date as a day number, so the expected value is computed with datetoi
  // rather than written out.
  const int16_t expected[kAlarmWords] = {0, 0, 20, 0, 0, 0, 20, 3, 0, 0, since, 0, since, 0, 0, 0, 1, 0, 20};
  for (int w = 0; w < kAlarmWords; ++w) EXPECT_EQ(Alarm->alarmSettings[w], expected[w]) << "word " << w;
  EXPECT_EQ(Alarm->zeroPriceAlarm, 1);
  EXPECT_EQ(Alarm->findSelection, 0);
  EXPECT_EQ(oth->holdTransCount[3][41], 0);
  EXPECT_EQ(oth->holdTransFirst[0][0], 0);
  EXPECT_EQ(get_pr(0, 0), 0.0f) << "an old day's price must not survive under a new date";
  // Attributes and groups are left for the load that follows.
  EXPECT_EQ(d->sector[4], 12);
  EXPECT_EQ(GrpCnt, 3);
  // An emptied store must still pass the consistency check, with the old sector and group count in
  // place.
  EXPECT_EQ(store_invariant_error(), nullptr);
}

TEST_F(ShareStoreTest, InitDataClearsTheTopCommissionBandToo) {
  d->commRate4 = 0.5f;
  d->commBand4 = 1000.0f;
  d->commRate1 = 0.01f;
  // SetUp has already run InitData once. The second call works on the values set above and must
  // clear the fourth rate and band but keep the first rate.
  InitData();
  EXPECT_EQ(d->commRate4, 0.0f);
  EXPECT_EQ(d->commBand4, 0.0f);
  EXPECT_EQ(d->commRate1, 0.01f);
}

TEST_F(ShareStoreTest, InitialGlobals) {
  EXPECT_EQ(nn, 2500);
  EXPECT_STREQ(sectors[0], "Banks & Credit");
  EXPECT_STREQ(sectors[7], "Food Manufacturing");
  EXPECT_STREQ(sectors[20], "Services & Agencies");
  EXPECT_STREQ(sectors[22], "Transport & Shipping");
  EXPECT_STREQ(sectors[25], "Miscellaneous");
  // Sectors 0 to 25 have names of their own, and the rest of the table carries a placeholder.
  for (int s = 26; s < kSectors; ++s) EXPECT_STREQ(sectors[s], "UNKNOWN") << s;
  EXPECT_EQ(slookup[0], 0);
  // The lookup starts as the identity, record i for share i, and the last entry shows that the
  // whole table is filled.
  EXPECT_EQ(slookup[2499], 2499);
  EXPECT_EQ(lalloc, 1);
}

TEST_F(ShareStoreTest, ResultsRecordEmptyStateKeepsNameAndDividends) {
  ResultsRecord r;
  // Fills every byte with a pattern, so a field that the clearing misses shows up as garbage
  // instead of a lucky zero.
  std::memset(&r, 0x5a, sizeof r);
  std::strcpy(r.fullName, "ACME HOLDINGS");
  r.interimDiv = 1.5f;
  r.finalDiv = 2.5f;
  clear_results_record(r);
  // Unary + copies the packed, possibly misaligned fields before gtest binds a reference.
  EXPECT_STREQ(r.fullName, "ACME HOLDINGS");
  // Still the pattern: clearing leaves this field untouched.
  EXPECT_EQ(+r.reserved, 0x5a);
  EXPECT_EQ(+r.interimDiv, 1.5f);
  EXPECT_EQ(+r.finalDiv, 2.5f);
  // The months start at 1 and not at 0, unlike the figures below.
  EXPECT_EQ(+r.yearEndMonth, 1);
  EXPECT_EQ(+r.finalMonth, 1);
  EXPECT_EQ(+r.interimMonth, 1);
  EXPECT_EQ(+r.numShares, 0);
  EXPECT_EQ(+r.notes[0], '\0');
  for (const ResultsYear& y : r.years) {
    EXPECT_EQ(+y.year, 0);
    EXPECT_EQ(+y.turnover, 0.0f);
    EXPECT_EQ(+y.profit, 0.0f);
    EXPECT_EQ(+y.eps, 0.0f);
    EXPECT_EQ(+y.dividend, 0.0f);
    EXPECT_EQ(+y.type, 0);
  }
}

TEST_F(ShareStoreTest, InvariantCheckSeesBrokenStores) {
  EXPECT_EQ(store_invariant_error(), nullptr);
  // Dates must rise from one time point to the next. Swapping them back below makes the check pass
  // again, so the order alone caused the error.
  set_dates({"2/2/95", "1/2/95"});
  EXPECT_NE(store_invariant_error(), nullptr);
  set_dates({"1/2/95", "2/2/95"});
  EXPECT_EQ(store_invariant_error(), nullptr);
  // np is 1, so column 5 lies beyond the newest time point, in a row that no share uses.
  set_pr(2000, 5, 1.0f);
  EXPECT_NE(store_invariant_error(), nullptr);
}

TEST_F(ShareStoreTest, DeletedAndUnusedSlots) {
  use_slots(3);
  std::strcpy(d2->shareName[0], "ALPHA");
  std::strcpy(d2->shareName[1], "?ETA");  // deleted: the first letter is kept in byte 11
  d2->shareName[1][kDeletedCharByte] = 'B';
  std::strcpy(d2->shareName[3], "BEYOND");  // above fullns
  // Slot 2 is within the count but has no name, slot 3 has a name but lies at the count, and -1
  // and 2500 are outside the table. All four are neither in use nor deleted.
  struct Case {
    int slot;
    bool in_use, deleted;
  } cases[] = {{0, true, false},  {1, false, true},   {2, false, false},
               {3, false, false}, {-1, false, false}, {2500, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(share_in_use(c.slot), c.in_use);
    EXPECT_EQ(share_deleted(c.slot), c.deleted);
  }
}

}  // namespace

// A copy taken, then every block, counter and table changed: restoring gives back each one.
TEST_F(ShareStoreTest, RestoringACopyPutsBackEveryBlockAndCounter) {
  set_dates({"1/2/95", "2/2/95"});
  use_slots(2);
  std::strcpy(d2->shareName[0], "Abbey");
  set_pr(0, 1, 10.0f);
  set_pr(2400, 1, 5.0f);  // a row in the second price block
  data_changed = 1;
  GrpCnt = 1;
  nport[2] = 2;
  dp[0] = 5;
  slookup[0] = 0;
  StoreCopy copy;
  ASSERT_TRUE(copy_store(copy));

  // The extra date raises np to 2, so restoring must lower the counter and also empty dates[2].
  set_dates({"1/2/95", "2/2/95", "3/2/95"});
  use_slots(3);
  std::strcpy(d2->shareName[0], "Zed");
  set_pr(0, 1, 99.0f);
  set_pr(2400, 1, 0.0f);
  d->sector[0] = 7;
  oth->ledger[0].date = 1;
  rmb[0].numShares = 5;
  Alarm->shareAt[0] = 9;
  GrpCnt = 4;
  nport[2] = 3;
  std::strcpy(sectors[0], "Changed");
  dp[0] = 11;
  slookup[0] = 42;
  data_changed = 0;
  // These were not set before the copy. SetUp had put bAvg and TwoDate at 0, and 0 is what must
  // return.
  bAvg = bBuySell = 1;
  TwoDate = 9;

  restore_store(copy);
  EXPECT_EQ(np, 1);
  EXPECT_EQ(d->dates[2], 0);
  EXPECT_EQ(fullns, 2);
  EXPECT_EQ(nns, 2);
  EXPECT_STREQ(d2->shareName[0], "Abbey");
  EXPECT_FLOAT_EQ(get_pr(0, 1), 10.0f);
  EXPECT_FLOAT_EQ(get_pr(2400, 1), 5.0f);
  // The test never set the original sector, so it checks only that the changed value is gone.
  EXPECT_NE(d->sector[0], 7);
  EXPECT_EQ(oth->ledger[0].date, 0);
  // Building an int32_t passes a copy of the packed field, because the macro would otherwise bind
  // a reference to it.
  EXPECT_EQ(int32_t{rmb[0].numShares}, 0);
  EXPECT_EQ(Alarm->shareAt[0], 0);
  EXPECT_EQ(GrpCnt, 1);
  EXPECT_EQ(nport[2], 2);
  EXPECT_STREQ(sectors[0], "Banks & Credit");
  EXPECT_EQ(dp[0], 5);
  EXPECT_EQ(slookup[0], 0);
  // Restoring brought back this test's own values, and zero_data does not reset GrpCnt, so these
  // globals are set to 0 by hand for the tests that follow.
  GrpCnt = 0;
  nport[2] = 0;
  dp[0] = 0;
  EXPECT_EQ(data_changed, 1);
  EXPECT_EQ(bAvg, 0);
  EXPECT_EQ(bBuySell, 0);
  EXPECT_EQ(TwoDate, 0);
}
