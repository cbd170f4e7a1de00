// The alarm run, its table of conditions and the lines that report it.
#include "analysis/alarms.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "state/run_state.h"
#include "store/dates.h"
#include "store/prices.h"

// Tests shares and portfolio holdings against the switched-on conditions and turns the results
// into report lines. RunAlarms stores a condition's base from this table, with any measured
// fraction added, through set_alarm; alarm_text removes the same base to recover the percentage.
// RunAlarms has to come first: alarm_lines reads the codes and values it left behind, and
// log_alarmdisp combines those lines with the missing-price count kept in the last slot. Rows must
// stay in code order, because alarm_kind indexes by code - 1.
const AlarmKind kAlarmKinds[11] = {
    {1, AlarmList::kPortfolio, AlarmNumber::kNone, 10.0f, "%-10s Fell below buy price",
     "%-10s Fell below buy price\r\n"},
    {2, AlarmList::kPortfolio, AlarmNumber::kAboveBase, 20.0f, "%-10s Portfolio Stoploss %.2f %%",
     "%-10s Portfolio Stoploss %.2f %%\r\n"},
    {3, AlarmList::kShares, AlarmNumber::kBelowBase, 31.0f, "%-12s Rose %.2f %%", "%-12s Rose %.2f %%\r\n"},
    {4, AlarmList::kShares, AlarmNumber::kAboveBase, 41.0f, "%-12s Fell %.2f %%", "%-12s Fell %.2f %%\r\n"},
    {5, AlarmList::kShares, AlarmNumber::kLatestPrice, 51.0f, "%-12s Highest recorded at %.2f ",
     "%-12s Highest recorded at %.2f\r\n"},
    {6, AlarmList::kShares, AlarmNumber::kLatestPrice, 61.0f, "%-12s Highest in period %.2f ",
     "%-12s Highest in period %.2f\r\n"},
    {7, AlarmList::kShares, AlarmNumber::kLatestPrice, 71.0f, "%-12s Lowest in period %.2f ",
     "%-12s Lowest in period %.2f\r\n"},
    {8, AlarmList::kShares, AlarmNumber::kLatestPrice, 81.0f, "%-12s reached high alarm %.2f ",
     "%-12s reached high alarm %.2f\r\n"},
    {9, AlarmList::kShares, AlarmNumber::kLatestPrice, 91.0f, "%-12s reached low alarm %.2f ",
     "%-12s reached low alarm %.2f\r\n"},
    {10, AlarmList::kPortfolio, AlarmNumber::kAboveBase, 100.0f, "%-10s Stoploss of %.2f %%",
     "%-10s Stoploss of %.2f %%\r\n"},
    {11, AlarmList::kPortfolio, AlarmNumber::kNone, 110.0f, "%-10s No price found",
     "%-10s No price found\r\n"},
};

namespace {

constexpr int kNoPriceCode = 11;

int16_t word(int w) {
  return Alarm->alarmSettings[w];
}

// Writes value and code together, so a later condition replaces both. alarm_text subtracts the
// base belonging to the code, so a code left beside another condition's value would print a wrong
// percentage.
void set_alarm(int slot, int code, double value) {
  oth->shareValue[slot] = static_cast<float>(value);
  alarmValue[slot] = value;
  alarmCode[slot] = static_cast<int8_t>(code);
}

// The value a condition gives, or the base its measure is added to.
double base_of(int code) {
  const AlarmKind* k = alarm_kind(code);
  return k ? k->base : 0.0;
}

// True when the latest price lies beyond every non-zero price of the slot from s to np - 1, and
// there is at least one (a share without any earlier price is neither highest nor lowest).
template <typename Beyond>
bool beyond_period(int slot, int s, float latest, Beyond beyond) {
  bool any = false;
  for (int t = s; t < np; ++t) {
    const float p = get_pr(slot, t);
    if (p == 0.0f) continue;
    // A tie also fails, since both callers compare strictly: a latest price of 100 is not a new
    // high if 100 was already reached in the period.
    if (!beyond(latest, p)) return false;
    any = true;
  }
  return any;
}

// The first time point of a "since" period: the newest one whose date is not after the given date,
// searching down from the newest; 0 when every date is after it. -1 skips the section (no date,
// or the date is on or after the newest, leaving no period).
int since_start(DayNumber since) {
  if (since == 0) return -1;
  int s = np;
  while (s > 0 && d->dates[s] > since) --s;
  // With dates 10, 20, 30, 40 and since = 25 the search stops at time point 1 (date 20), so the
  // period can begin before the given date.
  return s == np ? -1 : s;
}

void since_section(int date_word, int code, bool highest) {
  const int s = since_start(static_cast<DayNumber>(word(date_word)));
  if (s < 0) return;
  for (int i = 0; i < fullns; ++i) {
    if (!share_in_use(i)) continue;
    const float latest = get_pr(i, np);
    if (latest == 0.0f) continue;
    const bool met = highest ? beyond_period(i, s, latest, [](float l, float p) { return l > p; })
                             : beyond_period(i, s, latest, [](float l, float p) { return l < p; });
    if (met) set_alarm(i, code, base_of(code));
  }
}

// value = base + (peak / latest - 1) when latest is below (100 - percent) % of the last peak.
void stop_loss(int slot, int percent, int code) {
  // With percent 10, a peak of 100 and a latest price of 80, the limit is 90, so the alarm is set.
  // The stored fraction is 100 / 80 - 1 = 0.25, relative to the latest price, and code 10 gets
  // 100.25.
  const float latest = get_pr(slot, np);
  if (latest == 0.0f) return;
  const double peak = FindLastMax(slot);
  if (latest < (100.0 - percent) * peak / 100.0) set_alarm(slot, code, peak / latest - 1.0 + base_of(code));
}

template <typename Each>
void each_holding(Each each) {
  for (int p = 0; p < kPortfolios; ++p) {
    // The count is clamped to 0..kHoldings so that a stored count outside that range cannot index
    // past the holding arrays.
    const int count = nport[p] < 0 ? 0 : nport[p] > kHoldings ? kHoldings : nport[p];
    for (int h = 0; h < count; ++h) {
      const int s = d->holdShare[p][h];
      if (share_in_use(s)) each(s, p, h);
    }
  }
}

std::string name_of(int slot) {
  // strnlen stops at kNameSize, so a name that fills its field without a terminating zero is still
  // read correctly.
  return std::string(d2->shareName[slot], strnlen(d2->shareName[slot], kNameSize));
}

}  // namespace

const AlarmKind* alarm_kind(int code) {
  return code >= 1 && code <= 11 ? &kAlarmKinds[code - 1] : nullptr;
}

float FindLastMax(int slot) {
  if (!np_in_range()) return 0.0f;
  float peak = get_pr(slot, np);
  for (int t = np - 1; t >= 0; --t) {
    const float p = get_pr(slot, t);
    if (p == 0.0f) continue;
    // An equal price ends the climb too. For 80, 100, 0, 95, 90 (latest last) the peak goes 90,
    // 95, passes over the 0, reaches 100 and stops at 80.
    if (p <= peak) break;
    peak = p;
  }
  return peak;
}

int LastPoint(const int32_t* days, int n) {
  if (!np_in_range()) return 0;
  // The gap must exceed n: for days 100, 107, 114, 121 and n = 7, point 2 is exactly 7 days back
  // and is rejected, so the result is 1. Without a match the oldest point serves as the
  // comparison.
  for (int t = np; t >= 1; --t)
    if (days[np] - days[t] > n) return t;
  return 0;
}

bool RunAlarms() {
  // These checks precede the clearing below, so a refused run leaves the previous results in
  // place.
  if (d == nullptr || d2 == nullptr || oth == nullptr || Alarm == nullptr || !np_in_range() || np == 0)
    return false;
  int32_t days[kTimePoints];
  for (int t = 0; t <= np; ++t) days[t] = serial_day(d->dates[t]);
  // Conditions only ever write a result when met, so without this reset a share that meets none
  // would keep its code from the last run.
  std::memset(oth->shareValue, 0, sizeof oth->shareValue);
  std::memset(alarmCode, 0, sizeof alarmCode);
  std::fill(std::begin(alarmValue), std::end(alarmValue), 0.0);
  // Stops short of the last slot, which is reserved for the missing-price count.
  const int shares = fullns < kSlots ? fullns : kSlots - 1;

  if (word(alarm_word::kBelowBuyPrice))
    each_holding([](int s, int p, int h) {
      const float latest = get_pr(s, np);
      // Without the zero test a missing price would count as below any positive buy price.
      if (latest != 0.0f && latest < d->holdBuyPrice[p][h]) set_alarm(s, 1, base_of(1));
    });
  if (word(alarm_word::kHoldingStopLoss))
    each_holding([](int s, int, int) { stop_loss(s, word(alarm_word::kHoldingStopLossPercent), 2); });

  const bool rise = word(alarm_word::kRise) != 0, fall = word(alarm_word::kFall) != 0;
  if (rise || fall) {
    const int l = LastPoint(days, word(alarm_word::kLookBackDays));
    for (int i = 0; i < shares; ++i) {
      if (!share_in_use(i)) continue;
      const float latest = get_pr(i, np), then = get_pr(i, l);
      if (latest == 0.0f) continue;
      // Positive for a fall, negative for a rise.
      const double change = then != 0.0f ? (1.0 - double(latest) / then) * 100.0 : 0.0;
      // From 100 to 120 change is -20, so the stored value is 31 - 0.2 = 30.8 and alarm_text gets
      // 20 % back from 31 - 30.8. A rise exactly equal to the setting does not count.
      if (rise && -change > word(alarm_word::kRisePercent)) set_alarm(i, 3, change / 100.0 + base_of(3));
      if (fall && change > word(alarm_word::kFallPercent)) set_alarm(i, 4, change / 100.0 + base_of(4));
    }
  }
  if (word(alarm_word::kHighestRecorded))
    for (int i = 0; i < shares; ++i) {
      const float latest = share_in_use(i) ? get_pr(i, np) : 0.0f;
      // Compares with the recorded maximum, which Indicators raises to the price it evaluates.
      // Once that has happened for the newest day, this test is no longer met.
      if (latest != 0.0f && latest > d->maxPrice[i]) set_alarm(i, 5, base_of(5));
    }
  if (word(alarm_word::kHighestSince)) since_section(alarm_word::kHighestSinceDate, 6, true);
  if (word(alarm_word::kLowestSince)) since_section(alarm_word::kLowestSinceDate, 7, false);
  // The levels are tenths of a penny: 1205 is a limit of 120.5p.
  if (word(alarm_word::kHighAlarm))
    for (int i = 0; i < shares; ++i) {
      const float latest = share_in_use(i) ? get_pr(i, np) : 0.0f;
      // A level of 0 means no limit and needs its own test here, as any price would exceed it. The
      // low alarm needs none, since a positive price is never below 0.
      if (latest != 0.0f && Alarm->hiAlarm[i] != 0 && latest > Alarm->hiAlarm[i] / 10.0)
        set_alarm(i, 8, base_of(8));
    }
  if (word(alarm_word::kLowAlarm))
    for (int i = 0; i < shares; ++i) {
      const float latest = share_in_use(i) ? get_pr(i, np) : 0.0f;
      if (latest != 0.0f && latest < Alarm->loAlarm[i] / 10.0) set_alarm(i, 9, base_of(9));
    }
  if (word(alarm_word::kShareStopLoss))
    for (int i = 0; i < shares; ++i)
      if (share_in_use(i)) stop_loss(i, word(alarm_word::kShareStopLossPercent), 10);

  int missing = 0;
  for (int i = 0; i < shares; ++i) {
    if (!share_in_use(i) || get_pr(i, np) != 0.0f) continue;
    ++missing;
    // Code 11 cannot replace another alarm, because every condition above requires a non-zero
    // latest price. The count is kept even when this alarm is switched off.
    if (Alarm->zeroPriceAlarm) set_alarm(i, kNoPriceCode, base_of(kNoPriceCode));
  }
  oth->shareValue[kZeroCountSlot] = static_cast<float>(missing);
  return true;
}

std::string alarm_text(int code, const char* name, double value, float latest, bool log_form) {
  const AlarmKind* k = alarm_kind(code);
  if (k == nullptr) return "";
  const char* format = log_form ? k->log_format : k->dialog_format;
  double number = 0.0;
  switch (k->number) {
    case AlarmNumber::kNone:
      break;
    case AlarmNumber::kAboveBase:
      // Undoes the addition made when the alarm was set: 41.25 for code 4 gives (41.25 - 41) * 100
      // = 25.00.
      number = (value - k->base) * 100.0;
      break;
    case AlarmNumber::kBelowBase:
      number = (k->base - value) * 100.0;
      break;
    case AlarmNumber::kLatestPrice:
      number = latest;
      break;
  }
  char line[128];
  if (k->number == AlarmNumber::kNone)
    std::snprintf(line, sizeof line, format, name);
  else
    std::snprintf(line, sizeof line, format, name, number);
  return line;
}

std::vector<AlarmLine> alarm_lines(bool log_form) {
  std::vector<AlarmLine> lines;
  if (d == nullptr || d2 == nullptr || oth == nullptr || Alarm == nullptr || !np_in_range()) return lines;
  const int shares = fullns < kSlots ? fullns : kSlots - 1;
  std::vector<bool> listed(kSlots, false);
  auto add = [&](int s) {
    if (s < 0 || s >= shares || listed[s]) return;
    // Marked before the checks below, so a slot that repeats in the saved order, or is reached
    // again by the second pass, yields at most one line.
    listed[s] = true;
    const AlarmKind* k = alarm_kind(alarmCode[s]);
    if (k == nullptr || !share_in_use(s)) return;
    lines.push_back({s, k->code, k->list,
                     alarm_text(k->code, name_of(s).c_str(), alarmValue[s], get_pr(s, np), log_form)});
  };
  for (int p = 0; p < shares; ++p) add(Alarm->savedShareAt[p]);
  for (int s = 0; s < shares; ++s) add(s);
  return lines;
}

AlarmLog log_alarmdisp() {
  AlarmLog log;
  if (d2 == nullptr || oth == nullptr) return log;
  int in_use = 0;
  for (int i = 0; i < fullns && i < kSlots - 1; ++i) in_use += share_in_use(i) ? 1 : 0;
  const int missing = static_cast<int>(oth->shareValue[kZeroCountSlot]);
  // Both bounds are strict: 100 missing is not enough, and neither is every share in use missing.
  // With 2000 in use, 150 missing qualifies.
  if (missing > kTeletext400Missing && missing < in_use) {
    log.text = kTeletext400Line;
    log.teletext400 = true;
    bTele400DL = 1;
  }
  for (const AlarmLine& line : alarm_lines(true)) {
    // Skipped before the counters, so portfolio and shares match the alarm lines actually written;
    // the Teletext line itself is not counted.
    if (log.teletext400 && line.code == kNoPriceCode) continue;
    log.text += line.text;
    ++(line.list == AlarmList::kPortfolio ? log.portfolio : log.shares);
  }
  return log;
}
