// The market indicators: counts, recorded maxima and minima, the four groups and the log lines.
#include "analysis/indicators.h"

#include <cstring>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "store/groups.h"

namespace {

using IndicatorsTest = AnalysisTest;

struct Share {
  float before, now, max, min;
  bool deleted = false;
};

// The shares of the main case: A has no price before (up, a new maximum over 0), B loses its
// price (down, never a new minimum), C stays, D rises to a new maximum, E falls to a new
// minimum, F is deleted and would count everywhere.
const std::vector<Share> kShares = {{0, 100, 0, 90},     {100, 0, 150, 50},  {100, 100, 150, 50},
                                    {100, 120, 110, 90}, {100, 80, 150, 90}, {100, 200, 0, 300, true}};

void add_group(const char* name) {
  std::snprintf(Alarm->groupName[GrpCnt], sizeof Alarm->groupName[0], "%s", name);
  ++GrpCnt;
}
std::vector<int> members(const char* name) {
  std::vector<int> m;
  const int g = FindGroup(name);
  for (int s = 0; g >= 0 && s < kSlots; ++s)
    if ((Alarm->groupBits[g / 16][s] >> (g % 16)) & 1u) m.push_back(s);
  return m;
}

TEST_F(IndicatorsTest, CountsGroupsAndLines) {
  struct Case {
    const char* name;
    bool tele400;  // the evaluated day is np - 1
    bool groups;   // the four groups exist (with a stale member) beside another group
    std::vector<Share> shares;
    int up, down, new_max, new_min;
    const char* text;  // the whole log, nullptr: not checked
  };
  const Case cases[] = {
      {"all kinds of share", false, true, kShares, 2, 2, 2, 1,
       "Market Indicators run for 2/5/95\r\n"
       "2    (40%) shares have gone up\r\n"
       "2    (40%) shares have gone down\r\n"
       "2    (40%) shares have a new maximum\r\n"
       "1    (20%) shares have a new minimum\r\n"},
      {"bTele400DL evaluates the day before the newest", true, true, kShares, 2, 2, 2, 1, nullptr},
      {"without the groups only the counts", false, false, kShares, 2, 2, 2, 1, nullptr},
      {"no shares in use",
       false,
       true,
       {{100, 90, 0, 0, true}},
       0,
       0,
       0,
       0,
       "Market Indicators run for 2/5/95\r\n"
       "0    ( 0%) shares have gone up\r\n"
       "0    ( 0%) shares have gone down\r\n"
       "0    ( 0%) shares have a new maximum\r\n"
       "0    ( 0%) shares have a new minimum\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_data();
    GrpCnt = 0;
    std::memset(Alarm->groupBits, 0, sizeof Alarm->groupBits);
    bTele400DL = c.tele400;
    set_consecutive_days(c.tele400 ? 3 : 2);
    for (const Share& sh : c.shares) {
      // With bTele400DL the newest column holds a partial day that must not be read.
      const int s = add_share("SHARE", {sh.before, sh.now, 999.0f});
      d->maxPrice[s] = sh.max;
      d->minPrice[s] = sh.min;
      if (sh.deleted) DeleteShare(s);
    }
    if (c.groups) {
      add_group("Other");
      for (const char* g : {kUppersGroup, kDownersGroup, kNewMaxGroup, kNewMinGroup}) add_group(g);
      SetGrpData(0, 0);
      if (fullns > 2) SetGrpData(FindGroup(kUppersGroup), 2);  // stale: C did not rise
    }
    data_changed = 0;
    const IndicatorResult r = Indicators();
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.t, 1);
    EXPECT_EQ(r.up, c.up);
    EXPECT_EQ(r.down, c.down);
    EXPECT_EQ(r.new_max, c.new_max);
    EXPECT_EQ(r.new_min, c.new_min);
    if (c.text) {
      EXPECT_EQ(r.text, c.text);
    }
    EXPECT_EQ(r.text.rfind("Market Indicators run for 2/5/95\r\n", 0), 0u) << r.text;
    if (c.shares.size() == kShares.size()) {
      EXPECT_FLOAT_EQ(d->maxPrice[3], 120.0f);
      EXPECT_FLOAT_EQ(d->minPrice[4], 80.0f);
      EXPECT_FLOAT_EQ(d->minPrice[1], 50.0f);
      EXPECT_FLOAT_EQ(d->maxPrice[5], 0.0f) << "the deleted share is not touched";
      EXPECT_EQ(data_changed, 1);
    }
    if (c.groups) {
      const bool all = c.shares.size() == kShares.size();
      EXPECT_EQ(members(kUppersGroup), all ? (std::vector<int>{0, 3}) : std::vector<int>{});
      EXPECT_EQ(members(kDownersGroup), all ? (std::vector<int>{1, 4}) : std::vector<int>{});
      EXPECT_EQ(members(kNewMaxGroup), all ? (std::vector<int>{0, 3}) : std::vector<int>{});
      EXPECT_EQ(members(kNewMinGroup), all ? (std::vector<int>{4}) : std::vector<int>{});
      EXPECT_EQ(members("Other"), (std::vector<int>{0})) << "other groups keep their members";
    } else {
      for (const auto& word : Alarm->groupBits)
        for (int s = 0; s < kSlots; ++s) ASSERT_EQ(word[s], 0) << s;
    }
  }
}

// A share a download has just added has no recorded maximum or minimum: its price becomes both.
TEST_F(IndicatorsTest, ANewShareRecordsItsFirstPriceAsMaximumAndMinimum) {
  set_consecutive_days(2);
  const int s = add_share("NEWCO", {0, 120});
  const IndicatorResult r = Indicators();
  EXPECT_EQ(r.new_max, 1);
  EXPECT_EQ(r.new_min, 1);
  EXPECT_FLOAT_EQ(d->maxPrice[s], 120.0f);
  EXPECT_FLOAT_EQ(d->minPrice[s], 120.0f);
  const IndicatorResult again = Indicators();
  EXPECT_EQ(again.new_min, 0);
}

TEST_F(IndicatorsTest, SecondRunFindsNoNewMaximumOrMinimum) {
  set_consecutive_days(2);
  for (const Share& sh : kShares) {
    const int s = add_share("SHARE", {sh.before, sh.now});
    d->maxPrice[s] = sh.max;
    d->minPrice[s] = sh.min;
  }
  add_group(kNewMaxGroup);
  Indicators();
  data_changed = 0;
  const IndicatorResult again = Indicators();
  EXPECT_EQ(again.new_max, 0);
  EXPECT_EQ(again.new_min, 0);
  EXPECT_EQ(again.up, 3) << "F is not deleted here";
  EXPECT_TRUE(members(kNewMaxGroup).empty());
  EXPECT_EQ(data_changed, 1) << "NewMax was emptied";
  data_changed = 0;
  Indicators();
  EXPECT_EQ(data_changed, 0) << "the same data a third time changes nothing";
}

TEST_F(IndicatorsTest, NothingIsDoneWithoutAnEarlierDay) {
  struct Case {
    const char* name;
    int days;
    bool tele400;
  };
  const Case cases[] = {{"one time point", 1, false}, {"two, the newest partial", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_data();
    GrpCnt = 0;
    set_consecutive_days(c.days);
    bTele400DL = c.tele400;
    const int s = add_share("ALPHA", {100, 200});
    add_group(kUppersGroup);
    SetGrpData(0, s);
    data_changed = 0;
    const IndicatorResult r = Indicators();
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(r.text.empty());
    EXPECT_FLOAT_EQ(d->maxPrice[s], 0.0f);
    EXPECT_EQ(members(kUppersGroup), (std::vector<int>{s})) << "groups untouched";
    EXPECT_EQ(data_changed, 0);
  }
}

}  // namespace
