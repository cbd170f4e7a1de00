// Benchmarks of the adapter library: a bus-link page read and the acquisition poll on the simulated card.
//
// The bus link's only cost is port reads (28 per byte written, 20 per byte read); a page of
// 26 rows is about 27,000 reads. These measure the library and card model per page and per
// idle poll, so a change to the I2C layer that adds reads or work shows here.
#include <benchmark/benchmark.h>

#include "platform/sys/clock.h"
#include "platform/sys/port_io.h"
#include "sim/adapter.h"
#include "sim/bus_card.h"
#include "ttxgrab/bus_link.h"

namespace {

struct Card {
  platform::ScopedFakeClock clock;
  sim::Adapter adapter{sim::TunerKind::kPll};
  sim::BusCard card{adapter.bus(), 0x300};
  ttxgrab::BusLink link;
  Card() {
    platform::set_port_reader(&card);
    ttxgrab::LinkSettings s;
    s.port_base = 0x300;
    s.delay_count = 1;
    link.configure(s);
    link.LinkProbe();
  }
  ~Card() { platform::set_port_reader(nullptr); }
};

void BM_BusPageRead(benchmark::State& state) {
  Card c;
  uint8_t page[1040];
  uint64_t reads = c.card.port_reads();
  for (auto _ : state) {
    benchmark::DoNotOptimize(c.link.LinkReadPage(1, page));
    c.adapter.bus().clear_log();
  }
  state.counters["port_reads_per_page"] =
      static_cast<double>(c.card.port_reads() - reads) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusPageRead);

// One idle poll of the four circuits (LinkFound each), as PAGEREADY does while waiting.
void BM_BusFoundPoll(benchmark::State& state) {
  Card c;
  for (auto _ : state) {
    for (int k = 0; k < 4; ++k) benchmark::DoNotOptimize(c.link.LinkFound(k));
    c.adapter.bus().clear_log();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusFoundPoll);

}  // namespace
