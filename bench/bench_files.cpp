// Saving and loading a full share data file, beside copying a file of the same size.
//
// Full store: 2400 shares, 250 time points (np 249), about 3 MB. The save includes flushing
// the file to disk before the rename; the plain copies do not flush, as cp does not.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "files/data_transfer.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

// A full store in a private folder of the current directory's disk, created once.
struct Fixture {
  std::string dir;
  Fixture() {
    char templ[] = "quotix-bench-files-XXXXXX";
    if (mkdtemp(templ) == nullptr || chdir(templ) != 0) abort();
    dir = templ;
    if (!alloc_store()) abort();
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> price(1.0f, 5000.0f);
    np = 249;
    ns = fullns = nns = 2400;
    for (int r = 0; r < kSlots; ++r)
      for (int t = 0; t <= np; ++t) set_pr(r, t, price(gen));
    for (int i = 0; i < ns; ++i) {
      snprintf(d2->shareName[i], kNameSize, "SHARE %d", i);
      Alarm->shareAt[i] = int16_t(i);
      slookup[i] = int16_t(i);
    }
    for (int t = 0; t <= np; ++t) d->dates[t] = uint16_t(1000 + t);
    if (pout(files::kSaveV5) != 0) abort();
  }
  ~Fixture() {
    free_store();
    if (chdir("..") != 0) return;
    const std::string cmd = "rm -rf '" + dir + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", dir.c_str());
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_SaveFullStore(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    if (pout(files::kSaveV5) != 0) state.SkipWithError("save failed");
  }
  state.SetBytesProcessed(state.iterations() * files::v5_file_size(249, 2400));
}
BENCHMARK(BM_SaveFullStore)->Unit(benchmark::kMillisecond);

void BM_LoadFullStore(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    if (pbin(files::kLoadV5) != 0) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() * files::v5_file_size(249, 2400));
}
BENCHMARK(BM_LoadFullStore)->Unit(benchmark::kMillisecond);

// The reference: cp of the saved file to another name in the same folder.
void BM_CpSameSizeFile(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    if (system("cp SLDATA.DAT copy.dat") != 0) state.SkipWithError("cp failed");
  }
  state.SetBytesProcessed(state.iterations() * files::v5_file_size(249, 2400));
}
BENCHMARK(BM_CpSameSizeFile)->Unit(benchmark::kMillisecond);

// The same copy flushed to disk, as the save does before putting its file in place.
void BM_CpAndSyncSameSizeFile(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    if (system("cp SLDATA.DAT copy.dat && sync copy.dat") != 0) state.SkipWithError("cp failed");
  }
  state.SetBytesProcessed(state.iterations() * files::v5_file_size(249, 2400));
}
BENCHMARK(BM_CpAndSyncSameSizeFile)->Unit(benchmark::kMillisecond);

}  // namespace
