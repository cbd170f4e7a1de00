// Scrip, rights, multiplier and part paid over one share's history.
#include "analysis/corporate_actions.h"

#include "state/run_state.h"
#include "store/store_fixture.h"

namespace {

using Kind = CorporateAction;

// Applies one corporate action at a time to share 1 of a small three-share store and reads the
// rows back. Each test calls four_days first, which rewrites prices, names and flags, so cases in
// a loop don't build on each other. Accepted actions must change only the prices before the chosen
// time point, mark the data changed and clear bAvg and bBuySell. Refused ones must return -1.
class CorporateActionTest : public StoreTest {
 protected:
  // Three shares over four days (newest is 3); share 1 is the one adjusted.
  void four_days(std::initializer_list<float> prices) {
    set_dates({"3/7/95", "4/7/95", "5/7/95", "6/7/95"});
    use_slots(3);
    std::snprintf(d2->shareName[0], kNameSize, "ALPHA");
    std::snprintf(d2->shareName[1], kNameSize, "BP");
    std::snprintf(d2->shareName[2], kNameSize, "CHARLIE");
    set_row(0, {150, 150, 150, 150});
    set_row(1, prices);
    set_row(2, {75, 0, 75, 75});
    data_changed = 0;
    // Both start at 1 so that a test can tell whether the action cleared them.
    bAvg = bBuySell = 1;
    tbot = 0;
    ttop = np;
  }
};

// Scrip 1 for 2 scales by 2 / (1 + 2), so 150 becomes 100, and rights 1 for 4 by 4 / (1 + 4), so
// 100 becomes 80. Part paid adds its amount instead, 75 + 25 = 100, but a price of 0 means missing
// and must stay 0.
TEST_F(CorporateActionTest, AdjustsOnlyEarlierPricesOfTheOneShare) {
  struct Case {
    const char* name;
    ActionInputs in;
    int chosen;
    std::vector<float> before, after;
  } cases[] = {
      {"scrip 1 for 2", {Kind::kScrip, 1, 2}, 3, {150, 150, 150, 150}, {100, 100, 100, 150}},
      {"rights 1 for 4", {Kind::kRights, 1, 4}, 2, {100, 100, 100, 100}, {80, 80, 100, 100}},
      {"multiplier 0.1", {Kind::kMultiplier, 0.1, 0}, 2, {1000, 1000, 1000, 1000}, {100, 100, 1000, 1000}},
      {"part paid 25, a missing price stays missing",
       {Kind::kPartPaid, 25, 0},
       3,
       {75, 0, 75, 75},
       {100, 0, 100, 75}},
      {"missing prices stay missing when scaled", {Kind::kScrip, 1, 1}, 3, {0, 200, 0, 90}, {0, 100, 0, 90}},
      {"the first time point has nothing before it",
       {Kind::kMultiplier, 2, 0},
       0,
       {10, 10, 10, 10},
       {10, 10, 10, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    four_days({c.before[0], c.before[1], c.before[2], c.before[3]});
    const std::vector<float> other0 = row_values(0), other2 = row_values(2);
    EXPECT_GE(apply_corporate_action(1, c.chosen, c.in), 0);
    const std::vector<float> got = row_values(1);
    for (int t = 0; t < 4; ++t) EXPECT_FLOAT_EQ(got[t], c.after[t]) << "time point " << t;
    EXPECT_EQ(row_values(0), other0);
    EXPECT_EQ(row_values(2), other2);
    // This holds even for the case with time point 0 chosen, where no price changes.
    EXPECT_EQ(data_changed, 1);
    EXPECT_EQ(bAvg, 0);
    EXPECT_EQ(bBuySell, 0);
  }
}

// Halving the old extremes would give 150 and 75, but the newest price isn't scaled, so the true
// minimum is 105. The extremes have to be found again from the adjusted row.
TEST_F(CorporateActionTest, RecomputesTheSharesMaxAndMinOnTheNewBasis) {
  four_days({300, 240, 210, 150});
  d->maxPrice[1] = 300;
  d->minPrice[1] = 150;
  ASSERT_EQ(apply_corporate_action(1, 3, {Kind::kScrip, 1, 1}), 3);  // 150, 120, 105, 150
  EXPECT_FLOAT_EQ(d->maxPrice[1], 150);
  EXPECT_FLOAT_EQ(d->minPrice[1], 105);
}

// A half-filled or negative form would scale the history by 0 or below and wipe it.
TEST_F(CorporateActionTest, RefusesInputsThatWouldWipeTheHistory) {
  // Rights 1 for -3 would give -3 / -2 = 1.5, a positive factor, so the sign of each input matters
  // and not just that of the result. Scrip 0 for 1 and part paid 0 are valid although they leave
  // prices as they are.
  struct Case {
    const char* name;
    ActionInputs in;
    bool valid;
  } cases[] = {
      {"scrip 1 for 0", {Kind::kScrip, 1, 0}, false},
      {"scrip 0 for 1", {Kind::kScrip, 0, 1}, true},
      {"rights -1 for 1", {Kind::kRights, -1, 1}, false},
      {"rights 1 for -3", {Kind::kRights, 1, -3}, false},
      {"rights 3 for 1", {Kind::kRights, 3, 1}, true},
      {"multiplier 0", {Kind::kMultiplier, 0, 0}, false},
      {"multiplier -2", {Kind::kMultiplier, -2, 0}, false},
      {"multiplier 0.01", {Kind::kMultiplier, 0.01, 0}, true},
      {"part paid -5", {Kind::kPartPaid, -5, 0}, false},
      {"part paid 0", {Kind::kPartPaid, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(action_inputs_valid(c.in), c.valid);
    four_days({150, 150, 150, 150});
    const int r = apply_corporate_action(1, 3, c.in);
    if (c.valid) {
      EXPECT_GE(r, 0);
    } else {
      EXPECT_EQ(r, -1);
      EXPECT_EQ(row_values(1), (std::vector<float>{150, 150, 150, 150}));
      EXPECT_EQ(data_changed, 0);
      EXPECT_EQ(bAvg, 1);
    }
  }
}

TEST_F(CorporateActionTest, RefusesASlotWithoutAShareOrATimePointOutOfRange) {
  four_days({150, 150, 150, 150});
  d2->shareName[2][0] = '?';  // deleted
  // Slot 2 is deleted and 3 is the first one past the three in use.
  for (int slot : {-1, 2, 3, 2500})
    EXPECT_EQ(apply_corporate_action(slot, 3, {Kind::kScrip, 1, 2}), -1) << slot;
  for (int chosen : {-1, 4}) EXPECT_EQ(apply_corporate_action(1, chosen, {Kind::kScrip, 1, 2}), -1) << chosen;
  EXPECT_EQ(data_changed, 0);
}

// The date named is that of the chosen time point, whose own price keeps its value.
TEST_F(CorporateActionTest, ReportSaysWhatWasAppliedToWhichShareBeforeWhichDate) {
  four_days({150, 150, 150, 150});
  EXPECT_EQ(corporate_action_report(1, 0, {Kind::kScrip, 1, 2}),
            "Scrip issue 1 for 2 applied to BP before 3/7/95");
  EXPECT_EQ(corporate_action_report(1, 2, {Kind::kRights, 1, 4}),
            "Rights issue 1 for 4 applied to BP before 5/7/95");
  EXPECT_EQ(corporate_action_report(1, 3, {Kind::kMultiplier, 0.1, 0}),
            "Multiplier 0.1 applied to BP before 6/7/95");
  EXPECT_EQ(corporate_action_report(1, 3, {Kind::kPartPaid, 25, 0}),
            "Part payment of 25.00 applied to BP before 6/7/95");
}

}  // namespace
