// The tip strings, the tip font and the tip window.
#include "shell/tips.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/window_dc.h"
#include "shell/report.h"
#include "shell/shell_state.h"

namespace {

constexpr ui::Colour kTipYellow = ui::rgb(255, 255, 0);

constexpr int kTipTextX = 1;  // where the text starts; as much room is left after it
constexpr int kTipBorder = 1;

// Height of the tip's text, its average character width and the width of text in the tip font
// (pixels).
void tip_metrics(const ui::Font& f, const std::string& text, int& average_width, int& line_height,
                 int& text_width) {
  ui::Surface scratch(QSize(1, 1));
  ui::DC dc(scratch);
  dc.select_font(f);
  const ui::TextMetrics m = dc.text_metrics();
  average_width = m.average_char_width > 0 ? m.average_char_width : 6;
  line_height = m.height + m.external_leading > 0 ? m.height + m.external_leading : 10;
  text_width = dc.text_extent(text).width();
}

}  // namespace

std::string tip_string(int n) {
  static const char* const kStrings[] = {
      " Load Data",
      " Save Data",
      " Teletext Load",
      " Cut",
      " Copy",
      " Paste",
      " Plot Graphs",
      " Portfolio",
      " Analyse",
      " PE + Yield",
      " Alarms Setup + Check",
      " Teletext Window",
      " Print",
      " Sector/Group Chooser",
  };
  if (n < 3 || n > 16) return std::string();
  return kStrings[n - 3];
}

ui::Font MakeFont(const char* face) {
  ui::Font f;
  f.face = face ? face : "";
  f.height = 10;
  f.width = 6;
  f.weight = 400;
  f.pitch = ui::FontPitch::Variable;
  return f;
}

ui::Window ToolTip(const char* text, int x, int y) {
  const std::string t = text ? text : "";
  WriteStatus(t);
  hFontTip = MakeFont("Arial");
  int aw = 0, lh = 0, tw = 0;
  tip_metrics(hFontTip, t, aw, lh, tw);
  // The average width makes a proportional text's tip too narrow for its last letters: the
  // measured text, its margins and the border, when that is wider.
  const int w = std::max(aw * static_cast<int>(t.size()) + 5, tw + 2 * (kTipTextX + kTipBorder) + 2);
  const int h = lh * 3 / 2;
  int left = x + 10;
  const int top = y + 20;
  if (ui::is_window(hwndMain)) {
    const ui::Rect c = ui::client_rect(hwndMain);
    if (left + w > c.w) left = c.w - w > 0 ? c.w - w : 0;
  }
  return ui::create_window(TIPWNDPROC, t, {left, top, w, h}, hwndMain, kIdTip, ui::kBorder | ui::kDisabled);
}

ui::Window DestroyTip(ui::Window tip_window) {
  if (ui::is_window(tip_window)) ui::destroy_window(tip_window);
  hFontTip = ui::Font();
  if (ui::is_window(hwndMain)) ui::invalidate(hwndMain);
  return 0;
}

void remove_tip() {
  if (hwndTip != 0) hwndTip = DestroyTip(hwndTip);
}

ui::LParam TIPWNDPROC(ui::Window w, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  if (msg != ui::Msg::Paint) return ui::default_window_proc(w, msg, wp, lp);
  std::unique_ptr<ui::DC> dc = ui::get_dc(w);
  if (!dc) return 0;
  const ui::Rect c = ui::client_rect(w);
  dc->fill_rect(0, 0, c.w, c.h, kTipYellow);
  // The thin black border of a tip.
  dc->select_pen(ui::Pen{ui::PenStyle::Solid, 0, ui::kBlack});
  dc->select_brush(ui::Brush{ui::BrushStyle::Hollow});
  dc->rectangle(0, 0, c.w, c.h);
  dc->select_font(MakeFont("Arial"));
  dc->set_background_mode(ui::BackgroundMode::Transparent);
  dc->set_text_colour(ui::kBlack);
  dc->text_out(kTipTextX + kTipBorder, 2, std::string(tip, strnlen(tip, sizeof tip)));
  return 0;
}
