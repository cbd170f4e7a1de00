// Averages and the discontinuity pass on a full store: 2400 shares x 250 time points.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "store/averages.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

// Fills the store once: 250 weekdays of prices for 2400 shares spread over the 60 sectors.
void fill_full_store() {
  static bool done = false;
  if (done) return;
  done = true;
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
  for (int i = 0; i < kMaxShares; ++i) {
    d->sector[i] = static_cast<int16_t>(i % kSectors);
    for (int t = 0; t <= np; ++t) set_pr(i, t, price(rng));
  }
}

void BM_FullAverages(benchmark::State& state) {
  fill_full_store();
  for (auto _ : state) {
    bAvg = 0;
    pavg();
    benchmark::DoNotOptimize(get_pr(kMarketRow, np));
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kMaxShares} * kTimePoints * 4);
}
BENCHMARK(BM_FullAverages)->Unit(benchmark::kMicrosecond);

void BM_UpdateAverages(benchmark::State& state) {
  fill_full_store();
  for (auto _ : state) {
    bAvg = 0;
    pavgupd();
    benchmark::DoNotOptimize(get_pr(kMarketRow, np));
  }
}
BENCHMARK(BM_UpdateAverages)->Unit(benchmark::kMicrosecond);

void BM_RemoveDiscontinuities(benchmark::State& state) {
  fill_full_store();
  // Average rows with a jump every 25 time points, restored before each pass.
  std::vector<float> rows;
  for (int r = kSectorRow0; r <= kMarketRow; ++r)
    for (int t = 0; t <= np; ++t) rows.push_back(100.0f * (1 + t / 25));
  for (auto _ : state) {
    state.PauseTiming();
    size_t k = 0;
    for (int r = kSectorRow0; r <= kMarketRow; ++r)
      for (int t = 0; t <= np; ++t) set_pr(r, t, rows[k++]);
    state.ResumeTiming();
    RemoveDiscontinuities();
    benchmark::DoNotOptimize(get_pr(kMarketRow, 0));
  }
}
BENCHMARK(BM_RemoveDiscontinuities)->Unit(benchmark::kMicrosecond);

}  // namespace
