// The templates of the corporate-action dialogs ("SCRIP", "SRIGHTS", "SMULT", "SPART") and of
// the date dialogs ("PRUNE", "INSDATES", "DELDATES"), and their control ids.
#pragma once

// One corporate-action dialog: its input fields, its date and scroll bar, its buttons.
struct ActionControls {
  const char* name;
  int first;   // N, F or A
  int second;  // E; 0 when the dialog has one input
  int date;    // the chosen time point's date
  int bar;     // moves the chosen time point
  int ok, cancel;
};
constexpr ActionControls kScripControls{"SCRIP", 121, 122, 119, 118, 120, 106};
constexpr ActionControls kRightsControls{"SRIGHTS", 112, 113, 111, 109, 114, 107};
constexpr ActionControls kMultControls{"SMULT", 108, 0, 107, 109, 101, 105};
constexpr ActionControls kPartControls{"SPART", 116, 0, 115, 110, 117, 108};
constexpr int kIdActionShare = 150;    // the share's name
constexpr int kIdActionPreview = 151;  // the price before the chosen date, before and after

namespace prune_ids {
constexpr int kSeparation1 = 102, kSpan1 = 103, kSeparation2 = 105, kSpan2 = 106, kSeparation3 = 107;
constexpr int kOk = 1, kCancel = 2;
}  // namespace prune_ids

namespace insdates_ids {
constexpr int kDate = 102;
constexpr int kOk = 1, kCancel = 2;
}  // namespace insdates_ids

namespace deldates_ids {
constexpr int kStartDate = 109, kEndDate = 108;
constexpr int kStartBar = 110, kEndBar = 111;
constexpr int kOk = 1, kCancel = 2;
}  // namespace deldates_ids

// Registers the seven templates with the window layer.
void register_history_dialogs();
