// The alarm dialog: the lines of the latest alarm run, each leading back to its share.
#include "shell/alarm_display.h"

#include <vector>

#include <QListView>

#include "analysis/alarms.h"
#include "analysis/share_analysis.h"
#include "platform/ui/dc.h"
#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/progress.h"
#include "shell/resources/alarm_dialogs.h"
#include "shell/share_edit.h"
#include "store/share_store.h"

namespace {

namespace id = alarmdisp_ids;

constexpr int kEditFromList = 501;  // the share edit dialog's mode for a share slot
constexpr int kListFontPoints = 9;

// The share slot of every line, list by list.
std::vector<int> g_portfolio_slots, g_shares_slots;
bool g_ran = false;  // the latest run succeeded: its codes are this dialog's to show

std::vector<int>* slot_list_of(int list) {
  return list == id::kPortfolioList ? &g_portfolio_slots
         : list == id::kSharesList  ? &g_shares_slots
                                    : nullptr;
}

}  // namespace

int alarmdisp_line_slot(int list, int line) {
  const std::vector<int>* known = slot_list_of(list);
  return known && line >= 0 && line < static_cast<int>(known->size()) ? (*known)[line] : -1;
}

void write_alarmdisp(ui::Window dlg) {
  const ui::Window portfolio = ui::item(dlg, id::kPortfolioList), shares = ui::item(dlg, id::kSharesList);
  ui::list_clear(portfolio);
  ui::list_clear(shares);
  g_portfolio_slots.clear();
  g_shares_slots.clear();
  if (!g_ran) return;
  for (const AlarmLine& line : alarm_lines(false)) {
    const bool left = line.list == AlarmList::kPortfolio;
    ui::list_add(left ? portfolio : shares, line.text);
    (left ? g_portfolio_slots : g_shares_slots).push_back(line.slot);
  }
}

void read_alarmdisp(ui::Window dlg, int list) {
  const ui::Window box = ui::item(dlg, list);
  const int line = ui::list_selection(box);
  const int slot = alarmdisp_line_slot(list, line);
  if (line < 0) return;
  if (!share_in_use(slot)) {
    alert(ui::list_text(box, line));
    return;
  }
  shell_pavg();
  init_edit(dlg, slot, kEditFromList);
  // The levels, prices or name may have been edited.
  g_ran = RunAlarms();
  write_alarmdisp(dlg);
}

ui::LParam ALARMDISPPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog:
      for (int list : {id::kPortfolioList, id::kSharesList}) {
        ui::set_control_font(ui::item(dlg, list), ui::fixed_system_font().face, kListFontPoints);
        // Every line is one line of one font: without this the list lays out each of up to 2400.
        if (auto* view = qobject_cast<QListView*>(ui::widget_of(ui::item(dlg, list))))
          view->setUniformItemSizes(true);
      }
      g_ran = RunAlarms();
      if (!g_ran) alert(kTooFewTimePointsText);
      write_alarmdisp(dlg);
      return 1;
    case ui::Msg::Command: {
      const int control = ui::command_id(wp);
      if (control == id::kOk || control == 2) {
        ui::end_dialog(dlg, 1);
      } else if ((control == id::kPortfolioList || control == id::kSharesList) &&
                 ui::command_code(wp) == ui::Notify::SelChange) {
        read_alarmdisp(dlg, control);
      }
      return 1;
    }
    case ui::Msg::Close:
      ui::end_dialog(dlg, 1);
      return 1;
    default:
      return 0;
  }
}

void init_alarmdisp(ui::Window w) {
  if (d == nullptr || d2 == nullptr || oth == nullptr || Alarm == nullptr) return;
  init_proc(w, "ALARMDISP", ALARMDISPPROC, 506);
}
