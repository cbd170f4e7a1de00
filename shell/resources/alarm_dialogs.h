// The templates of the alarm set-up "ALARMS" and the alarm dialog "ALARMDISP", and their
// control ids.
#pragma once

namespace alarms_ids {
// Check boxes, each flipping one alarm word (analysis/alarms.h), and the zero-price option.
constexpr int kBelowBuyPrice = 1102;
constexpr int kHoldingStopLoss = 1108;
constexpr int kRise = 1120;
constexpr int kFall = 1172;
constexpr int kHighestRecorded = 1130;
constexpr int kHighestSince = 1131;
constexpr int kLowestSince = 1135;
constexpr int kHighAlarm = 1140;
constexpr int kLowAlarm = 1150;
constexpr int kShareStopLoss = 1160;
constexpr int kToWindow = 105;
constexpr int kToDialog = 106;
constexpr int kZeroPrice = 1210;
// Edits: whole numbers and dates.
constexpr int kHoldingStopLossPercent = 1103;
constexpr int kRisePercent = 1121;
constexpr int kFallPercent = 1125;
constexpr int kLookBackDays = 1126;
constexpr int kShareStopLossPercent = 1170;
constexpr int kHighestSinceDate = 1127;
constexpr int kLowestSinceDate = 1128;
constexpr int kOk = 1;
constexpr int kCancel = 2;
}  // namespace alarms_ids

namespace alarmdisp_ids {
constexpr int kPortfolioList = 804;  // codes 1, 2, 10, 11
constexpr int kSharesList = 905;     // codes 3..9
constexpr int kOk = 1;
}  // namespace alarmdisp_ids

// Registers "ALARMS" and "ALARMDISP" with the window layer.
void register_alarm_dialogs();
