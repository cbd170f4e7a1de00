// The templates of the results view "RESDISPLAY" and the results edit dialog "RESULTS", and the
// edit dialog's control ids (the view's are in teletext/results.h).
#pragma once

namespace resedit {
constexpr int kShare = 102;     // the share's short name (read-only)
constexpr int kFullName = 112;  // the record's company name (read-only)
constexpr int kRows = 6;        // items 0..5
constexpr int kYear0 = 211;     // year of row k: kYear0 + k
constexpr int kTurnover0 = 121;
constexpr int kProfit0 = 131;
constexpr int kEps0 = 141;
constexpr int kDividend0 = 151;
constexpr int kInterimDiv = 105;
constexpr int kFinalDiv = 107;
constexpr int kOk = 1, kCancel = 2;
}  // namespace resedit

// Registers "RESDISPLAY" and "RESULTS" with the window layer.
void register_results_dialogs();
