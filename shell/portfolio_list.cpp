// The portfolio list "SPORT": fourteen holdings a page with their value, profit and CAR, the
// totals, adding and deleting holdings, and the commands that open it.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/menu.h"
#include "portfolio/holdings.h"
#include "portfolio/ledger.h"
#include "portfolio/qif_export.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/portfolio_dialogs.h"
#include "shell/report.h"
#include "shell/resources/portfolio_dialogs.h"
#include "shell/resources/share_dialogs.h"
#include "shell/share_list.h"
#include "shell/timer_tick.h"
#include "store/share_store.h"

namespace {

// Shows portfolio pn one page at a time and lets the user add, open, delete, chart and export its
// holdings. install_portfolio ties the menu commands to init_port, which stops the timer and opens
// the dialog; PORTPROC hands commands to read_portfolio and bar moves to scroll_bar. Changes to
// the holdings, the portfolio or the page end in write_portfolio, which values the page and
// redraws it. g_line carries the clicked line to the menu command that follows, and g_picked
// brings the chosen share back from the share list.
int g_page = 1;     // page of the list, 1..3
int g_line = -1;    // holding of the line whose menu is open
int g_picked = -1;  // share chosen in the share list's mode 302, -1 when none
constexpr int kChartFirst = 1001, kChartLast = 1005;

std::string list_name(int slot) {
  std::string name(d2->shareName[slot], strnlen(d2->shareName[slot], kNameSize));
  // "A&B" is shown as "A+B", because "&" in a control's text conventionally marks a shortcut
  // letter.
  for (char& c : name)
    if (c == '&') c = '+';
  return name;
}

// A pop-up menu whose chart kinds are greyed while there is no chart window.
void grey_chart_kinds(std::vector<ui::MenuItem>& items, bool available) {
  for (ui::MenuItem& it : items) {
    if (it.id >= kChartFirst && it.id <= kChartLast) {
      // The flag is cleared as well as set, since chart_popup registers the altered copy under the
      // same name and may be handed it next time.
      it.flags = available ? (it.flags & ~ui::kGrayed) : (it.flags | ui::kGrayed);
    }
    grey_chart_kinds(it.items, available);
  }
}

void add_share(ui::Window dlg) {
  if (nport[pn] >= kMaxAddHoldings) {
    char text[40];
    std::snprintf(text, sizeof text, "Portfolio %d is full!", pn + 1);
    alert(text);
    return;
  }
  // The new holding goes after the existing ones; a negative count is taken as an empty portfolio.
  const int h = nport[pn] < 0 ? 0 : nport[pn];
  init_transact(kBuy, pn, h);
  alert("Choose the share you want to add to the portfolio");
  // Cleared before the list opens, so that leaving it without a choice reads as -1 below and adds
  // nothing.
  g_picked = -1;
  init_list(dlg, 302);
  StopTim();  // the list restarted it; this dialog keeps it stopped
  const int share = g_picked;
  g_picked = -1;
  if (share < 0) return;
  const int added = add_holding(pn, share);
  if (added < 0) return;
  // The ledger opens first and the holding dialog after it, so the latter starts from what was
  // entered in the ledger.
  init_transactions(dlg, share, pn, added);
  init_portedit(dlg, pn, added);
}

void open_line_dialog(ui::Window dlg, int h) {
  if (h < 0 || h >= nport[pn]) return;
  if (!holding_share_valid(pn, h)) {
    alert("Sorry Cannot List/Edit No data");
    return;
  }
  init_portedit(dlg, pn, h);
}

void scroll_bar(ui::Window dlg, ui::Window bar, ui::ScrollCode code, int thumb) {
  if (code == ui::ScrollCode::EndScroll || code == ui::ScrollCode::ThumbTrack) return;
  if (bar == ui::item(dlg, sport::kPortfolioBar)) {
    int value = pn;
    lastpage = value;
    if (scroll(code, bar, thumb, 0, kPortfolios - 1, 1, &value)) {
      pn = value;
      // Another portfolio starts on its first page.
      g_page = 1;
      write_portfolio(dlg);
    }
  } else if (bar == ui::item(dlg, sport::kPageBar)) {
    int value = g_page;
    lastpage = value;
    if (scroll(code, bar, thumb, 1, kPortfolioPages, 1, &value)) {
      g_page = value;
      write_portfolio(dlg);
    }
  }
}

// "Export QIF...": every ledger of the portfolio in one file, in pounds.
void export_qif(ui::Window dlg) {
  ui::FileDialogOptions o;
  o.title = "Export QIF";
  o.filters = {{"QIF Files (*.QIF)", "*.QIF"}, {"All Files (*.*)", "*.*"}};
  o.default_ext = "QIF";
  o.initial_name = "PORT" + std::to_string(pn + 1) + ".QIF";
  o.overwrite_prompt = true;
  std::string path;
  if (ui::save_file_dialog(dlg, o, path) != ui::FileDialogResult::Chosen) return;
  const int entries = export_portfolio_qif(pn, path);
  // Only a negative count is an error; an export of 0 transactions is reported like any other.
  if (entries < 0) {
    alert("Error reading/writing file");
    return;
  }
  WriteStatus("Exported " + std::to_string(entries) + " transactions to " + path);
}

void close_port(ui::Window dlg) {
  // OK and the window's close both come through here, so the timer stopped by init_port starts
  // again either way.
  StartTim();
  ui::end_dialog(dlg, 1);
}

}  // namespace

void ShownFields::put(ui::Window dlg, int id, const std::string& text) {
  ui::set_item_text(dlg, id, text);
  shown_[id] = text;
}
void ShownFields::put_real(ui::Window dlg, int id, double v) {
  put(dlg, id, real_text(v));
}
bool ShownFields::edited(ui::Window dlg, int id) const {
  auto it = shown_.find(id);
  // A field that was never drawn through put counts as edited.
  return it == shown_.end() || ui::get_item_text(dlg, id) != it->second;
}

int chart_popup(ui::Window w, const char* name) {
  if (const ui::MenuTemplate* t = ui::find_menu(name)) {
    // The stored template is const, so a copy is greyed and registered for popup_menu to find by
    // name.
    ui::MenuTemplate copy = *t;
    grey_chart_kinds(copy.items, shell_hooks.init_graph != nullptr);
    ui::register_menu(copy);
  }
  return popup_menu(w, name);
}

void write_portfolio(ui::Window dlg) {
  if (d == nullptr || pn < 0 || pn >= kPortfolios) return;
  // Sold-out holdings go before the valuation, so that lines and nport describe the same holdings
  // in the loop below.
  remove_sold_out(pn, g_page);
  HoldingValue lines[kLinesPerPage];
  const PortfolioTotals t = value_portfolio(pn, g_page, lines);
  for (int i = 0; i < sport::kLines; ++i) {
    const int h = (g_page - 1) * kLinesPerPage + i;
    // The count is tested first, so holdShare is read only for an existing holding; the other
    // lines say "No data".
    const bool shown = h < nport[pn] && lines[i].shown;
    pputs(dlg, sport::kName0 + i, shown ? list_name(d->holdShare[pn][h]).c_str() : "No data");
    pputs(dlg, sport::kValue0 + i, shown ? real_text(lines[i].sell_value).c_str() : "");
    pputs(dlg, sport::kProfit0 + i, shown ? real_text(lines[i].profit).c_str() : "");
    pputs(dlg, sport::kCar0 + i, shown ? real_text(lines[i].car * 100.0).c_str() : "");
  }
  pputf(dlg, sport::kThisPage, t.totpage);
  pputf(dlg, sport::kAllPages, t.totprof);
  pputf(dlg, sport::kPrevious, t.psales);
  pputf(dlg, sport::kTotal, t.ptotal);
  pputf(dlg, sport::kInvested, t.totinv);
  pputf(dlg, sport::kPortfolioValue, t.value);
  pputf(dlg, sport::kAvgCar, nport[pn] > 0 ? t.avgapr : 0.0);
  pputd(dlg, sport::kDate, np_in_range() ? d->dates[np] : 0);
  pputi(dlg, sport::kNumber, pn + 1);
  pputi(dlg, sport::kPageNo, g_page);
  check_scroll(dlg, ui::item(dlg, sport::kPortfolioBar), 0, kPortfolios - 1, pn);
  check_scroll(dlg, ui::item(dlg, sport::kPageBar), 1, kPortfolioPages, g_page);
}

int read_portfolio(ui::Window dlg, int id, ui::Notify code) {
  if (id >= sport::kName0 && id < sport::kName0 + sport::kLines) {
    if (code != ui::Notify::Clicked) return 1;
    const int h = (g_page - 1) * kLinesPerPage + (id - sport::kName0);
    // A click on a line past the last holding adds a share instead of opening the menu.
    if (h >= nport[pn]) {
      add_share(dlg);
      write_portfolio(dlg);
    } else {
      // Stored before the menu opens: its choice comes back to this function as a command that
      // names no line.
      g_line = h;
      chart_popup(dlg, "schoice");
    }
    return 1;
  }
  if (id >= kChartFirst && id <= kChartLast) {
    if (shell_hooks.init_graph && holding_share_valid(pn, g_line))
      shell_hooks.init_graph(dlg, id, d->holdShare[pn][g_line]);
    return 1;
  }
  switch (id) {
    case 1020:
      open_line_dialog(dlg, g_line);
      write_portfolio(dlg);
      return 1;
    case 1022:
      add_share(dlg);
      write_portfolio(dlg);
      return 1;
    case 1023:
      if (g_line >= 0 && g_line < nport[pn]) delport(pn, g_line);
      // After a deletion the index no longer stands for the line clicked; open_line_dialog ignores
      // -1.
      g_line = -1;
      write_portfolio(dlg);
      return 1;
    case sport::kOk:
      close_port(dlg);
      return 1;
    case sport::kPrint:
      return 1;  // printing joins with its module; the button stays greyed
    case sport::kExport:
      export_qif(dlg);
      return 1;
    default:
      return 0;
  }
}

ui::LParam PORTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog:
      g_page = 1;
      g_line = -1;
      write_portfolio(dlg);
      return 1;
    case ui::Msg::Command:
      return read_portfolio(dlg, ui::command_id(wp), ui::command_code(wp));
    case ui::Msg::HScroll:
    case ui::Msg::VScroll:
      scroll_bar(dlg, static_cast<ui::Window>(lp), static_cast<ui::ScrollCode>(ui::low_word(wp)),
                 static_cast<int>(ui::high_word(wp)));
      return 1;
    case ui::Msg::Close:
      close_port(dlg);
      return 1;
    default:
      return 0;
  }
}

void init_port(ui::Window w) {
  if (d == nullptr || d2 == nullptr || oth == nullptr) return;
  StopTim();
  open_portfolios();
  // A negative result means that the dialog did not run, so close_port had no chance to restart
  // the timer.
  if (ui::dialog_box("SPORT", w, PORTPROC, 0) < 0) StartTim();
}

void install_portfolio() {
  register_portfolio_dialogs();
  for (int p = 0; p < kPortfolios; ++p)
    register_command(1010 + p, [p](ui::Window main) {
      // p is captured by value, as the loop has ended long before a command runs: command 1012
      // opens portfolio index 2.
      pn = p;
      init_port(main);
    });
  register_command(609, [](ui::Window main) { init_commission(main); });
  set_list_action(302, [](ui::Window list, int, int slot) {
    // An unused slot only beeps, and the list stays open for another choice.
    if (!share_in_use(slot)) {
      ui::beep();
      return;
    }
    // Set before the list is told to close, because add_share reads it as soon as init_list
    // returns. The close is sent as a click on the list's own cancel button.
    g_picked = slot;
    ui::send_message(list, ui::Msg::Command,
                     ui::make_wparam(slist::kCancel, static_cast<unsigned>(ui::Notify::Clicked)), 0);
  });
}
