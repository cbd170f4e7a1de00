// The sector charts' averages, a sector's shares, the bars of a page and the scale's ticks.
#include "charts/sector_bars.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "store/prices.h"
#include "store/share_store.h"

namespace {

// Checks the bar charts of sectors and of the shares within one sector. add fills a fresh store
// share by share; sector_averages then writes counts and averages to oth, which sector_page reads,
// while sector_shares collects one sector's slots and values for share_page. Some tests write the
// averages in oth directly and skip the first step. Both page functions return 30 rows, scaled so
// that the maximum of the whole chart is 280 wide.
class SectorBarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(alloc_store());
    InitData();
  }
  void TearDown() override { free_store(); }
  // Adds a share in the sector with a PE ratio and a yield; returns its slot.
  static int add(int sector, float pe, float yield) {
    const int s = fullns;
    std::snprintf(d2->shareName[s], kNameSize, "S%d", s);
    d->sector[s] = static_cast<int16_t>(sector);
    d->peRatio[s] = pe;
    d->yieldPct[s] = yield;
    Alarm->savedShareAt[s] = Alarm->shareAt[s] = static_cast<int16_t>(s);
    fullns = ns = nns = static_cast<int16_t>(s + 1);
    return s;
  }
};

TEST_F(SectorBarsTest, SectorAveragesCountEveryShareInUse) {
  add(0, 10, 4);
  add(0, 0, 2);  // earnings 0: PE 0, still counted
  add(1, 20000, 200000);
  add(1, 30, 5);
  add(2, 1e-11f, -3);
  add(3, 50, 50);
  d2->shareName[5][0] = '?';  // deleted
  const int bad1 = add(70, 40, 4);
  const int bad2 = add(-1, 40, 4);
  ns = 2;  // the chooser shows two shares: the averages count all
  // The call returns the slots of shares whose sector number is out of range, and fills the fields
  // of oth that are read below.
  EXPECT_EQ(sector_averages(), (std::vector<int>{bad1, bad2}));
  struct Case {
    int sector, count;
    float pe, yield;
  };
  // A value out of range counts as 0 but its share still counts. In sector 1 the PE is (0 + 30) /
  // 2 = 15 and the yield (0 + 5) / 2 = 2.5. In sector 2 both the tiny PE and the negative yield
  // become 0. Sector 3 has just the deleted share, and an empty sector gives 0 rather than a
  // division by 0.
  const Case cases[] = {{0, 2, 5, 3}, {1, 2, 15, 2.5f}, {2, 1, 0, 0}, {3, 0, 0, 0}, {59, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sector);
    EXPECT_EQ(oth->sectorCount[c.sector], c.count);
    EXPECT_FLOAT_EQ(oth->sectorPE[c.sector], c.pe);
    EXPECT_FLOAT_EQ(oth->sectorYield[c.sector], c.yield);
  }
}

TEST_F(SectorBarsTest, TheSectorPageScalesItsBarsAndHidesUnnamedSectors) {
  for (int s = 0; s < kSectors; ++s) {
    // The values 0 to 6 repeat, so the first page alone has a maximum of 6. The 14 set for sector
    // 31 on the second page must still set the scale of both.
    oth->sectorPE[s] = static_cast<float>(s % 7);
    oth->sectorYield[s] = 0.0f;
  }
  oth->sectorPE[31] = 14.0f;
  sectors[3][0] = '\0';
  float maximum = 0;
  const BarPage first = sector_page(BarKind::PE, 0, &maximum);
  EXPECT_FLOAT_EQ(maximum, 14.0f) << "the scale covers later sectors too";
  EXPECT_EQ(first[1].width, 20);   // trunc(1 x 280 / 14)
  EXPECT_EQ(first[6].width, 120);  // 6 x 20
  EXPECT_EQ(first[0].width, 0);
  EXPECT_FALSE(first[3].shown) << "a sector without a name";
  EXPECT_TRUE(first[29].shown);
  EXPECT_EQ(first[29].item, 29);
  EXPECT_EQ(first[0].label, "Banks & Credit");

  const BarPage second = sector_page(BarKind::PE, 1, &maximum);
  EXPECT_EQ(second[0].item, 30);
  // Row 1 of the second page is sector 31, which holds the maximum and so has the full width.
  EXPECT_EQ(second[1].width, 280);
  EXPECT_TRUE(second[29].shown) << "sector 59, where new shares go, has its label";
  EXPECT_EQ(second[29].item, 59);
  EXPECT_EQ(second[29].label, "UNKNOWN");
  EXPECT_TRUE(second[28].shown);

  const BarPage yields = sector_page(BarKind::Yield, 0, &maximum);
  EXPECT_FLOAT_EQ(maximum, 0.0f);
  for (const BarRow& r : yields) EXPECT_EQ(r.width, 0) << "no bars when every average is 0";
}

TEST_F(SectorBarsTest, ASectorsSharesInTheCommittedOrderWithTheirPages) {
  struct Case {
    int shares, last_page;
  };
  for (const Case& c : {Case{1, 0}, Case{30, 0}, Case{31, 1}, Case{60, 1}, Case{61, 2}}) {
    SCOPED_TRACE(c.shares);
    // Each case needs an empty store, so the one from SetUp or from the previous case is freed
    // before a new one is made.
    free_store();
    ASSERT_TRUE(alloc_store());
    InitData();
    for (int i = 0; i < c.shares; ++i) add(4, static_cast<float>(i + 1), 1);
    const SectorShares shares = sector_shares(4, BarKind::PE);
    ASSERT_EQ(static_cast<int>(shares.share_slots.size()), c.shares);
    EXPECT_EQ(last_bar_page(c.shares), c.last_page);
    float maximum = 0;
    const BarPage last = share_page(shares, c.last_page, &maximum);
    // Rows used on the last page: 31 shares leave 31 - 1 x 30 = 1. The rows after them must be
    // hidden and have width 0.
    const int on_last = c.shares - c.last_page * kBarsPerPage;
    for (int r = 0; r < kBarsPerPage; ++r) {
      EXPECT_EQ(last[r].shown, r < on_last) << r;
      if (r >= on_last) {
        EXPECT_EQ(last[r].width, 0) << r;
      }
    }
  }
  // A sector without shares still has page 0, not page -1.
  EXPECT_EQ(last_bar_page(0), 0);

  // The committed order is reversed; the chooser's view (shareAt) is left aside.
  free_store();
  ASSERT_TRUE(alloc_store());
  InitData();
  add(4, 1, 1);
  add(2, 2, 2);
  add(4, 3, 300000);
  add(4, 20000, 3);
  d2->shareName[2][0] = '?';
  // Positions 0 to 3 now hold slots 3, 2, 1, 0. Slot 1 is in another sector and slot 2 is deleted,
  // which leaves 3 and 0.
  for (int p = 0; p < 4; ++p) Alarm->savedShareAt[p] = static_cast<int16_t>(3 - p);
  // The view now holds nothing but slot 1, which is not in sector 4. If sector_shares read the
  // view, its result would be empty.
  Alarm->shareAt[0] = 1;
  ns = 1;
  SectorShares shares = sector_shares(4, BarKind::PE);
  EXPECT_EQ(shares.share_slots, (std::vector<int>{3, 0}));
  EXPECT_EQ(shares.values, (std::vector<float>{20000, 1})) << "a PE of 20000 stays in a sector's chart";
  // Brings slot 2 back into use, so its yield of 300000 can be seen to become 0 while the share
  // keeps its row.
  d2->shareName[2][0] = 'S';
  shares = sector_shares(4, BarKind::Yield);
  EXPECT_EQ(shares.share_slots, (std::vector<int>{3, 2, 0}));
  EXPECT_EQ(shares.values, (std::vector<float>{3, 0, 1})) << "a yield above 100000 shows as 0";
  float maximum = 0;
  const BarPage page = share_page(shares, 0, &maximum);
  EXPECT_FLOAT_EQ(maximum, 3.0f);
  EXPECT_EQ(page[0].label, "S3");
  EXPECT_EQ(page[0].width, 280);
  EXPECT_EQ(page[1].width, 0);
  EXPECT_EQ(page[2].width, 93);  // trunc(1 x 280 / 3)
}

TEST_F(SectorBarsTest, SortedPagesPutTheHighestFirst) {
  for (int s = 0; s < kSectors; ++s) oth->sectorYield[s] = 0.0f;
  oth->sectorYield[40] = 8;
  oth->sectorYield[59] = 6;
  oth->sectorYield[3] = 2;
  oth->sectorYield[7] = 2;
  float maximum = 0;
  // The last argument asks for sorting. Sorting covers the 60 sectors before they are cut into
  // pages, so sector 40 moves from the second page to the top of the first.
  const BarPage first = sector_page(BarKind::Yield, 0, &maximum, true);
  EXPECT_FLOAT_EQ(maximum, 8.0f);
  const std::vector<int> items = {first[0].item, first[1].item, first[2].item, first[3].item, first[4].item};
  EXPECT_EQ(items, (std::vector<int>{40, 59, 3, 7, 0})) << "equal averages keep the sectors' order";
  // 6 x 280 / 8 = 210.
  EXPECT_EQ(first[1].width, 210);
  EXPECT_FLOAT_EQ(first[1].value, 6.0f);
  EXPECT_TRUE(first[1].shown) << "sector 59 keeps its label wherever it stands";
  const BarPage second = sector_page(BarKind::Yield, 1, &maximum, true);
  EXPECT_EQ(second[0].item, 28);  // 40, 59, 3, 7, then 0, 1, 2, 4, 5, 6, 8, ...: 28 is 31st
  EXPECT_EQ(second[29].item, 58);

  add(2, 1, 1);
  add(2, 5, 1);
  add(2, 3, 1);
  const BarPage shares = share_page(sector_shares(2, BarKind::PE), 0, &maximum, true);
  EXPECT_EQ(shares[0].label, "S1");
  EXPECT_EQ(shares[1].label, "S2");
  EXPECT_EQ(shares[2].label, "S0");
  EXPECT_EQ(shares[2].width, 56);
  EXPECT_FALSE(shares[3].shown);
}

TEST_F(SectorBarsTest, AllValuesZeroDrawNoBars) {
  for (int i = 0; i < 3; ++i) add(7, 0, 0);
  // Starts at 1 so that the 0 expected below must have been written by share_page.
  float maximum = 1;
  const BarPage page = share_page(sector_shares(7, BarKind::Yield), 0, &maximum);
  EXPECT_FLOAT_EQ(maximum, 0.0f);
  for (int r = 0; r < 3; ++r) {
    EXPECT_TRUE(page[r].shown);
    EXPECT_EQ(page[r].width, 0);
  }
}

TEST_F(SectorBarsTest, AChartOfThreeHundredSharesLeavesTheWorkingRowsAlone) {
  np = 0;
  for (int i = 0; i < 300; ++i) add(59, static_cast<float>(i), 1);
  // Fills the five rows with values that differ from cell to cell, so that a stray write is
  // unlikely to match what was there.
  for (int r = 2481; r <= 2485; ++r)
    for (int t = 0; t < kTimePoints; ++t) set_pr(r, t, static_cast<float>(r + t));
  // The copy reads five rows in one run, which relies on their lying one after another in memory.
  std::vector<float> before(price_row(2481), price_row(2481) + kTimePoints * 5);
  const SectorShares shares = sector_shares(59, BarKind::PE);
  ASSERT_EQ(shares.share_slots.size(), 300u);
  // The maximum may be left out by passing a null pointer. 300 shares fill the pages 0 to 9.
  for (int p = 0; p <= last_bar_page(300); ++p) share_page(shares, p, nullptr);
  EXPECT_EQ(shares.share_slots[299], 299) << "no limit of 250";
  EXPECT_TRUE(std::memcmp(before.data(), price_row(2481), before.size() * sizeof(float)) == 0);
}

TEST_F(SectorBarsTest, BarWidthsAndScaleTicks) {
  struct Width {
    float value, maximum;
    int width;
  };
  // A width is value x 280 / maximum, cut to a whole number and kept within 0 to 280: 8 of 7 gives
  // 280 and -2 gives 0. A maximum of 0 gives 0 without dividing.
  for (const Width& w : {Width{3, 7, 120}, Width{1, 3, 93}, Width{7, 7, 280}, Width{0, 7, 0}, Width{5, 0, 0},
                         Width{-2, 7, 0}, Width{8, 7, 280}})
    EXPECT_EQ(bar_width(w.value, w.maximum), w.width) << w.value << " of " << w.maximum;

  struct Ticks {
    const char* what;
    float minimum, maximum;
    std::vector<long> values;
    std::vector<int> xs;
  };
  // The minimum and the range are cut to whole numbers before scaling. A range of 12.5 counts as
  // 12, so 5 stands at 5 x 280 / 12 = 116. From 123.4 to 160 the minimum counts as 123 and the
  // range as 36, so 125 stands at 2 x 280 / 36 = 15 and 160 at 37 x 280 / 36 = 287. A range of 0.6
  // becomes 0 and has no ticks.
  const Ticks cases[] = {
      {"a range of 4: step 1", 0, 4, {1, 2, 3, 4}, {70, 140, 210, 280}},
      {"a range of 280: step 50", 0, 280, {50, 100, 150, 200, 250}, {50, 100, 150, 200, 250}},
      {"a range of 12.5: step 5", 0, 12.5f, {5, 10}, {116, 233}},
      {"a range of 5000: step 1000", 0, 5000, {1000, 2000, 3000, 4000, 5000}, {56, 112, 168, 224, 280}},
      {"from 123.4 to 160: step 5",
       123.4f,
       160,
       {125, 130, 135, 140, 145, 150, 155, 160},
       {15, 54, 93, 132, 171, 210, 248, 287}},
      {"a range below 1", 0, 0.6f, {}, {}},
      {"no range", 0, 0, {}, {}},
  };
  for (const Ticks& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<long> values;
    std::vector<int> xs;
    for (const AxisTick& t : axis_ticks(c.minimum, c.maximum)) {
      values.push_back(t.value);
      xs.push_back(t.x);
    }
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(xs, c.xs);
  }
}

}  // namespace
