// The sector bar chart dialogs: the sectors' averages and one sector's shares as bars.
#include "shell/bar_charts.h"

#include <cstdio>
#include <map>
#include <string>

#include "analysis/pe_yield.h"
#include "charts/bar_print.h"
#include "charts/sector_bars.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window_dc.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/main_window.h"
#include "shell/portfolio_dialogs.h"
#include "shell/printing.h"
#include "shell/progress.h"
#include "shell/report.h"
#include "shell/resources/sector_dialogs.h"
#include "shell/share_edit.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "store/sector_names.h"
#include "store/share_store.h"

namespace {

constexpr int kSectorChartTag = 0x1234;  // the high word of the sector chart's parameter
constexpr int kListEdit = 1020;
constexpr int kChartFirst = 1001, kChartLast = 1005;
constexpr int kStripWidth = kBarScale + 32;  // the scale and the label of its last tick
constexpr struct { int r, g, b; } kBarColour{40, 110, 170};
constexpr int kValueGap = 3;  // pixels between a bar's end and its value

struct BarState {
  BarKind kind = BarKind::PE;
  int page = 0;       // BarPos (sector chart) or BarPos2 (a sector's chart)
  int last_page = 0;  // NumSh
  int sector = -1;    // a sector's chart: its sector
  SectorShares shares;
  bool sorted = false;  // the bars by value, highest first
  BarPage rows;         // the page shown: what each row's bar and label stand for
  float maximum = 0.0f;  // the page's scale: 0 .. maximum
  int clicked = -1;     // the share of the bar clicked last
};
// The "Sort" choice, kept from chart to chart while the program runs.
bool g_sort_bars = false;
std::map<ui::Window, BarState>& states() {
  static std::map<ui::Window, BarState> s;
  return s;
}
BarState* state_of(ui::Window dlg) {
  auto it = states().find(dlg);
  return it == states().end() ? nullptr : &it->second;
}

BarKind kind_of(unsigned v) {
  return v == static_cast<unsigned>(BarKind::Yield) ? BarKind::Yield : BarKind::PE;
}

// A label's text on a push button, where "&" would mark a mnemonic.
std::string button_text(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += '&';
    out += c;
  }
  return out;
}

void show_kind(ui::Window dlg, const BarState& st) {
  ui::set_check(ui::item(dlg, bargraph::kPE), st.kind == BarKind::PE);
  ui::set_check(ui::item(dlg, bargraph::kYield), st.kind == BarKind::Yield);
  ui::set_check(ui::item(dlg, bargraph::kSort), st.sorted);
}

// Colours the bars and widens the scale strip to the scale's pixels when the font made it
// narrower (the bars are measured in the same pixels).
void prepare_chart(ui::Window dlg) {
  for (int r = 0; r < kBarsPerPage; ++r)
    ui::set_face_color(ui::item(dlg, bargraph::kBar0 + r), kBarColour.r, kBarColour.g, kBarColour.b);
  ui::Rect strip;
  if (!getsize(dlg, bargraph::kScale, strip) || strip.w >= kStripWidth) return;
  strip.w = kStripWidth;
  putsize(dlg, bargraph::kScale, strip);
}

// Places the 30 bars from the strip's left edge with their widths, and sets the labels.
void show_rows(ui::Window dlg, const BarPage& rows) {
  ui::Rect strip;
  getsize(dlg, bargraph::kScale, strip);
  for (int r = 0; r < kBarsPerPage; ++r) {
    const BarRow& row = rows[r];
    const ui::Window label = ui::item(dlg, bargraph::kLabel0 + r);
    ui::set_text(label, row.shown ? button_text(row.label) : std::string());
    ui::show_window(label, row.shown);
    ui::Rect bar, value;
    if (!getsize(dlg, bargraph::kBar0 + r, bar) || !getsize(dlg, bargraph::kValue0 + r, value)) continue;
    putsize(dlg, bargraph::kBar0 + r, {strip.x, bar.y, row.width, bar.h});
    ui::show_window(ui::item(dlg, bargraph::kBar0 + r), row.width > 0);
    // The value at the bar's end, so that the chart reads without the scale.
    const ui::Window text = ui::item(dlg, bargraph::kValue0 + r);
    const bool valued = row.item >= 0 && row.value > 0.0f;
    if (valued) {
      char v[24];
      std::snprintf(v, sizeof v, "%.1f", row.value);
      ui::set_text(text, v);
      putsize(dlg, bargraph::kValue0 + r, {strip.x + row.width + kValueGap, bar.y, value.w, bar.h});
    }
    ui::show_window(text, valued);
  }
}

// The page bar's range: wide enough for a thumb of a page's size rather than the whole groove.
constexpr int kUnitsPerPage = 20;

void place_page_bar(ui::Window dlg, const BarState& st) {
  const ui::Window bar = ui::item(dlg, bargraph::kPageBar);
  ui::set_scroll_range(bar, 0, kUnitsPerPage * st.last_page);
  ui::set_scroll_pos(bar, kUnitsPerPage * st.page);
  ui::show_window(bar, st.last_page > 0);
}

bool page_scrolled(ui::Window dlg, BarState& st, ui::WParam wp, ui::LParam lp) {
  if (static_cast<ui::Window>(lp) != ui::item(dlg, bargraph::kPageBar)) return false;
  const auto code = static_cast<ui::ScrollCode>(ui::low_word(wp));
  if (code == ui::ScrollCode::EndScroll || code == ui::ScrollCode::ThumbTrack) return false;
  int page = st.page;
  lastpage = page;
  scroll(code, ui::item(dlg, bargraph::kPageBar), static_cast<int>(ui::high_word(wp)), 0, st.last_page, 1,
         &page);
  if (page == st.page) return false;
  st.page = page;
  return true;
}

int row_of(int id) {
  if (id >= bargraph::kBar0 && id < bargraph::kBar0 + kBarsPerPage) return id - bargraph::kBar0;
  if (id >= bargraph::kLabel0 && id < bargraph::kLabel0 + kBarsPerPage) return id - bargraph::kLabel0;
  return -1;
}

void close_chart(ui::Window dlg) {
  states().erase(dlg);
  ui::end_dialog(dlg, 1);
}

// Every share's PE and yield with the busy cursor, the status line following the shares.
void compute_pe_yield() {
  busy_mouse();
  Calc_PEYield([](const char* status) {
    WriteStatus(status);
    if (ui::is_window(hwndMain)) ui::send_message(hwndMain, kYieldMessage);
  });
  arrow_mouse();
}

void report_bad_sectors(const std::vector<int>& bad) {
  for (int s : bad) {
    char text[80];
    std::snprintf(text, sizeof text, "Error in sector index for %.*s value %d", kNameSize, d2->shareName[s],
                  d->sector[s]);
    alert(text);
  }
}

void collect_shares(BarState& st) {
  st.shares = sector_shares(st.sector, st.kind);
  st.last_page = last_bar_page(static_cast<int>(st.shares.share_slots.size()));
  if (st.page > st.last_page) st.page = st.last_page;
}

// The "Sort" check box orders the bars by value, or again in the chart's own order.
bool sort_clicked(ui::Window dlg, BarState& st, int id) {
  if (id != bargraph::kSort) return false;
  st.sorted = g_sort_bars = ui::is_checked(ui::item(dlg, bargraph::kSort));
  return true;
}

// The kind radio buttons send the switch to the chart itself.
bool kind_clicked(ui::Window dlg, int id) {
  if (id != bargraph::kPE && id != bargraph::kYield) return false;
  ui::send_message(dlg, kBarKindMessage, id == bargraph::kPE ? 400 : 401);
  return true;
}

// The page shown, on the printer.
void print_chart(ui::Window dlg, const BarState& st) {
  const std::string title = "Print out of " + ui::get_text(dlg);
  PRINTDRAWING(dlg, title,
               [&](ui::DC& dc) { draw_bar_page(dc, title, st.kind, st.rows, st.maximum); });
}

// The controls both charts have: the kinds, Sort, OK and Print. 0 for any other.
int common_command(ui::Window dlg, BarState& st, int id, void (*write)(ui::Window)) {
  if (kind_clicked(dlg, id)) return 1;
  if (sort_clicked(dlg, st, id)) {
    write(dlg);
    return 1;
  }
  switch (id) {
    case bargraph::kOk:
      close_chart(dlg);
      return 1;
    case bargraph::kPrint:
      print_chart(dlg, st);
      return 1;
    default:
      return 0;
  }
}

// The messages after InitDialog, alike for both charts: commands go to read, the page bar and
// the kind switch redraw with write (kind_changed first recollects what depends on the kind).
ui::LParam chart_message(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp, void (*write)(ui::Window),
                         int (*read)(ui::Window, int, ui::Notify), void (*kind_changed)(BarState&)) {
  BarState* st = state_of(dlg);
  switch (msg) {
    case ui::Msg::Command:
      return read(dlg, ui::command_id(wp), ui::command_code(wp));
    case ui::Msg::VScroll:
      if (st && page_scrolled(dlg, *st, wp, lp)) write(dlg);
      return 1;
    case ui::Msg::Close:
      close_chart(dlg);
      return 1;
    default:
      if (msg != kBarKindMessage) return 0;
      if (st) {
        st->kind = kind_of(static_cast<unsigned>(wp));
        if (kind_changed) kind_changed(*st);
        write(dlg);
      }
      return 1;
  }
}

}  // namespace

void bar_axis(ui::Window strip, float minimum, float maximum) {
  std::unique_ptr<ui::DC> dc = ui::get_dc(strip);
  if (!dc) return;
  if (ui::Surface* s = ui::surface_of(strip)) s->clear();
  dc->select_pen({ui::PenStyle::Solid, 1, ui::rgb(0, 100, 100)});
  dc->line(0, 3, kBarScale, 3);
  ui::Font small = ui::system_font();
  small.height = 11;
  dc->select_font(small);
  dc->set_background_mode(ui::BackgroundMode::Transparent);
  dc->set_text_colour(ui::kBlack);
  for (const AxisTick& t : axis_ticks(minimum, maximum)) {
    dc->select_pen({ui::PenStyle::Solid, 1, ui::rgb(128, 128, 128)});
    dc->line(t.x, 0, t.x, 10);
    dc->text_out(t.x, 12, std::to_string(t.value));
  }
}

void write_bar(ui::Window dlg) {
  BarState* st = state_of(dlg);
  if (st == nullptr) return;
  ui::set_text(dlg, "All Sectors");
  show_kind(dlg, *st);
  st->rows = sector_page(st->kind, st->page, &st->maximum, st->sorted);
  show_rows(dlg, st->rows);
  place_page_bar(dlg, *st);
  bar_axis(ui::item(dlg, bargraph::kScale), 0.0f, st->maximum);
}

int read_bar(ui::Window dlg, int id, ui::Notify code) {
  BarState* st = state_of(dlg);
  if (st == nullptr) return 0;
  if (const int r = row_of(id); r >= 0) {
    if (code != ui::Notify::Clicked || st->rows[r].item < 0) return 1;
    init_BarSect(dlg, static_cast<int>(st->kind), st->rows[r].item);
    // The shares' figures may have been edited meanwhile.
    sector_averages();
    write_bar(dlg);
    return 1;
  }
  return common_command(dlg, *st, id, write_bar);
}

ui::LParam BARPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog: {
      BarState& st = states()[dlg];
      st.kind = kind_of(ui::low_word(static_cast<std::uintptr_t>(lp)));
      st.last_page = kSectorPages - 1;
      st.sorted = g_sort_bars;
      prepare_chart(dlg);
      compute_pe_yield();
      report_bad_sectors(sector_averages());
      write_bar(dlg);
      return 1;
    }
    default:
      return chart_message(dlg, msg, wp, lp, write_bar, read_bar, nullptr);
  }
}

int init_BarSect(ui::Window parent, int kind, int sector) {
  if (sector < 0 || sector >= kSectors) return 0;
  const ui::LParam r = ui::dialog_box("BARGRAPH", parent, BARSECTPROC, ui::make_lparam(kind, sector));
  return r < 0 ? 0 : static_cast<int>(r);
}

void write_barsect(ui::Window dlg) {
  BarState* st = state_of(dlg);
  if (st == nullptr) return;
  ui::set_text(dlg, sector_name(st->sector));
  show_kind(dlg, *st);
  st->rows = share_page(st->shares, st->page, &st->maximum, st->sorted);
  show_rows(dlg, st->rows);
  place_page_bar(dlg, *st);
  bar_axis(ui::item(dlg, bargraph::kScale), 0.0f, st->maximum);
}

int read_barsect(ui::Window dlg, int id, ui::Notify code) {
  BarState* st = state_of(dlg);
  if (st == nullptr) return 0;
  if (const int r = row_of(id); r >= 0) {
    if (code != ui::Notify::Clicked || st->rows[r].item < 0) return 1;
    st->clicked = st->rows[r].item;
    chart_popup(dlg, "sectch");
    return 1;
  }
  if (id == kListEdit) {
    if (st->clicked >= 0) init_edit(dlg, st->clicked, 400);
    if ((st = state_of(dlg)) == nullptr) return 1;
    collect_shares(*st);
    write_barsect(dlg);
    return 1;
  }
  if (id >= kChartFirst && id <= kChartLast) {
    if (shell_hooks.init_graph && st->clicked >= 0) shell_hooks.init_graph(dlg, id, st->clicked);
    return 1;
  }
  return common_command(dlg, *st, id, write_barsect);
}

ui::LParam BARSECTPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog: {
      BarState& st = states()[dlg];
      st.kind = kind_of(ui::low_word(static_cast<std::uintptr_t>(lp)));
      st.sector = static_cast<int>(ui::high_word(static_cast<std::uintptr_t>(lp)));
      st.sorted = g_sort_bars;
      prepare_chart(dlg);
      collect_shares(st);
      write_barsect(dlg);
      return 1;
    }
    default:
      return chart_message(dlg, msg, wp, lp, write_barsect, read_barsect, collect_shares);
  }
}

void install_bar_charts() {
  for (int kind : {400, 401})
    register_command(kind, [kind](ui::Window main) {
      shell_pavg();
      CheckTele400DL();
      init_proc(main, "BARGRAPH", BARPROC, ui::make_lparam(kind, kSectorChartTag));
    });
}
