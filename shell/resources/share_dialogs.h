// The templates of the share list "SLIST" and the share edit dialog "SEDIT", and their control ids.
#pragma once

namespace slist {
constexpr int kRows = 30;  // shares on a page: rows 0..14 left column, 15..29 right
constexpr int kRowsPerColumn = 15;
constexpr int kName0 = 113;    // name button of row r: kName0 + r
constexpr int kPrice0 = 143;   // price field of row r
constexpr int kSignal0 = 401;  // buy/sell indicator of row r
constexpr int kTitle = 111;
constexpr int kDate = 112;  // date of the time point shown
constexpr int kPageNo = 174;
constexpr int kGroups = 175;  // the dialog's own sector/group list
constexpr int kPageBar = 194;
constexpr int kOk = 108;
constexpr int kPrint = 109;
constexpr int kYesterday = 180;
constexpr int kCancel = 2;
}  // namespace slist

namespace sedit {
constexpr int kName = 102;
constexpr int kFullName = 112;
constexpr int kSector = 104;
constexpr int kMax = 121, kMin = 122, kPE = 123, kYield = 124;
constexpr int kHiAlarm = 2101, kLoAlarm = 2102;
constexpr int kNumShares = 234, kValue = 235, kLock = 136;
constexpr int kYearEnd = 236, kInterim = 237, kFinal = 238;
constexpr int kComment = 435;
constexpr int kDate0 = 106;   // dates of the six time points: 106..111
constexpr int kPrice0 = 113;  // their prices: 113..118
constexpr int kDays = 6;
constexpr int kTimeBar = 105;
constexpr int kShareBar = 101;
constexpr int kOk = 100, kReCalc = 133, kGraph = 128, kResult = 134, kCancel = 2;
}  // namespace sedit

// Registers "SLIST" and "SEDIT" with the window layer (again replaces them).
void register_share_dialogs();
