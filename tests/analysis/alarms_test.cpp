// The alarm run over small stores, the lines of both displays and the text window's form.
#include "analysis/alarms.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "analysis/share_analysis.h"
#include "analysis_fixture.h"

namespace {

namespace w = alarm_word;

// Runs the alarms over stores of 1 to 150 shares and compares the codes, values and text lines
// that come out. The fixture's helpers write straight into the program's global arrays: add
// appends a share with its prices, hold a holding, and on sets one alarm word. Shares are added
// first, because add also sets the dates and np that some settings read, then the alarms are
// switched on and run. The globals outlive a loop pass, so loops that add shares begin with
// zero_data.
class AlarmsTest : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    clear_settings();
  }
  static void clear_settings() {
    std::memset(Alarm->alarmSettings, 0, sizeof Alarm->alarmSettings);
    Alarm->zeroPriceAlarm = 0;
    for (int p = 0; p < kPortfolios; ++p) nport[p] = 0;
    // Holdings are emptied with -1, since 0 would name the share in slot 0.
    for (auto& row : d->holdShare)
      for (auto& h : row) h = -1;
  }
  // Consecutive days ending on 4/7/95, one per price.
  static void set_days_to(size_t n) {
    for (size_t t = 0; t < n; ++t)
      d->dates[t] = PreviousDay(rdat(4, 7, 95), static_cast<int>(t) - int(n - 1));
    // np is the index of the newest time point and not a count: four prices give 3.
    np = static_cast<int16_t>(n - 1);
  }
  // Takes slot fullns and enters it in both order arrays and their inverses at the place of the
  // same number, so lines come in the order of adding unless a test changes it. The dates are
  // rebuilt on each call, so the shares of one test need equally many prices. A price of 0 stands
  // for a day without one.
  static int add(const char* name, const std::vector<float>& prices) {
    set_days_to(prices.size());
    const int s = fullns;
    std::snprintf(d2->shareName[s], kNameSize, "%s", name);
    for (size_t t = 0; t < prices.size(); ++t) set_pr(s, static_cast<int>(t), prices[t]);
    fullns = ns = nns = static_cast<int16_t>(s + 1);
    Alarm->shareAt[s] = Alarm->savedShareAt[s] = Alarm->positionOf[s] = Alarm->savedPositionOf[s] =
        static_cast<int16_t>(s);
    return s;
  }
  // Some words are switches and others hold a percentage, a number of days or a date; the default
  // of 1 suits the switches.
  static void on(int word, int16_t value = 1) { Alarm->alarmSettings[word] = value; }
  // The share of slot 0 as holding nport[p] of portfolio p, bought at the price.
  static void hold(float bought, int p = 0, int slot = 0) {
    d->holdShare[p][nport[p]] = static_cast<int16_t>(slot);
    d->holdBuyPrice[p][nport[p]] = bought;
    // The count is also the next free index, so it moves on only after both arrays are written.
    ++nport[p];
  }
  static std::vector<std::string> dialog_lines() {
    std::vector<std::string> v;
    for (const AlarmLine& l : alarm_lines(false)) v.push_back(l.text);
    return v;
  }
};

// NaN can mark an unchecked value because it is no possible expectation; it has to be tested with
// isnan, as it does not even equal itself.
constexpr double kUnchecked = NAN;

// The value of a percentage alarm joins a base for its kind with the move as a fraction. A fall
// from 100 to 90 is 41 + 0.10 = 41.1, while a rise from 80 to 100 is 31 - 0.25 = 30.75, so a
// bigger rise gives a smaller value. A stop loss is measured against the latest price: 120 / 95 -
// 1 = 0.2632, shown as 26.32 %.
TEST_F(AlarmsTest, EachConditionOnOneShare) {
  // The settings are a function because they must run after add: several of them read d->dates or
  // change the holdings and highest price of the store just filled.
  struct Case {
    const char* name;
    std::vector<float> prices;  // oldest to newest
    std::function<void()> settings;
    int code;      // of BP, 0 = none
    double value;  // of BP, NaN: not checked
    const char* line;
    AlarmList list = AlarmList::kShares;
  };
  // Limits are strict in the fall, stop loss and buy price rows: a price exactly on the limit
  // raises nothing. The high alarm is held in tenths, so 1205 means 120.5. A share keeps one code,
  // and where two conditions hold the high alarm's 8 replaces the 5 of the highest recorded.
  const Case cases[] = {
      {"holding stop loss",
       {100, 120, 110, 95},
       [] { hold(90), on(w::kHoldingStopLoss), on(w::kHoldingStopLossPercent, 20); },
       2,
       20 + (120.0 / 95 - 1),
       "BP         Portfolio Stoploss 26.32 %",
       AlarmList::kPortfolio},
      {"share stop loss",
       {100, 120, 110, 95},
       [] { on(w::kShareStopLoss), on(w::kShareStopLossPercent, 20); },
       10,
       100 + (120.0 / 95 - 1),
       "BP         Stoploss of 26.32 %",
       AlarmList::kPortfolio},
      {"stop loss not reached: peak 120, stop 96, latest 96",
       {100, 120, 110, 96},
       [] { on(w::kShareStopLoss), on(w::kShareStopLossPercent, 20); },
       0,
       0,
       nullptr},
      {"a missing day inside the rise still finds the peak",
       {100, 120, 0, 95},
       [] { on(w::kShareStopLoss), on(w::kShareStopLossPercent, 20); },
       10,
       kUnchecked,
       "BP         Stoploss of 26.32 %",
       AlarmList::kPortfolio},
      {"stop loss beyond 90.9 %",
       {1000, 50},
       [] { on(w::kShareStopLoss), on(w::kShareStopLossPercent, 20); },
       10,
       kUnchecked,
       "BP         Stoploss of 1900.00 %",
       AlarmList::kPortfolio},
      {"below buy price",
       {100, 85},
       [] { hold(90), on(w::kBelowBuyPrice); },
       1,
       10,
       "BP         Fell below buy price",
       AlarmList::kPortfolio},
      {"at the buy price", {100, 90}, [] { hold(90), on(w::kBelowBuyPrice); }, 0, 0, nullptr},
      {"rise of 25 %",
       {80, 100},
       [] { on(w::kRise), on(w::kRisePercent, 20), on(w::kLookBackDays, 1); },
       3,
       30.75,
       "BP           Rose 25.00 %"},
      {"fall of 10 %",
       {100, 90},
       [] { on(w::kFall), on(w::kFallPercent, 5); },
       4,
       41.1,
       "BP           Fell 10.00 %"},
      // Exact numbers that a float beside its base of 31, 41 or 100 would show one hundredth off.
      {"rise of 4.035 %",
       {57, 59.3f},
       [] { on(w::kRise), on(w::kRisePercent, 1), on(w::kLookBackDays, 1); },
       3,
       kUnchecked,
       "BP           Rose 4.04 %"},
      {"fall of 32.745 %",
       {51, 34.3f},
       [] { on(w::kFall), on(w::kFallPercent, 5); },
       4,
       kUnchecked,
       "BP           Fell 32.75 %"},
      {"stop loss of 30.545 %",
       {103, 78.9f},
       [] { on(w::kShareStopLoss), on(w::kShareStopLossPercent, 20); },
       10,
       kUnchecked,
       "BP         Stoploss of 30.54 %",
       AlarmList::kPortfolio},
      {"fall of 10 % under a 10 % alarm",
       {100, 90},
       [] { on(w::kFall), on(w::kFallPercent, 10); },
       0,
       0,
       nullptr},
      {"rise of 150 %",
       {100, 250},
       [] { on(w::kRise), on(w::kRisePercent, 20); },
       3,
       kUnchecked,
       "BP           Rose 150.00 %"},
      {"look-back longer than the history measures from time point 0",
       {100, 110, 120},
       [] { on(w::kRise), on(w::kRisePercent, 15), on(w::kLookBackDays, 100); },
       3,
       kUnchecked,
       "BP           Rose 20.00 %"},
      {"look-back of one day measures from yesterday",
       {100, 110, 120},
       [] { on(w::kRise), on(w::kRisePercent, 15), on(w::kLookBackDays, 0); },
       0,
       0,
       nullptr},
      {"no price at the look-back point is no change",
       {0, 100},
       [] { on(w::kRise), on(w::kFall), on(w::kRisePercent, 1), on(w::kFallPercent, 1); },
       0,
       0,
       nullptr},
      {"highest recorded",
       {100, 130},
       [] { d->maxPrice[0] = 120, on(w::kHighestRecorded); },
       5,
       51,
       "BP           Highest recorded at 130.00 "},
      {"high alarm 1205, latest 121",
       {100, 121},
       [] { Alarm->hiAlarm[0] = 1205, on(w::kHighAlarm); },
       8,
       81,
       "BP           reached high alarm 121.00 "},
      {"high alarm 1205, latest 120",
       {100, 120},
       [] { Alarm->hiAlarm[0] = 1205, on(w::kHighAlarm); },
       0,
       0,
       nullptr},
      {"high alarm 1205 is 120.5p: latest 120.4",
       {100, 120.4f},
       [] { Alarm->hiAlarm[0] = 1205, on(w::kHighAlarm); },
       0,
       0,
       nullptr},
      {"high alarm and highest recorded: the later high alarm",
       {100, 130},
       [] { d->maxPrice[0] = 120, Alarm->hiAlarm[0] = 1250, on(w::kHighestRecorded), on(w::kHighAlarm); },
       8,
       81,
       "BP           reached high alarm 130.00 "},
      {"low alarm",
       {100, 80},
       [] { Alarm->loAlarm[0] = 805, on(w::kLowAlarm); },
       9,
       91,
       "BP           reached low alarm 80.00 "},
      {"no latest price: only the zero-price alarm",
       {100, 0},
       [] {
         // Three price alarms are on as well, and a latest price of 0 taken at its face would lie
         // below the buy price of 90. Only code 11 may come out.
         hold(90), on(w::kBelowBuyPrice), on(w::kHoldingStopLoss), on(w::kShareStopLoss);
         on(w::kShareStopLossPercent, 20), on(w::kHoldingStopLossPercent, 20), Alarm->zeroPriceAlarm = 1;
       },
       11,
       110,
       "BP         No price found",
       AlarmList::kPortfolio},
      {"no latest price without the zero-price alarm",
       {100, 0},
       [] { hold(90), on(w::kBelowBuyPrice), on(w::kShareStopLoss), on(w::kFall), on(w::kLowAlarm); },
       0,
       0,
       nullptr},
      {"lowest since the first time point, a missing day in the period",
       {90, 0, 80, 70},
       [] { on(w::kLowestSince), on(w::kLowestSinceDate, static_cast<int16_t>(d->dates[0])); },
       7,
       71,
       "BP           Lowest in period 70.00 "},
      {"highest since a date before every time point",
       {130, 100, 120},
       [] { on(w::kHighestSince), on(w::kHighestSinceDate, static_cast<int16_t>(rdat(1, 1, 90))); },
       0,
       0,
       nullptr},
      {"highest since the second date",
       {130, 100, 110, 120},
       [] {
         // The 130 belongs to the first date, before the period. If it were counted, 120 would not
         // be the highest.
         on(w::kHighestSince), on(w::kHighestSinceDate, static_cast<int16_t>(PreviousDay(d->dates[1], 0)));
       },
       6,
       61,
       "BP           Highest in period 120.00 "},
      {"highest since the newest date",
       {100, 120},
       [] { on(w::kHighestSince), on(w::kHighestSinceDate, static_cast<int16_t>(d->dates[1])); },
       0,
       0,
       nullptr},
      {"highest since a date after the newest",
       {100, 120},
       [] { on(w::kHighestSince), on(w::kHighestSinceDate, static_cast<int16_t>(rdat(1, 1, 96))); },
       0,
       0,
       nullptr},
      {"highest since No Date",
       {100, 120},
       [] { on(w::kHighestSince), on(w::kHighestSinceDate, 0); },
       0,
       0,
       nullptr},
      {"lowest since with no price in the period",
       {0, 0, 70},
       [] { on(w::kLowestSince), on(w::kLowestSinceDate, static_cast<int16_t>(d->dates[0])); },
       0,
       0,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_data();
    clear_settings();
    // clear_settings does not touch the highest price, so it is reset here; the cases that need
    // one set it in their settings, which run later.
    d->maxPrice[0] = 0;
    add("BP", c.prices);
    c.settings();
    ASSERT_TRUE(RunAlarms());
    EXPECT_EQ(alarmCode[0], c.code);
    if (!std::isnan(c.value)) {
      // The expected double is narrowed first because the stored value is a float, and the
      // comparison allows the last few bits to differ.
      EXPECT_FLOAT_EQ(oth->shareValue[0], static_cast<float>(c.value));
    }
    const std::vector<AlarmLine> lines = alarm_lines(false);
    if (c.line == nullptr) {
      // The message is built only when the check fails, which means that a line exists and
      // lines[0] can be read.
      EXPECT_TRUE(lines.empty()) << lines[0].text;
    } else {
      // ASSERT leaves the test on a wrong count, so the reads of lines[0] below never meet an
      // empty list.
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].text, c.line);
      EXPECT_EQ(lines[0].list, c.list);
      EXPECT_EQ(lines[0].slot, 0);
    }
  }
}

// The limit for a fall is 30 %. GONE and FREE fall by 50 % and have holdings bought at 90, so they
// would raise alarms if they counted as in use. HELD falls by only 20 %, which leaves its buy
// price as the one reason for a line.
TEST_F(AlarmsTest, OnlySharesInUseAndHoldingsOfThem) {
  add("GONE", {100, 50});
  add("HELD", {100, 80});
  add("FREE", {100, 50});
  DeleteShare(0);
  // Only the name is cleared; the prices of the slot stay, so the name alone has to keep it out of
  // the run.
  d2->shareName[2][0] = '\0';  // an empty slot below fullns
  hold(90, 0, 0);              // a holding of the deleted share
  hold(90, 1, 1);
  hold(90, 3, 2);  // of the empty slot
  nport[2] = 50;   // a count beyond the 42 holdings reads only those
  on(w::kBelowBuyPrice);
  on(w::kFall);
  on(w::kFallPercent, 30);
  // Switched on so that an unused slot wrongly taken for a share without a price would show up as
  // code 11.
  Alarm->zeroPriceAlarm = 1;
  ASSERT_TRUE(RunAlarms());
  EXPECT_EQ(alarmCode[0], 0);
  EXPECT_EQ(alarmCode[1], 1);
  EXPECT_EQ(alarmCode[2], 0);
  EXPECT_EQ(dialog_lines(), std::vector<std::string>{"HELD       Fell below buy price"});
}

// Every value and code starts at 0: nothing of an earlier run or of an analysis is left, and
// slot 2499 counts the shares without a latest price in this run only.
TEST_F(AlarmsTest, EachRunStartsFromNothing) {
  add("ALPHA", {100, 0});
  add("BRAVO", {100, 90});
  add("CHARLIE", {100, 0});
  on(w::kFall);
  on(w::kFallPercent, 5);
  Alarm->zeroPriceAlarm = 1;
  ASSERT_TRUE(RunAlarms());
  // ALPHA and CHARLIE have no latest price, which makes two; BRAVO has fallen by 10 % and is not
  // counted.
  EXPECT_EQ(oth->shareValue[kZeroCountSlot], 2.0f);
  EXPECT_EQ(alarmCode[0], 11);
  EXPECT_EQ(alarmCode[1], 4);

  // With both gaps filled the second run has nothing to count. BRAVO's fall is still in the store,
  // but clear_settings switches its alarm off.
  set_pr(0, 1, 100);
  set_pr(2, 1, 100);
  oth->shareValue[5] = 3.5f;  // an analysis value of a slot beyond the shares
  clear_settings();
  ASSERT_TRUE(RunAlarms());
  EXPECT_EQ(oth->shareValue[kZeroCountSlot], 0.0f);
  // The loop covers all slots and not just the three shares, so the 3.5 planted in slot 5 must be
  // gone too. ASSERT stops at the first wrong slot instead of reporting thousands.
  for (int s = 0; s < kSlots; ++s) {
    ASSERT_EQ(alarmCode[s], 0) << s;
    ASSERT_EQ(oth->shareValue[s], 0.0f) << s;
  }
}

// A single price gives np = 0, with no earlier day to compare. The run must refuse before it
// clears anything, so the value, the count and the code planted here have to survive, whereas a
// run that goes ahead resets them.
TEST_F(AlarmsTest, OneTimePointChangesNothing) {
  add("BP", {100});
  on(w::kHighestRecorded);
  oth->shareValue[0] = 7.0f;
  oth->shareValue[kZeroCountSlot] = 4.0f;
  alarmCode[0] = 3;
  EXPECT_FALSE(RunAlarms());
  EXPECT_EQ(oth->shareValue[0], 7.0f);
  EXPECT_EQ(oth->shareValue[kZeroCountSlot], 4.0f);
  EXPECT_EQ(alarmCode[0], 3);
}

TEST_F(AlarmsTest, LastPeakAndLookBackPoint) {
  struct Peak {
    std::vector<float> prices;
    float peak;
  };
  // The peak wanted is that of the latest rise, not the highest price ever: 100, 90, 95 gives 95.
  // Days without a price are passed over, so 120, 0, 0, 95 gives 120, and with no latest price
  // 100, 0 gives 100.
  const Peak peaks[] = {{{100, 120, 110, 95}, 120},
                        {{130, 120, 110, 95}, 130},
                        {{100, 90, 95}, 95},
                        {{120, 0, 0, 95}, 120},
                        {{95}, 95},
                        {{100, 0}, 100}};
  for (const Peak& p : peaks) {
    zero_data();
    add("BP", p.prices);
    EXPECT_EQ(FindLastMax(0), p.peak) << testing::PrintToString(p.prices);
  }
  // Serial days 0, 5, 6, 10: the newest time point more than N days before day 10.
  zero_data();
  // LastPoint is given no length, so np has to say that days[3], day 10, is the newest.
  np = 3;
  const int32_t days[] = {0, 5, 6, 10};
  // Day 6 is 4 days back, which is more than 3 but not more than 4, so 3 gives index 2 and 4 moves
  // on to day 5 at index 1. From 10 upwards no point is old enough, and the answer stays at index
  // 0.
  const struct { int n, l; } looks[] = {{0, 2}, {3, 2}, {4, 1}, {5, 0}, {9, 0}, {10, 0}, {100, 0}};
  for (const auto& l : looks) EXPECT_EQ(LastPoint(days, l.n), l.l) << l.n;
}

// All four shares halve in price and raise the same alarm, so only the order of the lines is under
// test. DELTA has no place in the committed order, yet its line must not be lost: it comes last.
TEST_F(AlarmsTest, LinesFollowTheCommittedOrder) {
  add("ALPHA", {100, 50});
  add("BRAVO", {100, 50});
  add("CHARLIE", {100, 50});
  add("DELTA", {100, 50});
  const int16_t order[] = {2, 0, 1};  // DELTA is missing from the order
  // add has already put DELTA at place 3, so that place is overwritten with -1 to take it out.
  for (int p = 0; p < 4; ++p) Alarm->savedShareAt[p] = p < 3 ? order[p] : -1;
  // This view holds BRAVO alone; lines that followed it would not begin with CHARLIE.
  Alarm->shareAt[0] = 1;  // the view of a chosen sector does not decide
  Alarm->shareAt[1] = Alarm->shareAt[2] = Alarm->shareAt[3] = -1;
  on(w::kFall);
  on(w::kFallPercent, 10);
  ASSERT_TRUE(RunAlarms());
  std::vector<std::string> names;
  // Cutting at the first blank yields the whole name only because none of these names contains
  // one.
  for (const AlarmLine& l : alarm_lines(true)) names.push_back(l.text.substr(0, l.text.find(' ')));
  EXPECT_EQ(names, (std::vector<std::string>{"CHARLIE", "ALPHA", "BRAVO", "DELTA"}));
}

// alarm_text is called directly, without a store or a run. It gets the percentage back from the
// value: 20.5 - 20 is 50 %, 31 - 29.5 is 150 % and 119 - 100 is 1900 %. Codes 5 to 9 show the
// latest price instead, rounded to two decimals. The log form ends in CR LF and has no blank after
// the price, as the dialog form does.
TEST_F(AlarmsTest, DialogAndLogLines) {
  struct Case {
    int code;
    const char* name;
    float value, latest;
    const char* dialog;
    const char* log;
  };
  // Names are padded to 12 characters for codes 3 to 9 and to 10 for the others, followed by one
  // blank. A longer name is not cut but pushes the text to the right. Codes 0 and 12, just outside
  // the range, give an empty text in both forms.
  const Case cases[] = {
      {1, "BP", 10, 0, "BP         Fell below buy price", "BP         Fell below buy price\r\n"},
      {2, "BP", 20.5f, 0, "BP         Portfolio Stoploss 50.00 %",
       "BP         Portfolio Stoploss 50.00 %\r\n"},
      {3, "BP", 30.75f, 0, "BP           Rose 25.00 %", "BP           Rose 25.00 %\r\n"},
      {4, "SHELL", 41.1f, 0, "SHELL        Fell 10.00 %", "SHELL        Fell 10.00 %\r\n"},
      {5, "BP", 51, 123.456f, "BP           Highest recorded at 123.46 ",
       "BP           Highest recorded at 123.46\r\n"},
      {6, "BP", 61, 5, "BP           Highest in period 5.00 ", "BP           Highest in period 5.00\r\n"},
      {7, "BP", 71, 5, "BP           Lowest in period 5.00 ", "BP           Lowest in period 5.00\r\n"},
      {8, "BP", 81, 121, "BP           reached high alarm 121.00 ",
       "BP           reached high alarm 121.00\r\n"},
      {9, "BP", 91, 80, "BP           reached low alarm 80.00 ", "BP           reached low alarm 80.00\r\n"},
      {10, "BP", 119, 50, "BP         Stoploss of 1900.00 %", "BP         Stoploss of 1900.00 %\r\n"},
      {11, "BP", 110, 0, "BP         No price found", "BP         No price found\r\n"},
      {3, "ABCDEFGHIJKLMN", 29.5f, 0, "ABCDEFGHIJKLMN Rose 150.00 %", "ABCDEFGHIJKLMN Rose 150.00 %\r\n"},
      {1, "TENLETTERS", 10, 0, "TENLETTERS Fell below buy price", "TENLETTERS Fell below buy price\r\n"},
      {0, "BP", 0, 0, "", ""},
      {12, "BP", 120, 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.name);
    EXPECT_EQ(alarm_text(c.code, c.name, c.value, c.latest, false), c.dialog);
    EXPECT_EQ(alarm_text(c.code, c.name, c.value, c.latest, true), c.log);
  }
  // The share stop loss, 10, and the missing price, 11, go to the portfolio list although neither
  // needs a holding.
  for (int code = 1; code <= 11; ++code) {
    const AlarmKind* k = alarm_kind(code);
    // ASSERT is needed here because the next lines read through the pointer.
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->code, code);
    EXPECT_EQ(k->list, code >= 3 && code <= 9 ? AlarmList::kShares : AlarmList::kPortfolio) << code;
  }
}

// More than 100 shares without a latest price, but not all: a Teletext 400 day.
TEST_F(AlarmsTest, LogOfATeletext400Day) {
  struct Case {
    const char* name;
    int shares, unpriced;
    bool teletext400;
  };
  const Case cases[] = {{"101 of 150 unpriced", 150, 101, true},
                        {"100 of 150 unpriced", 150, 100, false},
                        {"all 120 unpriced", 120, 120, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zero_data();
    clear_settings();
    // The first case leaves the flag at 1, so it is cleared before each case to show what this log
    // call does.
    bTele400DL = 0;
    for (int s = 0; s < c.shares; ++s) {
      char name[kNameSize];
      std::snprintf(name, sizeof name, "S%03d", s);
      // The first shares lack a latest price and the rest fall from 100 to 80, which is over the
      // 10 % limit, so each share raises exactly one alarm.
      add(name, {100, s < c.unpriced ? 0.0f : 80.0f});
    }
    Alarm->zeroPriceAlarm = 1;
    on(w::kFall);
    on(w::kFallPercent, 10);
    ASSERT_TRUE(RunAlarms());
    const AlarmLog log = log_alarmdisp();
    EXPECT_EQ(log.teletext400, c.teletext400);
    EXPECT_EQ(bTele400DL, c.teletext400 ? 1 : 0);
    // A search from position 0 backwards can match only at the very start, so this asks whether
    // the text begins with the line.
    EXPECT_EQ(log.text.rfind(kTeletext400Line, 0) == 0, c.teletext400);
    const int fallers = c.shares - c.unpriced;
    EXPECT_EQ(log.shares, fallers);
    // On a Teletext 400 day the missing prices are left out of the log: 101 of them count as 0,
    // while 100 or all 120 are listed in full.
    EXPECT_EQ(log.portfolio, c.teletext400 ? 0 : c.unpriced);
    EXPECT_EQ(log.text.find("No price found") == std::string::npos, c.teletext400);
    // The case of 120 shares has no fallers. In both stores of 150 the last share, S149, has a
    // price and so must have a line.
    if (fallers > 0) {
      EXPECT_NE(log.text.find("S149         Fell 20.00 %\r\n"), std::string::npos) << log.text;
    }
  }
}

}  // namespace
