// Writing and reading the whole store in its CSV and ASCII forms: a full store (2400 shares x 250
// time points, ten years of results each), each form sliced in its progress window on the
// offscreen platform beside the same steps run in one go. The sliced runs report their longest
// slice: the longest time one idle notification of the window kept it busy.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/exchange.h"
#include "files/file_steps.h"
#include "files/file_ui.h"
#include "shell/progress.h"
#include "shell/shell_state.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "timed_main_window.h"

namespace {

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

// Runs op with the steps sliced in the progress window or all at once.
template <typename Op>
void run(benchmark::State& state, bool sliced, Op op) {
  full_store();
  files::FileUi ui;
  if (sliced) {
    timed_main_window();
    ui.run_progress = [](files::FileSteps& s) { run_file_steps(s); };
  }
  files::set_file_ui(ui);
  double longest = 0, longest_cpu = 0;
  for (auto _ : state) {
    reset_longest_idle();
    if (op() != 0) state.SkipWithError("the file work failed");
    longest = std::max(longest, longest_idle().wall_ms);
    longest_cpu = std::max(longest_cpu, longest_idle().cpu_ms);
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
