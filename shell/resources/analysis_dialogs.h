// The templates of the analysis results "SANALYSE" and the formula dialog "SFORMULA", and their
// control ids.
#pragma once

namespace sanal {
constexpr int kTopName0 = 1109;     // the best ten, largest first: names on buttons 1109 + i
constexpr int kTopValue0 = 120;     // their values
constexpr int kTopPrice0 = 138;     // their newest prices
constexpr int kBottomName0 = 1120;  // the worst ten, smallest first
constexpr int kBottomValue0 = 1130;
constexpr int kBottomPrice0 = 1230;
constexpr int kRows = 10;
constexpr int kUntil = 171;         // date of ttop (movers: the newest time point)
constexpr int kFrom = 172;          // date of tbot (movers: deltat)
constexpr int kKind = 176;          // "Current Analysis   ", "Prediction Analysis", "Movers"
constexpr int kTopColumn = 133;     // column label of the best ten's values
constexpr int kBottomColumn = 173;  // and of the worst ten's
constexpr int kDeltaBar = 135;      // movers: deltat
constexpr int kPrint = 166;
constexpr int kOk = 1;
}  // namespace sanal

namespace sform {
constexpr int kWeight = 124;
constexpr int kFrom = 125;      // date of tbot
constexpr int kUntil = 126;     // date of ttop
constexpr int kFromBar = 127;   // tbot within 0..ttop
constexpr int kUntilBar = 128;  // ttop within tbot..np
constexpr int kOk = 1;
}  // namespace sform

// Registers "SANALYSE" and "SFORMULA" with the window layer.
void register_analysis_dialogs();
