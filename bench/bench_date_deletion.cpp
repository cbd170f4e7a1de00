// Deleting dates on a full store (2400 shares x 250 time points): ten time points from the
// middle, and pruning a year by the rule 1, 30, 7, 90, 30 (205 of 250 go), each through the
// "Deleting Dates" job in its progress dialog on the offscreen platform, beside the store's
// delete_time_points of the same columns called straight. The job's counters report its longest
// slice: the longest time one idle notification of the dialog kept the window busy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "analysis/pruning.h"
#include "analysis/time_point_removal.h"
#include "shell/date_edit_dialogs.h"
#include "shell/progress.h"
#include "shell/shell_state.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"
#include "store/time_points.h"
#include "timed_main_window.h"

namespace {

// The full store, kept once so every iteration starts from the same data.
struct FullStore {
  std::vector<float> block1, block2;
  DBlock dates;
  int16_t np;
};
const FullStore& full_store() {
  static FullStore s = [] {
    alloc_store();
    InitData();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> price(10.0f, 1000.0f);
    DayNumber x = datetoi("2/1/95");
    for (int t = 0; t < kTimePoints; ++t) {
      d->dates[t] = x;
      x = PreviousDay(x, weekday_of(x) == 4 ? 3 : 1);
    }
    np = kMaxNp;
    fullns = ns = nns = kMaxShares;
    for (int i = 0; i < kMaxShares; ++i)
      for (int t = 0; t <= np; ++t) set_pr(i, t, price(rng));
    FullStore f;
    f.block1.assign(pr1, pr1 + kBlockRows * kTimePoints);
    f.block2.assign(pr2, pr2 + kBlockRows * kTimePoints);
    f.dates = *d;
    f.np = np;
    return f;
  }();
  return s;
}
void restore() {
  const FullStore& s = full_store();
  std::memcpy(pr1, s.block1.data(), s.block1.size() * sizeof(float));
  std::memcpy(pr2, s.block2.data(), s.block2.size() * sizeof(float));
  std::memcpy(d->dates, s.dates.dates, sizeof d->dates);
  np = s.np;
}

std::vector<int> prune_rule_marks() {
  int16_t rule[kPruneFields] = {};
  rule[kSeparation1] = 1;
  rule[kSpan1] = 30;
  rule[kSeparation2] = 7;
  rule[kSpan2] = 90;
  rule[kSeparation3] = 30;
  return prune_marks(d->dates, np, rule);
}

template <typename Op>
void run(benchmark::State& state, Op op) {
  full_store();
  double longest = 0, longest_cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    restore();
    reset_longest_idle();
    state.ResumeTiming();
    op();
    longest = std::max(longest, longest_idle().wall_ms);
    longest_cpu = std::max(longest_cpu, longest_idle().cpu_ms);
  }
  if (longest > 0) {
    state.counters["longest_slice_ms"] = longest;
    state.counters["longest_slice_cpu_ms"] = longest_cpu;
  }
}

void BM_DeleteTenStraight(benchmark::State& state) {
  run(state, [] { delete_time_points(100, 109); });
}
void BM_DeleteTenJob(benchmark::State& state) {
  timed_main_window();
  run(state, [] { init_deldatewait(100, 109); });
}
void BM_PruneStraight(benchmark::State& state) {
  run(state, [] {
    for (int t : prune_rule_marks()) delete_time_point(t);  // falling order
  });
}
void BM_PruneJob(benchmark::State& state) {
  timed_main_window();
  run(state, [] { init_deldatewait(prune_rule_marks()); });
}
// The job's own steps without their dialog, and the dialog without any work: what each adds to
// the figures above.
void run_steps(TimePointRemoval r) {
  if (r.start())
    while (r.step()) {
    }
  r.finish();
}
void BM_DeleteTenStepsAlone(benchmark::State& state) {
  run(state, [] { run_steps(TimePointRemoval::range(100, 109)); });
}
void BM_PruneStepsAlone(benchmark::State& state) {
  run(state, [] { run_steps(TimePointRemoval::points(prune_rule_marks())); });
}
void BM_EmptyJob(benchmark::State& state) {
  timed_main_window();
  run(state, [] {
    ProgressJob job;
    job.title = "Deleting Dates";
    job.state = static_cast<int>(PumpState::kDateDelete1);
    job.finish_state = static_cast<int>(PumpState::kDateDelete2);
    job.step = [] { return false; };
    run_progress(std::move(job));
  });
}
BENCHMARK(BM_DeleteTenStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteTenJob)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PruneStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PruneJob)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteTenStepsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PruneStepsAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyJob)->Unit(benchmark::kMillisecond);

}  // namespace
