// Writing and reading the whole store in its CSV and ASCII forms: a full store (2400 shares x 250
// time points, ten years of results each), each form sliced in its progress window on the
// offscreen platform beside the same steps run in one go. The sliced runs report their longest
// slice: the longest time one idle notification of the window kept it busy.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "files/exchange.h"
#include "files/file_steps.h"
#include "files/file_ui.h"
#include "platform/ui/window.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/shell_state.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string g_dir;  // the private folder, in the folder the benchmark started in

// The full store, made once, and both files written from it in the private folder.
void full_store() {
  static bool made = [] {
    char templ[] = "quotix-bench-exchange-XXXXXX";
    if (mkdtemp(templ) == nullptr || chdir(templ) != 0) abort();
    g_dir = templ;
    if (!alloc_store()) abort();
    InitData();
    np = kMaxNp;
    ns = fullns = nns = kMaxShares;
    for (int t = 0; t <= np; ++t) d->dates[t] = static_cast<DayNumber>(0x1E00 + t);
    for (int s = 0; s < kMaxShares; ++s) {
      std::snprintf(d2->shareName[s], kNameSize, "SHARE %d", s);
      d->maxPrice[s] = 100.25f + s;
      d->minPrice[s] = 50.5f;
      for (int t = 0; t <= np; ++t) set_pr(s, t, 10.0f + float((s * 7 + t * 13) % 100000) / 100.0f);
      slookup[s] = static_cast<int16_t>(s);
      ResultsRecord& r = rmb[s];
      std::snprintf(r.fullName, sizeof r.fullName, "Company %d plc", s);
      std::snprintf(r.notes, sizeof r.notes, "Results in line, dividend up");
      for (int k = 0; k < 10; ++k) r.years[k] = {int16_t(1995 - k), 1234.5f + k, 123.25f, 12.5f, 4.75f, 1};
    }
    files::set_file_ui({});
    if (files::CsvOut() != 0 || files::AsciiOut() != 0) abort();
    return true;
  }();
  (void)made;
}

double g_longest_ms = 0, g_longest_cpu_ms = 0;
double thread_cpu_ms() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The main window whose idle pump drives the progress window; each idle notification is timed.
void main_window() {
  static ui::Window w = [] {
    register_dialogs();
    const ui::Window m = ui::create_window(
        [](ui::Window win, ui::Msg msg, ui::WParam wp, ui::LParam lp) -> ui::LParam {
          if (msg != ui::Msg::EnterIdle) return MAINWNDPROC(win, msg, wp, lp);
          const auto t0 = Clock::now();
          const double c0 = thread_cpu_ms();
          const ui::LParam r = MAINWNDPROC(win, msg, wp, lp);
          g_longest_cpu_ms = std::max(g_longest_cpu_ms, thread_cpu_ms() - c0);
          g_longest_ms =
              std::max(g_longest_ms, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
          return r;
        },
        "Quotix", {0, 0, 820, 560}, 0, 0, ui::kHidden);
    hwndMain = m;
    return m;
  }();
  (void)w;
}

// Runs op with the steps sliced in the progress window or all at once.
template <typename Op>
void run(benchmark::State& state, bool sliced, Op op) {
  full_store();
  files::FileUi ui;
  if (sliced) {
    main_window();
    ui.run_progress = [](files::FileSteps& s) { run_file_steps(s); };
  }
  files::set_file_ui(ui);
  double longest = 0, longest_cpu = 0;
  for (auto _ : state) {
    g_longest_ms = g_longest_cpu_ms = 0;
    if (op() != 0) state.SkipWithError("the file work failed");
    longest = std::max(longest, g_longest_ms);
    longest_cpu = std::max(longest_cpu, g_longest_cpu_ms);
  }
  if (sliced) {
    state.counters["longest_slice_ms"] = longest;
    state.counters["longest_slice_cpu_ms"] = longest_cpu;
  }
}

int write_csv() {
  return files::CsvOut("SDATA2.CSV");
}
int write_ascii() {
  return files::AsciiOut("SDATA2.DAT");
}
int read_csv() {
  return files::fcinp(std::fopen(files::kCsvFile, "rb"));
}
int read_ascii() {
  return files::finp(std::fopen(files::kAsciiFile, "rb"));
}

void BM_CsvWriteInOneGo(benchmark::State& s) {
  run(s, false, write_csv);
}
void BM_CsvWriteSliced(benchmark::State& s) {
  run(s, true, write_csv);
}
void BM_CsvReadInOneGo(benchmark::State& s) {
  run(s, false, read_csv);
}
void BM_CsvReadSliced(benchmark::State& s) {
  run(s, true, read_csv);
}
void BM_AsciiWriteInOneGo(benchmark::State& s) {
  run(s, false, write_ascii);
}
void BM_AsciiWriteSliced(benchmark::State& s) {
  run(s, true, write_ascii);
}
void BM_AsciiReadInOneGo(benchmark::State& s) {
  run(s, false, read_ascii);
}
void BM_AsciiReadSliced(benchmark::State& s) {
  run(s, true, read_ascii);
}
BENCHMARK(BM_CsvWriteInOneGo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvWriteSliced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvReadInOneGo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvReadSliced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiWriteInOneGo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiWriteSliced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiReadInOneGo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiReadSliced)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!g_dir.empty()) {
    const std::string cmd = "cd .. && rm -rf '" + g_dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fputs("could not remove the bench folder\n", stderr);
  }
  return 0;
}
