// The teletext view's window, its drawing, its double-clicks and its Copy.
#include "teletext/teletext_view.h"

#include <QFontMetrics>
#include <vector>

#include "platform/ui/clipboard.h"
#include "platform/ui/window_dc.h"
#include "teletext/page_copy.h"
#include "teletext/tele_state.h"
#include "teletext/tele_window.h"
#include "teletext/teletext_font.h"
#include "teletext/teletext_hooks.h"
#include "teletext/teletext_row.h"

namespace {

// Turns 40-byte teletext rows into pixels: a row is decoded into cells, concealed cells are
// blanked unless bReveal is set, and the result is drawn into an image. ProcessTeleLine does this
// for the window's backing image, the rolling header and the clipboard picture alike.
// CreateTeleWin sets the cell size and window handle and binds the drawing hooks; DestroyTele
// unbinds them. Drawing ends early when the window has no surface.
constexpr int kCellWidth = 8;  // the font's width; its heights are 9 and 18
constexpr int kCellHeight = 9;

ui::LParam view_proc(ui::Window w, ui::Msg m, ui::WParam wp, ui::LParam lp) {
  return ui::default_window_proc(w, m, wp, lp);
}

// Draws into the view's backing image and shows the rows drawn.
template <typename Draw>
void on_view(int first_row, int last_row, Draw draw) {
  ui::Surface* s = ui::surface_of(hTeleWin);
  if (s == nullptr) return;
  s->follow_size();
  draw(s->image());
  // With cells of 8 x 9, the header alone marks a strip of 320 x 9 as changed and a whole page 320
  // x 225.
  s->changed(QRect(0, first_row * ccy, kTeletextColumns * ccx, (last_row - first_row + 1) * ccy));
}

}  // namespace

bool CreateTeleFont(int height, QFont* font) {
  if (!install_teletext_font()) {
    tt_alert("font problem");
    return false;
  }
  const QFont f = teletext_qfont(height);
  if (QFontMetrics(f).height() <= 0) {
    tt_alert("font problem");
    return false;
  }
  if (font) *font = f;
  return true;
}

bool CreateTeleWin(ui::Window main) {
  QFont big;
  // The font is tried before the window is made, so a failure leaves neither a window nor bound
  // hooks behind.
  if (!CreateTeleFont(2 * kCellHeight, &big)) return false;
  ccx = kCellWidth;
  ccy = kCellHeight;
  hTeleWin = ui::create_window(view_proc, "", {kTeleViewX, kTeleViewY, kTeleViewW, kTeleViewH}, main, 0,
                               ui::kDisabled);
  if (ui::Surface* s = ui::surface_of(hTeleWin)) {
    s->set_background(ui::kBlack);
    s->clear();
  }
  ui::show_window(hTeleWin, true);
  tele_window_hooks.draw_page = draw_tele_page;
  tele_window_hooks.draw_header = draw_tele_header;
  return hTeleWin != 0;
}

void DestroyTele() {
  if (hTeleWin != 0) ui::destroy_window(hTeleWin);
  hTeleWin = 0;
  tele_window_hooks.draw_page = nullptr;
  tele_window_hooks.draw_header = nullptr;
}

void ContDisp(ui::Window /*main*/) {
  tele_refresh();
}

int ProcessTeleLine(QImage& image, int r, const uint8_t* source) {
  TeletextCell cells[kTeletextColumns];
  // Double height stops at row 22, so the lower halves reach row 23 at most and stay inside the
  // image.
  const bool covers = decode_teletext_row(source, cells, r >= 1 && r <= 22);
  // Hiding comes before lower_half_row, which copies these cells, so concealed text is blank in
  // both halves.
  if (!bReveal) hide_concealed(cells, kTeletextColumns);
  draw_teletext_cells(image, 0, r * ccy, ccx, ccy, cells, kTeletextColumns);
  if (!covers) return 0;
  TeletextCell lower[kTeletextColumns];
  lower_half_row(cells, lower);
  draw_teletext_cells(image, 0, (r + 1) * ccy, ccx, ccy, lower, kTeletextColumns);
  return 1;
}

QImage tele_page_image(const uint8_t* page) {
  QImage image(kTeletextColumns * ccx, kTeletextRows * ccy, QImage::Format_RGB32);
  image.fill(Qt::black);
  for (int r = 0; r < kTeletextRows; ++r)
    if (ProcessTeleLine(image, r, page + r * kTeletextColumns)) ++r;  // the next row is covered
  return image;
}

void draw_tele_page() {
  on_view(0, kTeletextRows - 1, [](QImage& image) {
    // When row 5 is double height it also fills row 6, and the loop goes on at row 7; drawing row
    // 6 from its own bytes would wipe out the lower halves.
    for (int r = 0; r < kTeletextRows; ++r)
      if (ProcessTeleLine(image, r, TPage.text + r * kTeletextColumns)) ++r;
  });
}

void draw_tele_header(const uint8_t* row) {
  on_view(0, 0, [row](QImage& image) { ProcessTeleLine(image, 0, row); });
}

void TeleDoubleClick(int x, int y) {
  // Negative values must be refused before dividing, since -3 / 8 is 0 and would pass for column
  // 0. Pixel (20, 30) becomes column 2, row 3.
  if (ccx <= 0 || ccy <= 0 || x < 0 || y < 0) return;
  tele_double_click(x / ccx, y / ccy);
}

void PaintTelePage() {
  TeletextScreen screen;
  decode_teletext_page(TPage.text, screen);
  // The lower halves already exist here, but they carry the conceal flag of their upper cells, so
  // both are blanked.
  if (!bReveal)
    for (auto& row : screen.cells) hide_concealed(row, kTeletextColumns);
  const std::vector<uint8_t> block = page_copy_block(screen);
  ui::set_clipboard(page_copy_text(screen),
                    {{ui::register_clipboard_format(kTeleTextFormat),
                      std::vector<unsigned char>(block.begin(), block.end())}},
                    tele_page_image(TPage.text));
}
