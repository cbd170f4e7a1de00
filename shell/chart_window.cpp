// The chart window's procedure, its launcher and its wiring into the share list and the shell.
#include "shell/chart_window.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "charts/chart_output.h"
#include "charts/chart_passes.h"
#include "charts/chart_state.h"
#include "charts/scaling.h"
#include "charts/selection.h"
#include "platform/ui/dialog.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/surface.h"
#include "platform/ui/window_dc.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/printing.h"
#include "shell/progress.h"
#include "shell/resources/chart_dialog.h"
#include "shell/resources/share_dialogs.h"
#include "shell/share_list.h"
#include "shell/timer_tick.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

constexpr ui::Msg kPassDone = ui::user_message(70);  // a pass's texts and messages, after its paint
constexpr const char* kCaption = "Shares Graph";
constexpr const char* kPictureMenu = "sgraphpng";  // the drawing area's right-click menu
constexpr int kSavePng = 1030;

// The state of the one open chart window that does not belong to the chart itself. init_dialog
// resets it on opening and init_graph again after the dialog has ended.
struct GraphWindow {
  ui::Window dlg = 0;
  bool changed = false;  // the chart needs a pass
  ChartOutput pending;   // the last pass's output, applied after its paint
  bool no_data = false;  // the window ended because its chart cannot be drawn
};
GraphWindow g;

// The kinds that use chart.delta. init_dialog hides the delta controls for the line and comparison
// charts, and on_scroll ignores the delta bar for them.
bool has_delta(int kind) {
  return kind == kPointFigure || kind == kMovingAverage || kind == kStopLoss;
}

// Asks for a redraw without drawing: the next Paint sees the flag and runs the pass. Both steps
// are needed, since a Paint without the flag draws nothing. Several changes before that Paint cost
// a single pass.
void change(ui::Window dlg) {
  g.changed = true;
  ui::invalidate(dlg);
}

// Brings both range bars into line with chart.j and chart.end. Call it after whatever may have
// moved the range.
void place_range_bars(ui::Window dlg) {
  ui::set_scroll_pos(ui::item(dlg, sgraph::kStartBar), chart.j);
  ui::set_scroll_pos(ui::item(dlg, sgraph::kEndBar), chart.end);
}

// A scroll bar action as the new value within lo..hi; false for the notifications that move nothing.
bool bar_value(ui::ScrollCode code, int thumb, int lo, int hi, int page_step, int& value) {
  // value comes in as the present position, which the line and page steps move; Top, Bottom and
  // the thumb replace it.
  switch (code) {
    case ui::ScrollCode::LineUp:
      --value;
      break;
    case ui::ScrollCode::LineDown:
      ++value;
      break;
    case ui::ScrollCode::PageUp:
      value -= page_step;
      break;
    case ui::ScrollCode::PageDown:
      value += page_step;
      break;
    case ui::ScrollCode::Top:
      value = lo;
      break;
    case ui::ScrollCode::Bottom:
      value = hi;
      break;
    case ui::ScrollCode::ThumbPosition:
      value = thumb;
      break;
    // Thumb tracking ends here too, so dragging the thumb does not redraw the chart at each step.
    default:
      return false;
  }
  // Holds a step that overshoots: a delta of 58 with a page step of 5 becomes 63 and is cut to 60.
  value = std::clamp(value, lo, hi);
  return true;
}

// The share bar runs over the view's positions; a position whose slot holds no share is stepped
// over in the direction of the move.
void share_bar(ui::Window dlg, ui::ScrollCode code, int thumb) {
  // With no shares the range below would be 0 to -1, which std::clamp does not allow.
  if (Alarm == nullptr || ns < 1) return;
  const ui::Window bar = ui::item(dlg, sgraph::kShareBar);
  const int old = ui::scroll_pos(bar);
  int pos = old;
  if (!bar_value(code, thumb, 0, ns - 1, 1, pos) || pos == old) return;
  const int dir = pos > old ? 1 : -1;
  while (pos >= 0 && pos < ns && !share_in_use(Alarm->shareAt[pos])) pos += dir;
  // Running off either end means there is no share in that direction, and chart and bar stay as
  // they were. With shares at positions 0, 1 and 4, a line down from 1 passes 2 and 3 and stops at
  // 4.
  if (pos < 0 || pos >= ns) return;
  ui::set_scroll_pos(bar, pos);
  // The bar counts positions in the view, while choices holds store slots, so the position is
  // translated here.
  chart.choices[0] = Alarm->shareAt[pos];
  zoom_out();
  place_range_bars(dlg);
  change(dlg);
}

// Serves the horizontal and vertical scroll messages alike; the bar's control id tells what is
// being moved.
void on_scroll(ui::Window dlg, ui::Window bar, ui::ScrollCode code, int thumb) {
  const int id = ui::control_id(bar);
  if (id == sgraph::kShareBar) return share_bar(dlg, code, thumb);
  if (id == sgraph::kStartBar || id == sgraph::kEndBar) {
    int v = id == sgraph::kStartBar ? chart.j : chart.end;
    if (!bar_value(code, thumb, 0, chart.newest, 1, v)) return;
    if (id == sgraph::kStartBar ? scroll_start(v) : scroll_end(v)) change(dlg);
    // Done even when the range was not changed, so that the bars show what the chart really holds.
    place_range_bars(dlg);
    return;
  }
  if (id == sgraph::kDeltaBar && has_delta(chart.kind)) {
    int v = chart.delta;
    // A delta already at its limit comes back unchanged and costs no new pass.
    if (!bar_value(code, thumb, 1, 60, 5, v) || v == chart.delta) return;
    chart.delta = static_cast<int16_t>(v);
    ui::set_scroll_pos(bar, v);
    pputi(dlg, sgraph::kDelta, v);
    change(dlg);
  }
}

void run_pass(ui::Window dlg) {
  g.changed = false;
  std::unique_ptr<ui::DC> area = ui::get_dc(ui::item(dlg, sgraph::kChart));
  std::unique_ptr<ui::DC> key = ui::get_dc(ui::item(dlg, sgraph::kKey));
  // Only the plot's context is required; the key's is handed on as a pointer, which may be null.
  if (!area) return;
  ChartCanvas c{*area, key.get(), false};
  ChartOutput out;
  paint_graph(c, out);
  g.pending = std::move(out);
  ui::post_message(dlg, kPassDone);
}

// Applies what the last pass left. The output is moved out of g first, so a pass that runs while
// an alert is open fills a fresh pending and not the one being walked here.
void pass_done(ui::Window dlg) {
  ChartOutput out = std::move(g.pending);
  g.pending = ChartOutput{};
  // The texts are local and can be altered in place: the title "R&D" becomes "R&&D", and the
  // search resumes two characters on, past the added ampersand, or it would find the same one for
  // ever.
  for (auto& [id, text] : out.texts) {
    // The title is a group box caption, where "&" marks a mnemonic: "&&" shows the ampersand.
    if (id == sgraph::kTitle)
      for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 2))
        text.insert(at, 1, '&');
    ui::set_item_text(dlg, id, text);
  }
  // A non-zero llog goes with the kLin button and zero with kLog, as on_command stores it.
  if (chart.llog) {
    select(dlg, sgraph::kLin);
    deselect(dlg, sgraph::kLog);
  } else {
    select(dlg, sgraph::kLog);
    deselect(dlg, sgraph::kLin);
  }
  for (const std::string& m : out.messages) alert(m);
  if (out.no_data) {
    // Set before the dialog ends, because init_graph reads it after dialog_box returns and shows
    // the message then.
    g.no_data = true;
    ui::end_dialog(dlg, 0);
  }
}

// The drawing area's point of a mouse message in the dialog's pixels, with x kept on the plot.
QPoint area_point(ui::Window dlg, ui::LParam lp, bool* inside = nullptr) {
  const ui::Rect r = ui::window_rect(ui::item(dlg, sgraph::kChart));
  const int x = ui::x_of(lp) - r.x, y = ui::y_of(lp) - r.y;
  // Judged on the raw point, before the clamp, so a caller can refuse a click outside while a drag
  // still gets a point on the plot.
  if (inside) *inside = x >= 0 && y >= 0 && x < r.w && y < r.h;
  // The inner max keeps the clamp's bounds in order for an area without height.
  return QPoint(std::clamp(x, kPlotLeft, kPlotRight), std::clamp(y, 0, std::max(0, r.h - 1)));
}

void with_area_dc(ui::Window dlg, const std::function<void(ui::DC&)>& draw) {
  if (std::unique_ptr<ui::DC> dc = ui::get_dc(ui::item(dlg, sgraph::kChart))) draw(*dc);
}

// Outside zoom mode the caption reads the date and price of the charted share's shown time point
// nearest the pointer.
void pointer_readout(ui::Window dlg, ui::LParam lp) {
  bool inside = false;
  const ui::Rect r = ui::window_rect(ui::item(dlg, sgraph::kChart));
  // Uses the raw point instead of area_point, whose clamped x would hide that the pointer has left
  // the plot.
  const int px = ui::x_of(lp) - r.x, py = ui::y_of(lp) - r.y;
  inside = px >= kPlotLeft && px <= kPlotRight && py >= 0 && py <= kPlotBottom;
  std::string caption = kCaption;
  const Series s = row_series(chart.choices[0]);
  // xmax above xmin keeps the division below from dividing by zero. Whenever a condition fails the
  // plain caption is restored.
  if (inside && chart.xmax > chart.xmin && chart.kind != kPointFigure && d != nullptr) {
    int best = -1, best_gap = 0;
    for (int t = chart.j; t <= chart.end; ++t) {
      // A price of zero counts as no price, so the readout moves to the nearest time point that
      // has one.
      if (series_price(s, t) == 0.0f) continue;
      // Scales time to pixels, multiplying first because the division is in whole numbers. With
      // xmin 100 and xmax 300, a tx of 150 lies 50/200, a quarter of the plot's width, right of
      // kPlotLeft.
      const int x = (chart.tx[t] - chart.xmin) * kPlotWidth / (chart.xmax - chart.xmin) + kPlotLeft;
      // A strict comparison, so of two equally near time points the earlier one is kept.
      if (best < 0 || std::abs(x - px) < best_gap) {
        best = t;
        best_gap = std::abs(x - px);
      }
    }
    if (best >= 0) {
      char text[64];
      std::snprintf(text, sizeof text, "%s - %s %.2f", kCaption, date_text(d->dates[best]).c_str(),
                    static_cast<double>(series_price(s, best)));
      caption = text;
    }
  }
  // Mouse moves come in quick succession; the caption is set only when its text differs.
  if (ui::get_text(dlg) != caption) ui::set_text(dlg, caption);
}

// The chart as the window shows it, the key below it, into a PNG file the user names.
void save_picture(ui::Window dlg) {
  const ui::Surface* plot = ui::surface_of(ui::item(dlg, sgraph::kChart));
  const ui::Surface* key = ui::surface_of(ui::item(dlg, sgraph::kKey));
  if (plot == nullptr || key == nullptr) return;
  ui::FileDialogOptions o;
  o.title = "Save as PNG";
  o.filters = {{"PNG Files (*.png)", "*.png"}, {"All Files (*.*)", "*.*"}};
  o.default_ext = "png";
  o.initial_name = "chart.png";
  o.overwrite_prompt = true;
  std::string path;
  if (ui::save_file_dialog(dlg, o, path) != ui::FileDialogResult::Chosen) return;
  // As wide as the wider part and as high as both together: a 500 by 300 plot with a 400 by 40 key
  // gives 500 by 340. The white fill covers the strip beside the narrower one.
  QImage picture(std::max(plot->width(), key->width()), plot->height() + key->height(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    // The painter lives in its own block so that it has finished with the picture before save
    // reads it.
    QPainter p(&picture);
    p.drawImage(0, 0, plot->image());
    p.drawImage(0, plot->height(), key->image());
  }
  if (!picture.save(QString::fromStdString(path), "PNG")) alert("Error reading/writing file");
}

// Zooming runs through two flags: zoom_mode, set by the Zoom In button, lets a left press start a
// box, and selecting is on from that press to the release. Outside both, moves feed the caption
// readout.
void on_mouse(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  // Ignored while a box is being drawn, so the menu cannot open in the middle of a drag.
  // on_command handles the menu's kSavePng.
  if (msg == ui::Msg::RButtonDown && !chart.selecting) {
    bool inside = false;
    area_point(dlg, lp, &inside);
    if (inside) popup_menu(dlg, kPictureMenu);
    return;
  }
  if (msg == ui::Msg::LButtonDown && chart.zoom_mode) {
    bool inside = false;
    const QPoint p = area_point(dlg, lp, &inside);
    if (!inside) return;
    chart.selection = SelRect{kPlotLeft, 0, kPlotLeft, 0};  // emptied, anchored at the plot's corner
    const int style = kSelectOutline | ((wp & ui::kShift) ? kSelectExtend : 0);
    with_area_dc(dlg, [&](ui::DC& dc) { STARTSELECTION(dc, p, chart.selection, style); });
    chart.selecting = 1;
    return;
  }
  if (msg == ui::Msg::MouseMove) {
    if (chart.selecting) {
      // No inside test here: a drag that leaves the plot goes on with the point held at its edge.
      const QPoint p = area_point(dlg, lp);
      with_area_dc(dlg, [&](ui::DC& dc) { UPDATESELECTION(dc, p, chart.selection, kSelectOutline); });
    } else if (!chart.zoom_mode) {
      pointer_readout(dlg, lp);
    }
    return;
  }
  if (msg == ui::Msg::LButtonUp && chart.selecting) {
    ENDSELECTION(area_point(dlg, lp), chart.selection);
    chart.selecting = 0;
    // One click on Zoom In is good for one box; the next zoom has to be asked for again.
    chart.zoom_mode = 0;
    arrow_mouse();
    // Only the box's left and right edges count, matched against the time points; its height plays
    // no part. The new range is written straight into chart.j and chart.end.
    zoom_in(chart.tx, &chart.j, &chart.end, chart.xmin, chart.xmax, chart.selection.left,
            chart.selection.right, chart.newest);
    place_range_bars(dlg);
    change(dlg);
  }
}

void init_dialog(ui::Window dlg, ui::LParam lp) {
  const int kind = static_cast<int>(ui::low_word(static_cast<std::uintptr_t>(lp)));
  // The cast through 16 bits keeps the sign: a share of -1 is packed as 0xFFFF and comes out as -1
  // again.
  const int share = static_cast<int16_t>(ui::high_word(static_cast<std::uintptr_t>(lp)));
  g = GraphWindow{};
  g.dlg = dlg;
  // Must come before the controls are set up, which take their ranges and positions from chart.
  open_chart(kind, share);
  switch (kind) {
    case kLineGraph:
      for (int id : {sgraph::kCompare, sgraph::kCourse, sgraph::kDelta, sgraph::kDeltaBar}) hide(dlg, id);
      break;
    case kPointFigure:
    case kMovingAverage:
      hide(dlg, sgraph::kCompare);
      break;
    case kComparison:
      // Lets add_comparison_share find this window and redraw it; no other kind sets it.
      chart.hGrafWnd = dlg;
      for (int id : {sgraph::kCourse, sgraph::kDelta, sgraph::kDeltaBar, sgraph::kShareBar}) hide(dlg, id);
      break;
    case kStopLoss:
      hide(dlg, sgraph::kCompare);
      pputs(dlg, sgraph::kCourse, "% Loss");
      break;
    default:
      break;
  }
  pputi(dlg, sgraph::kDelta, chart.delta);
  const ui::Window delta_bar = ui::item(dlg, sgraph::kDeltaBar);
  ui::set_scroll_range(delta_bar, 1, 60);
  ui::set_scroll_pos(delta_bar, chart.delta);
  const ui::Window share_bar = ui::item(dlg, sgraph::kShareBar);
  ui::set_scroll_range(share_bar, 0, ns > 0 ? ns - 1 : 0);
  // Translates the slot to its position in the view. A missing view or a slot out of range gives
  // -1, and the bar then starts at 0.
  const int pos = Alarm != nullptr && share >= 0 && share < kSlots ? Alarm->positionOf[share] : -1;
  ui::set_scroll_pos(share_bar, pos >= 0 && pos < ns ? pos : 0);
  for (int id : {sgraph::kStartBar, sgraph::kEndBar})
    ui::set_scroll_range(ui::item(dlg, id), 0, chart.newest);
  place_range_bars(dlg);
  select(dlg, sgraph::kLin);
  deselect(dlg, sgraph::kLog);
  DisableControl(dlg, sgraph::kKey);
  DisableControl(dlg, sgraph::kChart);
  // Makes the first Paint draw the chart.
  g.changed = true;
}

// Leaves nothing of an unfinished zoom behind: the cursor and both flags are reset, and hGrafWnd
// is cleared so that the share list does not redraw a closed window. The result is 1 for OK and 2
// for the close request.
void close_graph(ui::Window dlg, ui::LParam result) {
  if (chart.selecting || chart.zoom_mode) arrow_mouse();
  chart.selecting = chart.zoom_mode = 0;
  if (chart.hGrafWnd == dlg) chart.hGrafWnd = 0;
  ui::end_dialog(dlg, result);
}

void on_command(ui::Window dlg, int id) {
  switch (id) {
    case sgraph::kZoomIn:
      // A second click before a box is drawn cancels the zoom.
      chart.zoom_mode = chart.zoom_mode ? 0 : 1;
      if (chart.zoom_mode) {
        alert("Draw a box with the mouse round the area to be enlarged");
        cross_mouse();
      } else {
        arrow_mouse();
      }
      return;
    case sgraph::kZoomOut:
      zoom_out();
      place_range_bars(dlg);
      change(dlg);
      return;
    case sgraph::kLin:
    case sgraph::kLog:
      chart.llog = id == sgraph::kLin ? 1 : 0;
      change(dlg);
      return;
    case sgraph::kCompare:
      alert("Choose the share you want to add to the comparison");
      // The list's action for 708, add_comparison_share, does the adding.
      init_list(dlg, 708);
      StopTim();  // the list restarted it; the chart window keeps it stopped
      return;
    case sgraph::kPrint:
      PRINTDRAWING(dlg);
      return;
    case sgraph::kOk:
      close_graph(dlg, 1);
      return;
    case kSavePng:
      save_picture(dlg);
      return;
    default:
      return;
  }
}

void open_chart_of_list(ui::Window list, int, int slot) {
  if (!share_in_use(slot)) {
    ui::beep();
    return;
  }
  // The menu's item ids are the chart kinds themselves, so a result outside kLineGraph to
  // kStopLoss opens nothing.
  const int kind = popup_menu(list, "sgrafch");
  if (kind >= kLineGraph && kind <= kStopLoss) init_graph(list, kind, slot);
}

void add_comparison_share(ui::Window list, int, int slot) {
  if (!share_in_use(slot)) {
    ui::beep();
    return;
  }
  // ch_cnt is the index of the last share compared, with the first at 0, so it may rise to
  // kMaxCompared - 1 and no further.
  if (chart.ch_cnt < kMaxCompared - 1) {
    ++chart.ch_cnt;
    chart.choices[chart.ch_cnt] = static_cast<int16_t>(slot);
  } else {
    alert("You cannot compare more than 9 shares");
  }
  // Closes the list as its Cancel button would, whether or not the share was added.
  ui::send_message(list, ui::Msg::Command,
                   ui::make_wparam(slist::kCancel, static_cast<unsigned>(ui::Notify::Clicked)), 0);
  if (ui::is_window(chart.hGrafWnd)) redraw_graph(chart.hGrafWnd);
}

}  // namespace

void redraw_graph(ui::Window dlg) {
  // Does nothing for a window other than the open chart, as g describes just that one.
  if (dlg == g.dlg) change(dlg);
}

ui::LParam GRAPHPROC(ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  switch (msg) {
    case ui::Msg::InitDialog:
      init_dialog(dlg, lp);
      return 1;
    case ui::Msg::Paint:
      if (g.changed && dlg == g.dlg) run_pass(dlg);
      return 1;
    case ui::Msg::Command:
      on_command(dlg, ui::command_id(wp));
      return 1;
    case ui::Msg::HScroll:
    case ui::Msg::VScroll:
      on_scroll(dlg, static_cast<ui::Window>(lp), static_cast<ui::ScrollCode>(ui::low_word(wp)),
                static_cast<int>(ui::high_word(wp)));
      return 1;
    case ui::Msg::LButtonDown:
    case ui::Msg::MouseMove:
    case ui::Msg::LButtonUp:
    case ui::Msg::RButtonDown:
      on_mouse(dlg, msg, wp, lp);
      return 1;
    case ui::Msg::Close:
      close_graph(dlg, 2);
      return 1;
    default:
      if (msg == kPassDone) {
        pass_done(dlg);
        return 1;
      }
      return 0;
  }
}

// Runs the chart as a dialog and clears up once it has ended. A second chart is refused with a
// beep while one is open, because g and chart hold the state of a single window.
void init_graph(ui::Window parent, int kind, int share) {
  if (g.dlg != 0 && ui::is_dialog(g.dlg)) {
    ui::beep();
    return;
  }
  // The line chart draws the market and sector averages beside the share: an edit or a store
  // saved without them leaves them stale, so bring them up to date first.
  shell_pavg();
  ui::dialog_box("SGRAPH", parent, GRAPHPROC, ui::make_lparam(kind, share));
  // Copied before g is reset, since the message is shown only after that.
  const bool no_data = g.no_data;
  // Needed for the ending without data, where pass_done ends the dialog without going through
  // close_graph.
  if (chart.hGrafWnd == g.dlg) chart.hGrafWnd = 0;
  g = GraphWindow{};
  if (no_data) {
    if (ui::is_window(parent)) ui::set_focus(parent);
    alert(kCannotDraw);
  }
}

void install_charts() {
  register_chart_dialog();
  ui::register_menu(
      ui::MenuTemplate(kPictureMenu, {ui::MenuItem("", 0, 0, {ui::MenuItem("Save as PNG...", kSavePng)})}));
  // The sector bar charts open their share charts through this hook and skip the call while it is
  // empty.
  shell_hooks.init_graph = init_graph;
  set_list_action(300, open_chart_of_list);
  set_list_action(708, add_comparison_share);
  // Command 300 opens the list under the number whose action was set above, so a chosen share
  // leads to the menu of kinds and then to init_graph.
  register_command(300, [](ui::Window main) { init_list(main, 300); });
}
