// The chooser's filter, the page labels and the latest-price check on a small store.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "shell/display_filter.h"
#include "shell/page_labels.h"
#include "shell/price_check.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

// Fills a small share store in memory and checks the code that reads it: the filter, the page
// labels and the price check. make_shares writes names, sectors, counts and the display order
// straight into the globals, and the function under test then works on those same globals. SetSort
// narrows the view by rewriting shareAt, positionOf and ns, which shown() and the price check then
// follow. The store is allocated before each test and freed after it, so a test must call
// make_shares before it looks at shares.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed allocation ends the set-up here, before InitData runs, and the test body is
    // skipped.
    ASSERT_TRUE(alloc_store());
    InitData();
  }
  void TearDown() override { free_store(); }

  // n shares named by names (cycled with a number when short), identity display order.
  void make_shares(const std::vector<std::string>& names, int n) {
    for (int i = 0; i < n; ++i) {
      std::snprintf(d2->shareName[i], kNameSize, "%s", names[i % names.size()].c_str());
      d->sector[i] = 0;
    }
    ns = fullns = nns = static_cast<int16_t>(n);
    // The loop covers all slots, not just the first n, so that a smaller set made after a larger
    // one leaves no old entries: positions from n on become -1. The live and the saved order start
    // out equal.
    for (int i = 0; i < kSlots; ++i) {
      const int16_t v = static_cast<int16_t>(i < n ? i : -1);
      Alarm->shareAt[i] = Alarm->savedShareAt[i] = v;
      Alarm->positionOf[i] = Alarm->savedPositionOf[i] = v;
    }
  }
  std::vector<int> shown() const {
    std::vector<int> v;
    for (int p = 0; p < ns; ++p) v.push_back(Alarm->shareAt[p]);
    return v;
  }
};

using DisplayFilterTest = StoreTest;

TEST_F(DisplayFilterTest, FiltersBySectorAndGroupAndRestoresAll) {
  make_shares({"AA", "BB", "CC", "DD", "EE", "FF"}, 6);
  std::snprintf(sectors[0], kSectorNameSize, "Banks");
  std::snprintf(sectors[3], kSectorNameSize, "Oils");
  // Shares 1 and 4 move to sector 3 and the others stay in sector 0, which is why "Banks" shows 0,
  // 2, 3 and 5. A sector's code is its index plus one, so index 3 gives 4.
  d->sector[1] = d->sector[4] = 3;
  GrpCnt = 2;
  std::snprintf(Alarm->groupName[1], sizeof Alarm->groupName[1], "Mine");
  // Bit 1 matches the group's index in groupName, and the second subscript is the share, so shares
  // 5 and 2 belong to "Mine". They are listed in display order, not in the order they were marked.
  Alarm->groupBits[0][5] = 1 << 1;
  Alarm->groupBits[0][2] = 1 << 1;
  struct Case {
    const char* text;
    int code;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"Oils", 4, {1, 4}},
      {"Mine", 63, {2, 5}},
      {"All", 0, {0, 1, 2, 3, 4, 5}},
      {"Banks", 1, {0, 2, 3, 5}},
      // "DefGroup=Banks & Credit" hands over the word "Banks"; a text nothing matches shows all.
      {"Nothing", 0, {0, 1, 2, 3, 4, 5}},
  };
  // The store is not rebuilt between cases, so each filter starts from the view the last one left.
  // "Mine" finds 2 and 5 although "Oils" had just narrowed the view to 1 and 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SetSort(c.text), c.code);
    EXPECT_EQ(Alarm->findSelection, c.code);
    EXPECT_EQ(shown(), c.order);
    for (int p = 0; p < ns; ++p) EXPECT_EQ(Alarm->positionOf[Alarm->shareAt[p]], p);
    // The reverse direction catches a position left on a hidden share: after "Oils", share 0 still
    // at position 0 would find share 1 there.
    for (int i = 0; i < fullns; ++i) {
      if (Alarm->positionOf[i] != -1) {
        EXPECT_EQ(Alarm->shareAt[Alarm->positionOf[i]], i);
      }
    }
  }
  // The committed order is never touched.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Alarm->savedShareAt[i], i);
}

TEST_F(DisplayFilterTest, SeparatorEmptiesTheViewWithoutTouchingTheOrder) {
  make_shares({"AA", "BB", "CC"}, 3);
  SetSort("All");
  // A marker that differs from the returned 0, so an overwritten selection would show.
  Alarm->findSelection = 7;
  EXPECT_EQ(SetSort("=================="), 0);
  EXPECT_EQ(ns, 0);
  EXPECT_EQ(Alarm->findSelection, 7);
  EXPECT_EQ(Alarm->shareAt[2], 2);
}

TEST_F(DisplayFilterTest, HiddenSharesStayHiddenInAFilteredView) {
  make_shares({"AA", "BB", "CC", "DD"}, 4);
  // The committed order leaves slot 1 out.
  Alarm->savedShareAt[0] = 0;
  Alarm->savedShareAt[1] = 2;
  Alarm->savedShareAt[2] = 3;
  Alarm->savedShareAt[3] = -1;
  // Both tables must describe the same order: with share 1 out, shares 2 and 3 each move up one
  // position. The live tables still hold all four shares, and share 1 is in the "Banks" sector
  // too, so it stays hidden only if the filter starts from the saved order.
  Alarm->savedPositionOf[1] = -1;
  Alarm->savedPositionOf[2] = 1;
  Alarm->savedPositionOf[3] = 2;
  std::snprintf(sectors[0], kSectorNameSize, "Banks");
  EXPECT_EQ(SetSort("Banks"), 1);
  EXPECT_EQ(shown(), (std::vector<int>{0, 2, 3}));
}

using PageLabelTest = StoreTest;

TEST_F(PageLabelTest, LabelsNameTheFirstAndLastShareOfEachBlock) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    int n;
    int block;
    std::vector<std::string> labels;
  };
  // A label takes two characters from the first and the last name of a block, and a part-filled
  // block counts: 75 shares in blocks of 30 give slots 0..29, 30..59 and 60..74. With three names
  // repeating, each block starts on AA and ends on CC, since 29, 59 and 74 all leave 2 when
  // divided by 3.
  const Case cases[] = {
      {"ampersand shown as plus", {"A&B", "MM", "ZEBRA"}, 3, 240, {"A+-ZE"}},
      {"one-letter names right-aligned", {"X", "Y"}, 2, 240, {" X- Y"}},
      {"three sub-pages of 30", {"AA", "BB", "CC"}, 75, 30, {"AA-CC", "AA-CC", "AA-CC"}},
      {"500 shares make three pages", {"AA", "BB"}, 500, 240, {"AA-BB", "AA-BB", "AA-BB"}},
      {"no shares", {"AA"}, 0, 240, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_shares(c.names, c.n);
    EXPECT_EQ(block_labels(c.block), c.labels);
  }
}

TEST_F(PageLabelTest, TenPageLabelsEndWithNoneAndSubPagesBeyondTheLastAreUnused) {
  make_shares({"AA", "BB"}, 250);
  const std::vector<std::string> labels = page_label_texts();
  ASSERT_EQ(labels.size(), 10u);
  EXPECT_EQ(labels[0], "AA-BB");
  EXPECT_EQ(labels[1], "AA-BB") << "the second page holds slots 240..249";
  for (int k = 2; k < 10; ++k) EXPECT_EQ(labels[k], "None");
  char out[8];
  // Sub-page 8 starts at 8 x 30 = 240 and still holds ten shares, while sub-page 9 would start at
  // 270, past the last of the 250.
  do_subnames(out, 8);
  EXPECT_STREQ(out, "AA-BB");
  do_subnames(out, 9);
  EXPECT_STREQ(out, "Unused");
}

TEST_F(PageLabelTest, EmptyStoreGivesNoneEverywhereAndNnsStays) {
  make_shares({"AA"}, 0);
  nns = 0;
  for (const std::string& l : page_label_texts()) EXPECT_EQ(l, "None");
  char out[8];
  // With no shares even the first sub-page is unused.
  do_subnames(out, 0);
  EXPECT_STREQ(out, "Unused");
}

using PriceCheckTest = StoreTest;

TEST_F(PriceCheckTest, ReportsMovesBeyondTwentyPercentOnly) {
  struct Case {
    const char* name;
    float before, after;
    const char* line;  // nullptr: no line
  };
  const Case cases[] = {
      {"exactly +20 %", 100, 120, nullptr},
      {"+21 %", 100, 121, "AA has changed by 21.0 % Check latest value!\r\n"},
      {"exactly -20 %", 100, 80, nullptr},
      {"-21 %", 100, 79, "AA has changed by -21.0 % Check latest value!\r\n"},
      {"no previous price", 0, 500, nullptr},
      {"no latest price", 100, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_shares({"AA"}, 1);
    // np is the index of the latest day, so day 1 is compared with day 0. The change is measured
    // against the earlier price, and a price of 0 on either day means there is nothing to compare.
    np = 1;
    set_pr(0, 0, c.before);
    set_pr(0, 1, c.after);
    // A null line becomes an empty text first, because a string must not be compared with a null
    // pointer.
    EXPECT_EQ(price_check_report(), c.line ? c.line : "");
  }
}

TEST_F(PriceCheckTest, ChecksTheShareAtEachDisplayPosition) {
  make_shares({"AA", "BB", "CC"}, 3);
  np = 1;
  for (int i = 0; i < 3; ++i) set_pr(i, 0, 100);
  set_pr(0, 1, 100);
  set_pr(1, 1, 100);
  set_pr(2, 1, 150);  // only CC moved
  std::snprintf(sectors[0], kSectorNameSize, "Banks");
  d->sector[0] = 1;
  d->sector[1] = 1;
  // Position 0 now holds share 2. Code that took the position for a share number would look at AA,
  // which did not move, and report nothing.
  ASSERT_EQ(SetSort("Banks"), 1);  // the view holds only slot 2, at position 0
  EXPECT_EQ(price_check_report(), "CC has changed by 50.0 % Check latest value!\r\n");
}

TEST_F(PriceCheckTest, NothingBeforeTheSecondDayAndTheReportStopsGrowing) {
  make_shares({"AA"}, 2000);
  np = 0;
  EXPECT_EQ(price_check_report(), "");
  np = 1;
  // Every share doubles, so each would add a line of 47 characters. The report may pass the limit
  // with the line that reaches it, and the margin of 100 leaves room for that.
  for (int i = 0; i < 2000; ++i) {
    set_pr(i, 0, 100);
    set_pr(i, 1, 200);
  }
  const std::string report = price_check_report();
  EXPECT_GT(report.size(), kPriceCheckReportLimit);
  EXPECT_LT(report.size(), kPriceCheckReportLimit + 100) << "one line past the limit at most";
}

}  // namespace
