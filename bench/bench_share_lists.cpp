// "Show only excluded": 2500 retrieved names matched against 2400 stored shares, and the sort by name.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/dates.h"
#include "store/share_maintenance.h"
#include "store/share_store.h"

namespace {

// prices[i] belongs to retrieved[i]; match_retrieved is given both lists in this order.
struct Lists {
  std::vector<std::string> stored;
  std::vector<std::string> retrieved;
  std::vector<float> prices;
};

// 2400 stored shares and 2500 retrieved names of the same form, of which 2000 are stored ones.
const Lists& full_lists() {
  static Lists lists;
  // A filled stored list marks the setup as done, so the store is built once for both benchmarks.
  if (!lists.stored.empty()) return lists;
  alloc_store();
  InitData();
  d->dates[0] = datetoi("2/1/95");
  np = 0;
  fullns = ns = nns = kMaxShares;
  for (int s = 0; s < kMaxShares; ++s) {
    // 7919 and 100000 have no common factor, so the 2400 names are distinct and out of order: s =
    // 1 gives SH07919X, s = 13 wraps round to SH02947X.
    std::snprintf(d2->shareName[s], kNameSize, "SH%05dX", (s * 7919) % 100000);
    Alarm->shareAt[s] = Alarm->positionOf[s] = static_cast<int16_t>(s);
    lists.stored.push_back(stored_entry(d2->shareName[s], 100.0f));
  }
  for (int i = 0; i < 2500; ++i) {
    char rec[kNameSize] = {};
    if (i < 2000) {
      // Nine bytes are the eight characters and the terminator. 13 and 2400 have no common factor,
      // so the 2000 picks are all different shares.
      std::memcpy(rec, d2->shareName[(i * 13) % kMaxShares], 9);
    } else {
      std::snprintf(rec, sizeof rec, "NEW%05d", i);
    }
    // Lies past the terminator of both name forms, so the name itself is unchanged.
    rec[12] = '1';
    lists.retrieved.push_back(retrieved_entry(rec, 50.0f + i));
    lists.prices.push_back(50.0f + i);
  }
  return lists;
}

void BM_ShowOnlyExcluded(benchmark::State& state) {
  const Lists& lists = full_lists();
  for (auto _ : state) {
    MatchPass pass = match_retrieved(lists.retrieved, lists.prices, lists.stored, 0);
    benchmark::DoNotOptimize(pass.left.data());
  }
}
BENCHMARK(BM_ShowOnlyExcluded)->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State& state) {
  // Called only to fill the store that the sort works on.
  full_lists();
  for (auto _ : state) sort_by_name();
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

}  // namespace
