// Tests of share slots and list maintenance: reuse of deleted slots, deletion, the orders by
// list and by name, name lookups, portfolio checks and the matching of retrieved names.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "store/share_maintenance.h"
#include "store/share_slots.h"
#include "store/time_points.h"
#include "store_fixture.h"

namespace {

// Drives the share list routines against a newly allocated store and then checks its arrays and
// counters directly. Tests name slots through add_named, which also makes the current and the
// committed order agree, then call a routine and compare shareAt, positionOf, names or prices.
// State is shared through globals: d2 holds the names, Alarm the orders, fullns, ns and nns the
// counts, and np the newest time point. Both log hooks feed one list that SetUp empties, so a test
// can compare logged lines exactly. A test that inserts a share sets the dates and TwoDate first.
std::vector<std::string>& log_lines() {
  static std::vector<std::string> v;
  return v;
}
void record_log(const char* text) {
  log_lines().push_back(text);
}

class ShareMaintenanceTest : public StoreTest {
 protected:
  // The base allocates and resets the store before the hooks go in. The log list is static and
  // outlives a test, so without the clear an earlier test's lines would spoil the exact
  // comparisons.
  void SetUp() override {
    StoreTest::SetUp();
    log_lines().clear();
    share_slots_log = record_log;
    maintenance_log = record_log;
  }
  // The hooks are globals that outlive the fixture, so they are cleared here rather than left set
  // for the next test.
  void TearDown() override {
    share_slots_log = nullptr;
    maintenance_log = nullptr;
    StoreTest::TearDown();
  }
  // Shares named as given in slots 0.., shown in slot order and committed so.
  static void add_named(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
      // strncpy writes no terminator when a name fills its limit, so the zeroed last byte is what
      // ends such a name.
      std::memset(d2->shareName[i], 0, kNameSize);
      std::strncpy(d2->shareName[i], names[i].c_str(), kNameSize - 1);
    }
    use_slots(static_cast<int>(names.size()));
    identity_order(static_cast<int>(names.size()));
  }
  static void add_numbered(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("S" + std::to_string(i));
    add_named(names);
  }
  // Writes both directions of the map, position to slot and slot to position, with -1 from n
  // upwards, then copies them over the committed pair. It does not look at names, so a slot
  // deleted earlier is listed again.
  static void identity_order(int n) {
    for (int i = 0; i < kSlots; ++i) {
      Alarm->shareAt[i] = static_cast<int16_t>(i < n ? i : -1);
      Alarm->positionOf[i] = static_cast<int16_t>(i < n ? i : -1);
    }
    std::memcpy(Alarm->savedShareAt, Alarm->shareAt, sizeof Alarm->shareAt);
    std::memcpy(Alarm->savedPositionOf, Alarm->positionOf, sizeof Alarm->positionOf);
  }
  // Reads the display order as names and stops at the first -1 or after ns positions. Names behind
  // a gap would therefore be missing from the result.
  static std::vector<std::string> order_names() {
    std::vector<std::string> v;
    for (int i = 0; i < ns && Alarm->shareAt[i] != -1; ++i) v.push_back(d2->shareName[Alarm->shareAt[i]]);
    return v;
  }
};

TEST_F(ShareMaintenanceTest, FullStoreReusesTheFirstDeletedSlotWithAFreshShare) {
  add_numbered(kMaxShares);
  set_dates({"1/2/95", "2/2/95"});
  TwoDate = datetoi("2/2/95");
  DeleteShare(17);
  // A second deleted slot shows which one is chosen: 17 must be reused while 40 stays deleted.
  DeleteShare(40);
  // The old share's memberships, alarms and prices must not pass to the new one.
  Alarm->groupBits[1][17] = 0xFFFF;
  Alarm->alarmFlags[17] = 3;
  Alarm->hiAlarm[17] = 500;
  set_row(17, {11.0f, 12.0f});

  // FindEnd gives the display position for the new share, and nns must hold it before the
  // insertion.
  nns = static_cast<int16_t>(FindEnd());
  ASSERT_EQ(InsertShare("NEWCO", 42.5f), 1);

  // Reusing a slot adds none, so the count stays at its limit.
  EXPECT_EQ(fullns, kMaxShares);
  ASSERT_EQ(log_lines().size(), 1u);
  EXPECT_EQ(log_lines()[0], "Adding share at position 17\r\n");
  EXPECT_STREQ(d2->shareName[17], "NEWCO");
  EXPECT_TRUE(share_deleted(40));
  EXPECT_EQ(Alarm->groupBits[1][17], 0);
  EXPECT_EQ(Alarm->alarmFlags[17], 0);
  EXPECT_EQ(Alarm->hiAlarm[17], 0);
  // TwoDate is the second date, so 42.5 lands at time point 1. The old price 11 at time point 0
  // must have become 0.
  EXPECT_EQ(row_values(17), (std::vector<float>{0.0f, 42.5f}));
  EXPECT_EQ(FindShareIndex(0, "NEWCO"), 17);
}

TEST_F(ShareMaintenanceTest, FullStoreWithoutDeletedSlotRefuses) {
  add_numbered(kMaxShares);
  set_dates({"1/2/95"});
  // The date is one the store already holds, so the refusal can come only from the lack of a slot.
  TwoDate = d->dates[0];
  EXPECT_EQ(InsertShare("NEWCO", 1.0f), 0);
  EXPECT_EQ(fullns, kMaxShares);
  EXPECT_EQ(ns, kMaxShares);
  EXPECT_EQ(FindShareIndex(0, "NEWCO"), -1);
  // Calling back() on an empty vector is undefined, hence the assertion first.
  ASSERT_FALSE(alerts().empty());
  EXPECT_EQ(alerts().back(), "Cannot add any more shares");
}

TEST_F(ShareMaintenanceTest, DeletingPositionThreeOfTenClosesTheGap) {
  add_numbered(10);
  DeleteShare(3);
  // Slots 4 to 9 each move up one place: position 3 now shows slot 4, position 8 shows slot 9, and
  // position 9 becomes -1.
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(Alarm->shareAt[i], -1);
    EXPECT_NE(Alarm->shareAt[i], 3);
  }
  EXPECT_EQ(Alarm->shareAt[3], 4);
  EXPECT_EQ(Alarm->shareAt[9], -1);
  EXPECT_EQ(Alarm->positionOf[3], -1);
  EXPECT_EQ(d2->shareName[3][0], '?');
  EXPECT_EQ(d2->shareName[3][kDeletedCharByte], 'S');
  EXPECT_EQ(Alarm->savedShareAt[3], 3) << "the committed order is left alone";
}

TEST_F(ShareMaintenanceTest, SortByNameSkipsDeletedAndTrailingNames) {
  add_named({"BP", "Abbey", "zzzzzzzz", "Cable", "Abbey"});
  DeleteShare(3);
  // DeleteShare has already taken slot 3 out of the list. Listing it again makes the sort itself
  // responsible for leaving it out.
  identity_order(5);
  sort_by_name();
  // Slot 2, all z, and the deleted slot 3 drop out, so slots 1, 4 and 0 remain and nns becomes 3.
  EXPECT_EQ(order_names(), (std::vector<std::string>{"Abbey", "Abbey", "BP"}));
  EXPECT_EQ(Alarm->shareAt[0], 1) << "equal names keep slot order";
  EXPECT_EQ(Alarm->shareAt[1], 4);
  EXPECT_EQ(Alarm->positionOf[2], -1);
  EXPECT_EQ(Alarm->positionOf[3], -1);
  EXPECT_EQ(nns, 3);
  // A finished sort also commits its result, unlike a single DeleteShare.
  EXPECT_EQ(std::memcmp(Alarm->savedShareAt, Alarm->shareAt, sizeof Alarm->shareAt), 0);
}

TEST_F(ShareMaintenanceTest, CancelledSortKeepsTheCommittedOrder) {
  // Slot order is the exact reverse of name order, so a half-done sort that leaked into the
  // display order would show.
  add_named({"Delta", "Charlie", "Bravo", "Alpha"});
  NameSortRun run;
  name_sort_start(run);
  // Two steps leave work under way before the run is finished with its cancel argument set to
  // true.
  ASSERT_TRUE(name_sort_step(run));
  ASSERT_TRUE(name_sort_step(run));
  name_sort_finish(run, true);
  EXPECT_EQ(order_names(), (std::vector<std::string>{"Delta", "Charlie", "Bravo", "Alpha"}));
  for (int s = 0; s < 4; ++s) EXPECT_EQ(Alarm->positionOf[s], s);
  EXPECT_EQ(nns, 4);
}

// Only the first ten characters count, without their trailing spaces: "BP" followed by padding and
// a price matches the stored "BP", and "Barclays Bxyz" matches "Barclays Bank" because both give
// "Barclays B". A shorter key such as "Abb" does not match "Abbey".
TEST_F(ShareMaintenanceTest, FindShareIndexComparesTenCharacterKeys) {
  add_named({"Abbey", "Barclays Bank", "?ull", "BP", "Abbey"});
  struct Case {
    const char* what;
    int from;
    const char* text;
    int slot;
  } cases[] = {
      {"exact", 0, "BP", 3},
      {"list entry with price", 0, "BP             123.00", 3},
      {"stored name longer than ten", 0, "Barclays Bxyz", 1},
      {"lower slot first", 0, "Abbey", 0},
      {"search from a later slot", 1, "Abbey", 4},
      {"deleted names are examined", 0, "?ull", 2},
      {"prefix is not a match", 0, "Abb", -1},
      {"unknown", 0, "Shell", -1},
  };
  // The cases share one store. The first passes slot 1 on its way to slot 3, so later cases meet
  // that name already cut.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindShareIndex(c.from, c.text), c.slot);
  }
  EXPECT_STREQ(d2->shareName[1], "Barclays B") << "an examined name is cut to its list key";
}

// The lookups cut the long names they examine to their list keys, in place, and no others.
TEST_F(ShareMaintenanceTest, LookupsCutTheLongNamesTheyExamine) {
  struct Case {
    const char* what;
    // Held as a function so that the lookup runs inside the loop, after the names have been set up
    // again, and not while the table is built.
    std::function<int()> lookup;
    int slot;
    std::vector<std::string> names;  // afterwards
  } cases[] = {
      {"a match cuts the names up to it",
       [] { return FindShareIndex(0, "GLAXOWELL"); },
       1,
       {"Abbey Natn", "GLAXOWELL", "Abbey", "?arclays BaBk"}},
      {"a miss cuts every name",
       [] { return FindShareIndex(0, "Shell"); },
       -1,
       {"Abbey Natn", "GLAXOWELL", "Abbey", "?arclays B"}},
      {"the matcher cuts as the scan would",
       [] {
         ShareMatcher m;
         m.build({});
         return m.share_slot("Abbey      C1 2.00");
       },
       2,
       {"Abbey Natn", "GLAXOWELL", "Abbey", "?arclays BaBk"}},
  };
  // Each case changes the stored names, so they are written afresh every time. "GLAXOWELL A" shows
  // that the cut also drops trailing spaces: its first ten characters end in a space, and
  // "GLAXOWELL" is what remains.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    add_named({"Abbey Natnl", "GLAXOWELL A", "Abbey", "Barclays Bank"});
    DeleteShare(3);  // "?arclays BaBk": the first character is kept in byte 11
    EXPECT_EQ(c.lookup(), c.slot);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(d2->shareName[s], c.names[s]) << s;
    // The cut ends the name at byte 10, so byte 11 lies behind the terminator and keeps its value.
    EXPECT_EQ(d2->shareName[3][kDeletedCharByte], 'B') << "the deleted share's first character stays";
  }
}

TEST_F(ShareMaintenanceTest, PortfolioChecksCountOnlyHeldEntries) {
  add_named({"Abbey", "BP", "Cable"});
  // Slot numbers start at 0, so a zeroed entry would mean Abbey. Filling with -1 leaves just the
  // two entries set below.
  for (auto& p : d->holdShare)
    for (auto& h : p) h = -1;
  // With a count of 2, entries 0 and 1 of portfolio 2 are held, so BP in entry 1 counts.
  nport[2] = 2;
  d->holdShare[2][1] = 1;  // BP, held
  d->holdShare[3][0] = 2;  // Cable, beyond nport[3] = 0: a stale entry
  EXPECT_EQ(PortCheck(1), 1);
  EXPECT_EQ(PortCheck(2), 0);
  EXPECT_EQ(IsPort("BP"), 1);
  EXPECT_EQ(IsPort("Abbey"), 0);
  // An unknown name gives -1, distinct from 0 for a known share that is not held.
  EXPECT_EQ(IsPort("Shell"), -1);
}

TEST_F(ShareMaintenanceTest, DeleteAllZeroShareUsesTheLastFullDay) {
  // 40 shares; 35 of them have no price at np, so np is a partial day and np - 1 decides.
  add_numbered(40);
  set_dates({"1/2/95", "2/2/95"});
  // Slots 7 and 20 have no price on either day, while slots 0 to 34 have none on the newest.
  // Judging by the newest day would delete 35 shares instead of 2.
  for (int s = 0; s < 40; ++s) set_row(s, {s == 7 || s == 20 ? 0.0f : 10.0f, s < 35 ? 0.0f : 10.0f});
  EXPECT_EQ(latest_full_time_point(), 0);
  EXPECT_EQ(DeleteAllZeroShare(), 2);
  EXPECT_TRUE(share_deleted(7));
  EXPECT_TRUE(share_deleted(20));
  EXPECT_TRUE(share_in_use(34));
  // Two slots below 39 are gone, so slot 39 moves from position 39 to 37.
  EXPECT_EQ(Alarm->shareAt[37], 39);
  EXPECT_EQ(Alarm->shareAt[38], -1);
  for (int i = 0; i < 38; ++i) EXPECT_EQ(Alarm->positionOf[Alarm->shareAt[i]], i);
  // The bulk deletion commits both maps, whereas DeleteShare by itself leaves the committed order
  // alone.
  EXPECT_EQ(std::memcmp(Alarm->savedShareAt, Alarm->shareAt, sizeof Alarm->shareAt), 0);
  EXPECT_EQ(std::memcmp(Alarm->savedPositionOf, Alarm->positionOf, sizeof Alarm->positionOf), 0);
}

TEST_F(ShareMaintenanceTest, DeleteAllZeroShareWithFewSharesTrustsTheNewestDay) {
  // Empty slots among 0..59 are not shares missing a price.
  add_numbered(5);
  set_dates({"1/2/95", "2/2/95"});
  // Time point 0 has no prices at all and time point 1 lacks only slot 2's, so deciding by the
  // older day would delete all five.
  for (int s = 0; s < 5; ++s) set_row(s, {0.0f, s == 2 ? 0.0f : 3.0f});
  EXPECT_EQ(latest_full_time_point(), 1);
  EXPECT_EQ(DeleteAllZeroShare(), 1);
  EXPECT_TRUE(share_deleted(2));
  EXPECT_TRUE(share_in_use(0));
}

TEST_F(ShareMaintenanceTest, SetOrderFollowsTheListWithoutGaps) {
  add_named({"Abbey", "BP", "Cable", "BP", "Long Name Co"});
  // "Deleted" matches no share: it logs one line and takes no position, so the entries behind it
  // close up. The second BP goes to slot 3 because slot 1 is already placed.
  SetOrder({"Cable          1.00 *", "Deleted", "BP             2.00", "Long Name      3.00",
            "BP             4.00"});
  EXPECT_EQ(log_lines(), (std::vector<std::string>{"Error 8978\r\n"}));
  EXPECT_EQ(nns, 4);
  const int16_t want[] = {2, 1, 4, 3, -1};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Alarm->shareAt[i], want[i]) << i;
  EXPECT_EQ(Alarm->positionOf[0], -1) << "Abbey is not listed";
  EXPECT_EQ(Alarm->positionOf[3], 3) << "a second share of the same name gets its own place";
  EXPECT_EQ(std::memcmp(Alarm->savedShareAt, Alarm->shareAt, sizeof Alarm->shareAt), 0);
}

// These helpers need only the record and text passed in, so the test runs without a store.
TEST(ShareListEntries, FormsOfTheDialogsEntries) {
  char rec[kNameSize] = {};
  std::strcpy(rec, "ABBEY NAT");
  // Byte 12 decides the character after the C: a colon shows as 4, the digit 3 as itself and zero
  // as a space.
  rec[12] = ':';
  EXPECT_EQ(retrieved_entry(rec, 123.5f), "ABBEY NAT  C4 123.50");
  rec[12] = '3';
  // The price starts at column 14, which leaves six characters of 9876543.00.
  EXPECT_EQ(retrieved_entry(rec, 9876543.0f), "ABBEY NAT  C3 987654") << "cut to 20 characters";
  rec[12] = 0;
  EXPECT_EQ(retrieved_entry(rec, 1.0f), "ABBEY NAT  C  1.00");
  std::strcpy(rec, "TENLETTERS12");
  // This overwrites the terminator of the twelve-letter name, so the text runs on past it. The
  // entry must still take ten characters.
  rec[12] = '1';
  EXPECT_EQ(entry_name(retrieved_entry(rec, 5.0f)), "TENLETTERS");
  EXPECT_FLOAT_EQ(entry_price("ABBEY NAT  C4 123.50"), 123.5f);
  EXPECT_EQ(stored_entry("BP", 2.5f), "BP             2.50");
  // The new name fills the first 15 columns, cut to ten characters and padded. The old text from
  // column 15 follows, and a star is added even when one is already there.
  EXPECT_EQ(renamed_entry("TENLETTERSX", "BP             2.50 *"), "TENLETTERS     2.50 * *");
  EXPECT_EQ(renamed_entry("Abbey", "BP             2.50"), "Abbey          2.50 *");
}

// The indexed pass against the scan it replaces: the same names left over, the same entries
// matched and the same shares priced, duplicates and near-misses included.
TEST_F(ShareMaintenanceTest, MatchingAgreesWithALinearScan) {
  // A fixed seed gives the same names on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  auto name = [&rng] {
    std::string s;
    const int len = 1 + static_cast<int>(rng() % 11);
    // Three letters per place make short names collide often, and lengths up to 11 go one past the
    // ten-character key.
    for (int i = 0; i < len; ++i) s += static_cast<char>(i == 0 ? 'A' + rng() % 3 : 'a' + rng() % 3);
    return s;
  };
  std::vector<std::string> names;
  for (int i = 0; i < 300; ++i) names.push_back(name());
  add_named(names);
  set_dates({"1/2/95"});
  std::vector<std::string> stored;
  for (int s = 0; s < fullns; ++s) stored.push_back(stored_entry(d2->shareName[s], 0.0f));
  std::vector<std::string> retrieved;
  std::vector<float> prices;
  for (int i = 0; i < 400; ++i) {
    char rec[kNameSize] = {};
    // Retrieved names stop at nine characters, so a longer stored name can share their beginning
    // without matching.
    std::strncpy(rec, name().c_str(), 9);
    rec[12] = '1';
    // Each price is different, so a wrong price shows which entry wrote it.
    retrieved.push_back(retrieved_entry(rec, float(i + 1)));
    prices.push_back(float(i + 1));
  }
  const MatchPass pass = match_retrieved(retrieved, prices, stored, 0);

  std::vector<int> left;
  std::vector<std::pair<int, int>> matched;
  std::vector<float> want_price(fullns, 0.0f);
  for (size_t i = 0; i < retrieved.size(); ++i) {
    int j = -1;
    // Stops at the first equal key, so among duplicates the lowest stored entry wins.
    for (size_t k = 0; k < stored.size() && j < 0; ++k)
      if (list_key(stored[k]) == list_key(retrieved[i])) j = static_cast<int>(k);
    if (j < 0) {
      left.push_back(static_cast<int>(i));
      continue;
    }
    matched.emplace_back(static_cast<int>(i), j);
    // Several retrieved entries may share a key. The later one overwrites the earlier, so the last
    // price is expected.
    want_price[FindShareIndex(0, retrieved[i].c_str())] = prices[i];
  }
  EXPECT_EQ(pass.left, left);
  EXPECT_EQ(pass.matched, matched);
  // Both outcomes must occur, or the comparison above would prove little.
  ASSERT_FALSE(left.empty());
  ASSERT_FALSE(matched.empty());
  for (int s = 0; s < fullns; ++s) EXPECT_EQ(get_pr(s, 0), want_price[s]) << s;
}

}  // namespace
