// The alarm set-up dialog: check boxes flip their words at once; OK reads the typed fields.
#include "shell/alarm_setup.h"

#include <cstdlib>
#include <string>

#include "analysis/alarms.h"
#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/resources/alarm_dialogs.h"
#include "store/dates.h"
#include "store/share_store.h"

namespace {

namespace id = alarms_ids;
namespace w = alarm_word;

constexpr int kZeroPriceWord = -1;  // Alarm->zeroPriceAlarm, beside the 19 words

// One row ties a check box to its word and, where there is one, to the field it enables. A new
// option needs only a row here to be shown and flipped.
struct Flag {
  int control;
  int word;  // kZeroPriceWord for the zero-price option
  int edit;  // the field the flag enables, 0 for none
};
constexpr Flag kFlags[] = {
    {id::kBelowBuyPrice, w::kBelowBuyPrice, 0},
    {id::kHoldingStopLoss, w::kHoldingStopLoss, id::kHoldingStopLossPercent},
    {id::kRise, w::kRise, id::kRisePercent},
    {id::kFall, w::kFall, id::kFallPercent},
    {id::kHighestRecorded, w::kHighestRecorded, 0},
    {id::kHighestSince, w::kHighestSince, id::kHighestSinceDate},
    {id::kLowestSince, w::kLowestSince, id::kLowestSinceDate},
    {id::kHighAlarm, w::kHighAlarm, 0},
    {id::kLowAlarm, w::kLowAlarm, 0},
    {id::kShareStopLoss, w::kShareStopLoss, id::kShareStopLossPercent},
    {id::kToWindow, w::kToWindow, 0},
    {id::kToDialog, w::kToDialog, 0},
    {id::kZeroPrice, kZeroPriceWord, 0},
};

struct Field {
  int control;
  int word;
};
// These words are written only by OK, through read_alarm, while the words in kFlags change at the
// click.
constexpr Field kNumbers[] = {{id::kHoldingStopLossPercent, w::kHoldingStopLossPercent},
                              {id::kRisePercent, w::kRisePercent},
                              {id::kFallPercent, w::kFallPercent},
                              {id::kLookBackDays, w::kLookBackDays},
                              {id::kShareStopLossPercent, w::kShareStopLossPercent}};
// read_alarm keeps the typed dates in an array with the same indexes and loops to a fixed 2, so a
// third row needs both changed.
constexpr Field kDates[] = {{id::kHighestSinceDate, w::kHighestSinceDate},
                            {id::kLowestSinceDate, w::kLowestSinceDate}};

// Returns a reference into Alarm, so callers must have checked it for null. The zero-price option
// is picked out first because its -1 must not be used as an index.
int16_t& flag_word(const Flag& f) {
  return f.word == kZeroPriceWord ? Alarm->zeroPriceAlarm : Alarm->alarmSettings[f.word];
}

void show_flag(ui::Window dlg, const Flag& f) {
  const bool on = flag_word(f) != 0;
  ui::set_check(ui::item(dlg, f.control), on);
  if (f.edit == 0) return;
  if (on)
    EnableControl(dlg, f.edit);
  else
    DisableControl(dlg, f.edit);
}

// Null for a control that is no flag, such as a number field; ALARMPROC then ignores its
// notifications.
const Flag* flag_of(int control) {
  for (const Flag& f : kFlags)
    if (f.control == control) return &f;
  return nullptr;
}

// Any non-zero word becomes 0, and 0 becomes 1. The box is redrawn from the word, so the two stay
// in step, and the change stands whether the dialog ends with OK or Cancel.
void flip(ui::Window dlg, const Flag& f) {
  int16_t& word = flag_word(f);
  word = word ? 0 : 1;
  data_changed = 1;
  show_flag(dlg, f);
}

// A whole number typed into a field, kept within 0..32767.
int16_t number_of(ui::Window dlg, int control) {
  // strtol stops at the first character that is no digit: "12.5" gives 12 and "abc" gives 0. The
  // limits are applied to the long, before the cast to 16 bits, so "40000" becomes 32767 and does
  // not wrap to a negative number.
  const long v = std::strtol(ui::get_item_text(dlg, control).c_str(), nullptr, 10);
  return static_cast<int16_t>(v < 0 ? 0 : v > 32767 ? 32767 : v);
}

// The date typed into a field: 0 for "No Date" or nothing; false when it is no calendar date.
bool date_of(ui::Window dlg, int control, DayNumber* date) {
  const std::string text = ui::get_item_text(dlg, control);
  // "No Date" must be recognised before the strict check below, because that check also reports a
  // bad date as 0 and the two could not be told apart afterwards.
  if (text.find_first_not_of(" \t") == std::string::npos || date_from_field_text(text.c_str()) == 0) {
    *date = 0;
    return true;
  }
  *date = valid_datetoi(text.c_str());
  return *date != 0;
}

// Sets data_changed only on a real difference, and never clears it, so OK on an unchanged dialog
// does not mark the data as changed and an earlier mark survives.
void store(int16_t& word, int16_t value) {
  if (word != value) data_changed = 1;
  word = value;
}

}  // namespace

void write_alarm(ui::Window dlg) {
  if (Alarm == nullptr) return;
  for (const Flag& f : kFlags) show_flag(dlg, f);
  for (const Field& f : kNumbers) pputi(dlg, f.control, Alarm->alarmSettings[f.word]);
  for (const Field& f : kDates) pputd(dlg, f.control, static_cast<DayNumber>(Alarm->alarmSettings[f.word]));
}

// Works in two passes: both dates are checked into a local array first, and the words are touched
// only when both are good. Storing inside the first loop would leave half the fields saved when
// the second date is refused.
bool read_alarm(ui::Window dlg) {
  if (Alarm == nullptr) return true;
  DayNumber dates[2];
  for (int i = 0; i < 2; ++i)
    if (!date_of(dlg, kDates[i].control, &dates[i])) {
      alert("\"" + ui::get_item_text(dlg, kDates[i].control) +
            "\" is not a date.\nType a date such as 4/7/95, or No Date");
      return false;
    }
  for (const Field& f : kNumbers) store(Alarm->alarmSettings[f.word], number_of(dlg, f.control));
  // The date is kept in a 16-bit settings word like the numbers; write_alarm casts it back to
  // DayNumber for display.
  for (int i = 0; i < 2; ++i) store(Alarm->alarmSettings[kDates[i].word], static_cast<int16_t>(dates[i]));
  return true;
}

ui::LParam ALARMPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      write_alarm(dlg);
      return 1;
    case ui::Msg::Command: {
      const int control = ui::command_id(wp);
      if (control == id::kOk) {
        // A refused date leaves the dialog open with the typed text still in its fields.
        if (read_alarm(dlg)) ui::end_dialog(dlg, 1);
      } else if (control == id::kCancel) {
        ui::end_dialog(dlg, 2);
      } else if (const Flag* f = flag_of(control);
                 f != nullptr && Alarm != nullptr && ui::command_code(wp) == ui::Notify::Clicked) {
        flip(dlg, *f);
      }
      return 1;
    }
    case ui::Msg::Close:
      ui::end_dialog(dlg, 2);
      return 1;
    default:
      return 0;
  }
}

void init_alarms(ui::Window w) {
  if (Alarm == nullptr) return;
  init_proc(w, "ALARMS", ALARMPROC, 505);
}
