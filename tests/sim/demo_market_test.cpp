// The demo market: names the program accepts, prices that move believably and repeat by date.
#include "sim/demo_market.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>

namespace {

// Most checks are EXPECT under a trace of the share's name, so one run reports every bad name in
// the table instead of stopping at the first.
TEST(DemoMarket, NamesAreShortUniqueAndAcceptedAsShareNames) {
  const auto& shares = sim::demo_shares();
  EXPECT_GE(shares.size(), 280u);
  EXPECT_LE(shares.size(), 320u);
  std::set<std::string> names;
  std::set<int> sectors;
  for (const sim::DemoShare& s : shares) {
    SCOPED_TRACE(s.name);
    EXPECT_TRUE(names.insert(s.name).second) << "unique";
    EXPECT_GE(s.name.size(), 2u);
    EXPECT_LE(s.name.size(), 9u) << "the program keeps 9 characters of a name";
    EXPECT_LE(s.full_name.size(), 20u);
    EXPECT_NE(s.name[0], ' ');
    EXPECT_NE(s.name.back(), ' ');
    int digits = 0;
    // std::isdigit is undefined for negative values other than EOF, and a plain char may be
    // signed, hence the cast.
    for (char c : s.name) digits += std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
    EXPECT_LE(digits, 1) << "two digits make a row label, not a name";
    EXPECT_EQ(s.name.find("SHARE"), std::string::npos);
    EXPECT_EQ(s.name.find(','), std::string::npos);
    EXPECT_EQ(s.full_name.find(','), std::string::npos);
    EXPECT_GE(s.sector, 0);
    EXPECT_LT(s.sector, 26);
    // FTSE still has to keep its sector within 0-25, but it is left out of the count, so the 20
    // sectors must come from the other names.
    if (s.name != "FTSE") sectors.insert(s.sector);
  }
  EXPECT_EQ(sectors.size(), 20u);
  EXPECT_GE(sim::demo_share_index("FTSE"), 0);
  EXPECT_EQ(sim::demo_share_index("NoSuchName"), -1);
  // is_sorted alone would let equal neighbours through; with the uniqueness check in the loop the
  // order is strictly ascending by name.
  EXPECT_TRUE(
      std::is_sorted(shares.begin(), shares.end(),
                     [](const sim::DemoShare& a, const sim::DemoShare& b) { return a.name < b.name; }));
  EXPECT_STREQ(sim::kSectorNames[0], "Banks & Credit");
  EXPECT_STREQ(sim::kSectorNames[25], "Miscellaneous");
}

TEST(DemoMarket, DatesWeekdaysAndTradingDays) {
  struct Case {
    const char* name;
    sim::Date d;
    int weekday;
    sim::Date previous, market;
  };
  // The previous trading day lies strictly before the date, while the market day is the date
  // itself unless it falls on a weekend. Only weekends are skipped: Monday 1 January 2024 is its
  // own market day, and the day before it is Friday 29 December 2023.
  const Case cases[] = {
      {"monday", {1995, 5, 1}, 1, {1995, 4, 28}, {1995, 5, 1}},
      {"tuesday", {1995, 5, 2}, 2, {1995, 5, 1}, {1995, 5, 2}},
      {"saturday", {1995, 5, 6}, 6, {1995, 5, 5}, {1995, 5, 5}},
      {"sunday", {1995, 5, 7}, 0, {1995, 5, 5}, {1995, 5, 5}},
      {"new year monday", {2024, 1, 1}, 1, {2023, 12, 29}, {2024, 1, 1}},
      {"leap day", {2000, 2, 29}, 2, {2000, 2, 28}, {2000, 2, 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sim::weekday(c.d), c.weekday);
    EXPECT_EQ(sim::previous_trading_day(c.d), c.previous);
    EXPECT_EQ(sim::market_day(c.d), c.market);
    EXPECT_EQ(sim::date_of_day_number(sim::day_number(c.d)), c.d);
  }
  EXPECT_EQ(sim::day_number({1970, 1, 1}), 0);
}

TEST(DemoMarket, PricesRepeatByDateAndWeekendsKeepFridays) {
  // 5 May 1995 is a Friday. The vectors are compared exactly, so a repeat must give identical
  // doubles, not merely close ones.
  std::vector<double> a = sim::demo_prices({1995, 5, 5});
  EXPECT_EQ(a, sim::demo_prices({1995, 5, 5}));
  EXPECT_EQ(a, sim::demo_prices({1995, 5, 6}));
  EXPECT_EQ(a, sim::demo_prices({1995, 5, 7}));
  EXPECT_NE(a, sim::demo_prices({1995, 5, 8}));
  EXPECT_EQ(a.size(), sim::demo_shares().size());
}

TEST(DemoMarket, PricesComeInFractionStepsAndMoveLikeAMarket) {
  int big_days = 0, days = 0;
  sim::Date d{1995, 3, 1};
  std::vector<double> before = sim::demo_prices(d);
  for (int i = 0; i < 60; ++i) {
    d = sim::date_of_day_number(sim::day_number(d) + 1);
    // Weekends repeat Friday's prices and would count as days without movers. Skipping them leaves
    // before at Friday, so Monday is measured against Friday.
    if (sim::weekday(d) == 0 || sim::weekday(d) == 6) continue;
    std::vector<double> now = sim::demo_prices(d);
    int big = 0, still = 0;
    for (size_t k = 0; k < now.size(); ++k) {
      double p = now[k];
      double step = p < 100 ? 0.25 : p < 1000 ? 0.5 : 1;
      ASSERT_GT(p, 0);
      ASSERT_LE(p, 9999);
      // Quarters, halves and whole numbers are exact in binary, so the remainder can be compared
      // with 0 without a tolerance.
      ASSERT_EQ(std::fmod(p, step), 0) << p;
      // The move is relative to the earlier price: 50 to 61 is 0.22 and counts as big, 61 back to
      // 50 is 0.18 and does not. Moves from 0.1 to 0.2 add to neither counter.
      double move = std::fabs(p / before[k] - 1);
      if (move > 0.2) ++big;
      if (move < 0.1) ++still;
    }
    ++days;
    if (big > 0) ++big_days;
    EXPECT_LE(big, 6) << "a few big movers, not a crash";
    EXPECT_GE(still, static_cast<int>(now.size()) * 9 / 10) << "most shares move little";
    before = now;
  }
  // The 60 calendar days after 1 March 1995 hold 42 weekdays, so at least 42 * 3 / 4 = 31 of them
  // need a big mover.
  EXPECT_GE(big_days, days * 3 / 4) << "most days some share moves more than 20 %";
  // Fractions are all used: quarters and halves below 100p, halves below 1000p.
  std::set<double> fractions;
  // before now holds the last weekday's prices. The only parts the step check allows are 0, 0.25,
  // 0.5 and 0.75, so a count of 4 means each occurs.
  for (double p : before) fractions.insert(p - std::floor(p));
  EXPECT_EQ(fractions.size(), 4u);
}

TEST(DemoMarket, ResultsOnTradingDaysOnly) {
  EXPECT_TRUE(sim::demo_results({1995, 5, 6}).empty());
  std::vector<sim::DemoResults> r = sim::demo_results({1995, 5, 2});
  ASSERT_GE(r.size(), 3u);
  ASSERT_LE(r.size(), 8u);
  std::set<int> companies;
  for (const sim::DemoResults& x : r) {
    // share is an index into demo_shares(), and a second insert of the same one fails, so a
    // company reports at most once a day.
    EXPECT_TRUE(companies.insert(x.share).second);
    EXPECT_NE(sim::demo_shares()[x.share].name, "FTSE");
    EXPECT_GT(x.turnover, 0);
    EXPECT_GT(x.prev_profit, 0);
    if (!x.final_results) {
      EXPECT_EQ(x.total_div, 0);
    }
  }
}

}  // namespace
