// Cost of showing a teletext page: decoding its 1000 bytes and drawing its 1000 cells, against the
// 100 ms timer tick that shows at most one page (the goal: a tenth of it). The page is a busy one
// made here: every row has colours and mosaics, some separated or held, three double height.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstring>
#include <string>

#include "platform/ui/window.h"
#include "teletext/front_end.h"
#include "teletext/teletext_font.h"
#include "teletext/teletext_row.h"
#include "teletext/teletext_view.h"

namespace {

std::string busy_page() {
  std::string page(1000, ' ');
  const std::string header =
      "  P401  CEEFAX 401 Fri 18 Feb\x03"
      "22:21/42";
  page.replace(0, header.size(), header);
  for (int r = 1; r < 25; ++r) {
    std::string row;
    row += static_cast<char>(r % 3 == 0 ? 0x0D : 0x00);  // double height on every third row
    row += static_cast<char>(0x11 + r % 7);              // mosaics in a colour
    row += static_cast<char>(r % 2 ? 0x1A : 0x19);       // separated on odd rows
    for (int k = 0; k < 12; ++k) row += static_cast<char>(0x20 + (r * 7 + k * 5) % 32 + (k % 2 ? 0x40 : 0));
    row += "\x1E\x16\x1D\x07";  // hold, cyan, new background, white text
    row += "Weather for FRIDAY";
    row.resize(40, ' ');
    page.replace(static_cast<size_t>(40 * r), 40, row);
  }
  return page;
}

const uint8_t* bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

void BM_DecodePage(benchmark::State& state) {
  const std::string page = busy_page();
  TeletextScreen screen;
  for (auto _ : state) {
    decode_teletext_page(bytes(page), screen);
    benchmark::DoNotOptimize(screen);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DecodePage)->Unit(benchmark::kMicrosecond);

// Decoding and drawing into an image of the view's size.
void BM_DecodeAndDrawPage(benchmark::State& state) {
  const std::string page = busy_page();
  QImage image(320, 225, QImage::Format_RGB32);
  TeletextScreen screen;
  draw_teletext_cells(image, 0, 0, 8, 9, screen.cells[0], 40);  // the glyphs are made once
  for (auto _ : state) {
    decode_teletext_page(bytes(page), screen);
    draw_teletext_screen(image, 0, 0, 8, 9, screen);
    benchmark::DoNotOptimize(image.bits());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DecodeAndDrawPage)->Unit(benchmark::kMicrosecond);

// What a tick does with a ready page: the view window's draw of TPage into its backing image,
// and the window painting it.
void BM_ViewShowsAPage(benchmark::State& state) {
  const ui::Window main =
      ui::create_window([](ui::Window w, ui::Msg m, ui::WParam wp,
                           ui::LParam lp) { return ui::default_window_proc(w, m, wp, lp); },
                        "main", {0, 0, 820, 560});
  ui::show_window(main, true);
  if (!CreateTeleWin(main)) {
    state.SkipWithError("no teletext font");
    return;
  }
  const std::string page = busy_page();
  std::memcpy(TPage.text, page.data(), 1000);
  for (auto _ : state) {
    draw_tele_page();
    ui::process_pending();
  }
  DestroyTele();
  ui::destroy_window(main);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ViewShowsAPage)->Unit(benchmark::kMicrosecond);

}  // namespace
