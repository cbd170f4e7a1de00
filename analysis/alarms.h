// The alarms: every share and every portfolio holding tested against the conditions the user
// switched on, with the lines that report them in the alarm dialog and in the text window.
//
// The settings are Alarm->alarmSettings (19 words), Alarm->zeroPriceAlarm and the per-share
// levels hiAlarm / loAlarm (tenths of a penny). A run leaves each share's result in
// oth->shareValue (and at full precision, for the lines, in alarmValue) and the condition that
// set it in alarmCode; the list and the text are chosen by the code, never by the value, since a
// large rise or fall moves the value out of any band. Work: 2400 shares x 250 time points with every condition on, so
// each section is one pass over the shares.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/share_store.h"

// Words of alarmSettings.
namespace alarm_word {
constexpr int kBelowBuyPrice = 0;
constexpr int kHoldingStopLoss = 1;
constexpr int kHoldingStopLossPercent = 2;
constexpr int kRise = 3;
constexpr int kRisePercent = 4;
constexpr int kFall = 5;
constexpr int kFallPercent = 6;
constexpr int kLookBackDays = 7;
constexpr int kHighestRecorded = 8;
constexpr int kHighestSince = 9;
constexpr int kHighestSinceDate = 10;
constexpr int kLowestSince = 11;
constexpr int kLowestSinceDate = 12;
constexpr int kHighAlarm = 13;
constexpr int kLowAlarm = 14;
constexpr int kShareStopLoss = 15;
constexpr int kToWindow = 16;  // after a download: the lines to the text window
constexpr int kToDialog = 17;  // after a download: the alarm dialog
constexpr int kShareStopLossPercent = 18;
}  // namespace alarm_word

// The slot of oth->shareValue that holds the count of shares without a latest price.
constexpr int kZeroCountSlot = kSlots - 1;
// More shares than this without a latest price (but not all) mean a Teletext 400 day.
constexpr int kTeletext400Missing = 100;
constexpr const char* kTeletext400Line = "Teletext 400 shares present select that Group\r\n";

enum class AlarmList { kPortfolio, kShares };

// What a line shows after its text: nothing, the value's distance from a base (x 100, as a
// percentage), or the share's latest price.
enum class AlarmNumber { kNone, kAboveBase, kBelowBase, kLatestPrice };

// One alarm condition: its code (1..11), the list its lines go to, its value and the printf
// formats of its line (name first, then the number when there is one).
struct AlarmKind {
  int code;
  AlarmList list;
  AlarmNumber number;
  float base;  // the value the condition gives, or the base its measure is added to
  const char* dialog_format;
  const char* log_format;
};
// Codes 1..11 in order.
extern const AlarmKind kAlarmKinds[11];
// The kind of a code, null for 0 and codes outside 1..11.
const AlarmKind* alarm_kind(int code);

// The condition each share met last in the latest run, 0 for none (slot 2499 is never a share).
inline int8_t alarmCode[kSlots] = {};
// The same result as oth->shareValue at full precision: a single float beside a base of 100 keeps
// only about four digits of a percentage, enough to misround one line in a hundred or so.
inline double alarmValue[kSlots] = {};

// The share's last peak: from the latest price back while each earlier price is greater (a
// missing price, 0, is passed over); the top of the most recent rise.
float FindLastMax(int slot);
// The newest time point t (np down to 1) with days[np] - days[t] > n, 0 when none; days holds the
// serial day of every time point 0..np.
int LastPoint(const int32_t* days, int n);

// Evaluates every condition switched on, in order, each later one overwriting an earlier one for
// the same share: below buy price and holding stop loss for each holding 0..nport-1 of the four
// portfolios (a holding whose share is not in use is passed over); rise and fall over the look-back,
// highest recorded, highest and lowest since a date, high and low alarm and share stop loss for
// each share in use; then the zero-price alarm. A latest price of 0 meets no condition but the
// zero-price alarm. All 2500 values and codes start at 0, and slot 2499 receives the count of
// shares in use without a latest price. False, changing nothing, when there is only one time
// point (the caller shows kTooFewTimePointsText of analysis/share_analysis.h).
bool RunAlarms();

// The text of an alarm line for a code: the dialog's or the log's form (the log's ends in CR LF),
// the name padded as the format says. Empty for a code outside 1..11.
std::string alarm_text(int code, const char* name, double value, float latest, bool log_form);

struct AlarmLine {
  int slot;
  int code;
  AlarmList list;
  std::string text;
};
// The lines of the latest run for every share with a code, in the committed display order
// (savedShareAt; shares missing from it follow in slot order), in the dialog's or the log's form.
std::vector<AlarmLine> alarm_lines(bool log_form);

struct AlarmLog {
  std::string text;   // the lines for the text window, each ending in CR LF
  int portfolio = 0;  // lines of each list written
  int shares = 0;
  bool teletext400 = false;  // the Teletext 400 line was written
};
// The text window's form of the latest run. When more than 100 shares in use have no latest
// price but not all of them, it starts with kTeletext400Line, sets bTele400DL and leaves out the
// "No price found" lines.
AlarmLog log_alarmdisp();
