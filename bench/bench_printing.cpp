// Printing a text window filled to its capacity (4 MiB) to a PDF file: page by page through the
// cancel dialog, as "&Print" does, beside the same pages drawn in one go without the dialog.
// Counters: pages, and the dialog's longest step in milliseconds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/print.h"
#include "platform/ui/window.h"
#include "shell/main_window.h"
#include "shell/print_job.h"
#include "shell/print_text.h"
#include "shell/report.h"
#include "shell/shell_state.h"
#include "teletext/teletext_font.h"

namespace {

// Share list reports (15-character cells) until the text window is full.
const std::string& full_text() {
  static std::string text;
  if (!text.empty()) return text;
  char line[96];
  for (int i = 0; text.size() + sizeof line < text_window_capacity; ++i) {
    std::snprintf(line, sizeof line, "SHARE%-10d%-15.2fSHARE%-10d%-15.2f\r\n", i, 100 + i * 0.25, i + 1,
                  101 + i * 0.25);
    text += line;
  }
  return text;
}

void main_window() {
  if (ui::is_window(hwndMain)) return;
  install_teletext_font();
  register_print_dialog();
  const ui::Window w = ui::create_window(MAINWNDPROC, "Quotix", {0, 0, 800, 500});
  hwndTextWin = ui::create_control(w, ui::ControlKind::MultiEdit, kIdTextWin, "", {137, 30, 600, 400});
  ui::set_text(hwndTextWin, full_text());
  ui::set_print_pdf_path(std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                         "/quotix-bench-print.pdf");
}

void BM_PrintTextWindow_Dialog(benchmark::State& state) {
  main_window();
  for (auto _ : state) PRINTFILE(hwndMain);
  const PrintStats s = last_print_stats();
  state.counters["pages"] = s.steps;
  state.counters["longest_step_ms"] = s.longest_step_ms;
}

void BM_PrintTextWindow_OneGo(benchmark::State& state) {
  main_window();
  int pages = 0;
  for (auto _ : state) {
    TextPrint print(ui::get_text(hwndTextWin), kTextWindowTitle, "24/12/2026");
    ui::PrintJob job;
    job.start(kTextWindowTitle);
    for (pages = 0;; ++pages) {
      ui::DC* dc = job.start_page();
      const bool more = print.draw_page(*dc, job.paper_rect(), pages);
      job.end_page();
      if (!more) break;
    }
    job.end();
  }
  state.counters["pages"] = pages + 1;
}

// The layout alone: the full text wrapped into printed lines.
void BM_WrapFullText(benchmark::State& state) {
  const std::string& text = full_text();
  for (auto _ : state) benchmark::DoNotOptimize(wrap_text(text, 84).size());
}

BENCHMARK(BM_WrapFullText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintTextWindow_Dialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintTextWindow_OneGo)->Unit(benchmark::kMillisecond);

}  // namespace
