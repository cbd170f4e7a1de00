// The analysis results dialog: the two lists, the movers' scroll bar and the name buttons.
#include "shell/analysis_dialog.h"

#include <cstring>
#include <string>

#include "analysis/share_analysis.h"
#include "platform/ui/dialog.h"
#include "shell/analysis_commands.h"
#include "shell/dialog_helpers.h"
#include "shell/print_report.h"
#include "shell/display_filter.h"
#include "shell/progress.h"
#include "shell/resources/analysis_dialogs.h"
#include "shell/share_edit.h"
#include "shell/shell_state.h"
#include "store/groups.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

// The slots behind the name buttons, as of the last write_anal; -1 marks a blank row. ANALPROC
// resets them before the first fill, so no slot from an earlier dialog remains.
int g_top_slot[sanal::kRows];
int g_bottom_slot[sanal::kRows];
std::string g_choice;  // the sector or group ranked, empty for all shares

// The name of the sector or group the chooser shows, empty for "All".
std::string chooser_choice() {
  if (Alarm == nullptr) return "";
  // Codes 1..kSectors are sectors, stored from index 0, and codes from kFirstGroupCode on are
  // groups. Any other code, or a group beyond GrpCnt, means all shares.
  const int code = Alarm->findSelection;
  if (code >= 1 && code <= kSectors)
    return std::string(sectors[code - 1], strnlen(sectors[code - 1], kSectorNameSize));
  const int g = code - kFirstGroupCode;
  if (g >= 0 && g < GrpCnt && g < kGroups) return group_name(g);
  return "";
}

// While the chooser shows a sector or a group, only its shares (those in the display) are ranked.
void rank_the_choice() {
  g_choice = chooser_choice();
  ranked_only.clear();
  if (g_choice.empty()) return;
  ranked_only.assign(kSlots, false);
  // Alarm needs no null check here: chooser_choice returns an empty name without it, and the
  // function has then already returned. An empty ranked_only stands for no restriction, so it is
  // filled only for a real choice.
  for (int s = 0; s < fullns && s < kSlots; ++s) ranked_only[s] = Alarm->positionOf[s] >= 0;
}

// Clamps the index to 0..np, so a caller may pass one outside the recorded times; the result is 0
// when np itself is out of range.
DayNumber date_at(int t) {
  if (!np_in_range()) return 0;
  if (t < 0) t = 0;
  if (t > np) t = np;
  return d->dates[t];
}

// The name a button shows: "&" would mark a mnemonic, so it is shown as "+".
std::string button_name(int slot) {
  // The length is bounded by the field size, so a name that fills its field without a terminator
  // is read correctly.
  std::string name(d2->shareName[slot], strnlen(d2->shareName[slot], kNameSize));
  for (char& c : name)
    if (c == '&') c = '+';
  return name;
}

// A negative slot blanks all three controls, which clears what a longer list left there before.
void show_row(ui::Window dlg, int name_id, int value_id, int price_id, int slot) {
  if (slot < 0) {
    pputs(dlg, name_id, "");
    pputs(dlg, value_id, "");
    pputs(dlg, price_id, "");
    return;
  }
  pputs(dlg, name_id, button_name(slot).c_str());
  pputf(dlg, value_id, oth->shareValue[slot]);
  pputf(dlg, price_id, get_prices(slot, np));
}

// The list ends at the first entry that is no valid slot, or after kTopTen; entries behind such a
// gap are not shown.
int list_length(const int16_t* list) {
  int n = 0;
  while (n < kTopTen && list[n] >= 0 && list[n] < kSlots) ++n;
  return n;
}

void movers_bar(ui::Window dlg, ui::ScrollCode code, int thumb) {
  // Dragging sends a stream of ThumbTrack codes; ranking again for each would be slow, so those
  // are skipped, as is the closing EndScroll, which moves nothing.
  if (code == ui::ScrollCode::EndScroll || code == ui::ScrollCode::ThumbTrack) return;
  if (afunct != kMoversAnalysis || !np_in_range() || np < 1) return;
  int value = deltat;
  lastpage = value;
  // The upper limit np - 1 keeps the start of the comparison at least one step before its end. A
  // result of 0 leaves deltat and the lists as they are.
  if (scroll(code, ui::item(dlg, sanal::kDeltaBar), thumb, 0, np - 1, 1, &value) == 0) return;
  deltat = static_cast<int16_t>(value);
  if (TopMovers()) write_anal(dlg);
}

}  // namespace

// Also serves ANALPROC as the test for a name button: blank buttons and foreign controls both give
// -1 and are ignored.
int anal_button_slot(int button) {
  if (button >= sanal::kTopName0 && button < sanal::kTopName0 + sanal::kRows)
    return g_top_slot[button - sanal::kTopName0];
  if (button >= sanal::kBottomName0 && button < sanal::kBottomName0 + sanal::kRows)
    return g_bottom_slot[button - sanal::kBottomName0];
  return -1;
}

void write_anal(ui::Window dlg) {
  if (d == nullptr || d2 == nullptr || oth == nullptr) return;
  const bool movers = afunct == kMoversAnalysis;
  // The movers compare deltat with np, while the other kinds show the range tbot..ttop left by the
  // analysis, so these must be set before this call.
  pputd(dlg, sanal::kUntil, date_at(movers ? np : ttop));
  pputd(dlg, sanal::kFrom, date_at(movers ? deltat : tbot));
  std::string kind = movers                          ? "Movers"
                     : afunct == kPredictionAnalysis ? "Prediction Analysis"
                                                     : "Current Analysis   ";
  if (!g_choice.empty()) {
    while (kind.back() == ' ') kind.pop_back();
    // The padding of the kind is stripped first, so a choice "Oils" gives "Current Analysis  Oils"
    // with exactly two spaces.
    kind += "  " + g_choice;
  }
  pputs(dlg, sanal::kKind, kind.c_str());
  const char* column = movers ? "% Change" : "Value";
  pputs(dlg, sanal::kTopColumn, column);
  pputs(dlg, sanal::kBottomColumn, column);
  if (movers) {
    unhide(dlg, sanal::kDeltaBar);
    check_scroll(dlg, ui::item(dlg, sanal::kDeltaBar), 0, np > 1 ? np - 1 : 0, deltat);
  } else {
    hide(dlg, sanal::kDeltaBar);
  }
  // The best ten largest first, the worst ten smallest first.
  const int top = list_length(oth->bestShare), bottom = list_length(oth->worstShare);
  for (int i = 0; i < sanal::kRows; ++i) {
    // bestShare is read from its end, as its largest comes last. With 3 entries, rows 0, 1, 2 take
    // entries 2, 1, 0 and the remaining rows get -1.
    g_top_slot[i] = i < top ? oth->bestShare[top - 1 - i] : -1;
    g_bottom_slot[i] = i < bottom ? oth->worstShare[i] : -1;
    show_row(dlg, sanal::kTopName0 + i, sanal::kTopValue0 + i, sanal::kTopPrice0 + i, g_top_slot[i]);
    show_row(dlg, sanal::kBottomName0 + i, sanal::kBottomValue0 + i, sanal::kBottomPrice0 + i,
             g_bottom_slot[i]);
  }
}

void read_anal(ui::Window dlg, int button) {
  const int slot = anal_button_slot(button);
  // The slot was remembered when the lists were drawn, so it is checked against the present number
  // of shares.
  if (slot < 0 || slot >= fullns) return;
  shell_pavg();
  // The last argument is the edit dialog's mode for a share slot, passed for all three kinds and
  // not only for the current analysis.
  init_edit(dlg, slot, kCurrentAnalysis);
  write_anal(dlg);  // the share's name or prices may have been edited
}

ui::LParam ANALPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog:
      // The kind arrives as the dialog's parameter from init_analysis and must be stored first,
      // since write_anal and the print choice depend on it.
      afunct = static_cast<int>(lp);
      for (int i = 0; i < sanal::kRows; ++i) g_top_slot[i] = g_bottom_slot[i] = -1;
      if (afunct == kMoversAnalysis) {
        // With np at 5 the comparison starts at 4; with np at 0 it stays at 0.
        deltat = static_cast<int16_t>(np > 0 ? np - 1 : 0);
        if (!TopMovers()) alert(kTooFewTimePointsText);
        write_anal(dlg);
      } else {
        // Before the dialog shows: it opens on the finished lists.
        run_analysis_job(afunct);
        write_anal(dlg);
      }
      return 1;
    case ui::Msg::Command: {
      const int id = ui::command_id(wp);
      if (id == sanal::kOk || id == 2) {
        ui::end_dialog(dlg, 1);
      } else if (id == sanal::kPrint) {
        doprint(dlg, afunct == kMoversAnalysis       ? kMoversReport
                     : afunct == kPredictionAnalysis ? kPredictionReport
                                                     : kCurrentReport);
      } else if (anal_button_slot(id) >= 0) {
        read_anal(dlg, id);
      }
      return 1;
    }
    case ui::Msg::HScroll:
      if (static_cast<ui::Window>(lp) == ui::item(dlg, sanal::kDeltaBar))
        movers_bar(dlg, static_cast<ui::ScrollCode>(ui::low_word(wp)), static_cast<int>(ui::high_word(wp)));
      return 1;
    case ui::Msg::Close:
      ui::end_dialog(dlg, 1);
      return 1;
    default:
      return 0;
  }
}

void init_analysis(ui::Window w, int kind) {
  if (d == nullptr || d2 == nullptr || oth == nullptr) return;
  // The restriction must be in place before the dialog opens, because ANALPROC ranks the shares
  // while it initialises. It is dropped after the dialog so that later rankings cover all shares
  // again.
  rank_the_choice();
  init_proc(w, "SANALYSE", ANALPROC, kind);
  ranked_only.clear();
  g_choice.clear();
}
