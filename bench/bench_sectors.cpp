// The share groups and the sector charts on a full store (2400 shares, 62 groups, the first
// holding all 2400): the group dialog opened and closed with OK (its member list of 2400 names
// read back and saved), beside the bound of filling its lists 905 and 803 once each in the same
// dialog; every share's PE and yield; one pass of the sector chart's drawing. All on the
// offscreen platform.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "analysis/pe_yield.h"
#include "charts/sector_bars.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "shell/bar_charts.h"
#include "shell/resources/sector_dialogs.h"
#include "shell/sector_dialogs.h"
#include "store/groups.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

void full_store() {
  static bool made = [] {
    alloc_store();
    InitData();
    register_sector_dialogs();
    np = 0;
    d->dates[0] = 1;
    fullns = ns = nns = kMaxShares;
    for (int s = 0; s < kMaxShares; ++s) {
      std::snprintf(d2->shareName[s], kNameSize, "SHARE%04d", s);
      d->sector[s] = static_cast<int16_t>(s % kSectors);
      set_pr(s, 0, 100.0f + s % 97);
      ResultsYear y = rmb[s].years[0];
      y.eps = static_cast<float>(1 + s % 13);
      y.dividend = static_cast<float>(s % 7);
      rmb[s].years[0] = y;
      slookup[s] = static_cast<int16_t>(s);
    }
    GrpCnt = 0;
    for (int g = 0; g < kMaxCreatedGroups; ++g) AddGrp(("Group " + std::to_string(g)).c_str());
    for (int s = 0; s < kMaxShares; ++s) SetGrpData(0, s);
    return true;
  }();
  (void)made;
}

void BM_GroupDialogOpenAndOk(benchmark::State& state) {
  full_store();
  for (auto _ : state) {
    ui::automation::on_dialog("SECTGROUP", [](ui::Window dlg) { ui::automation::click(dlg, secgroup::kOk); });
    ui::dialog_box("SECTGROUP", 0, SECGROUPPROC);
  }
  state.counters["members"] = static_cast<double>(GetGroup(0).size());
}

// The bound: the same dialog, shown and closed in the same way, whose procedure only fills the
// two share lists once each.
void BM_FillTheTwoShareListsBound(benchmark::State& state) {
  full_store();
  for (auto _ : state) {
    ui::automation::on_dialog("SECTGROUP", [](ui::Window dlg) { ui::end_dialog(dlg, 1); });
    ui::dialog_box("SECTGROUP", 0, [](ui::Window dlg, ui::Msg msg, ui::WParam, ui::LParam) -> ui::LParam {
      if (msg != ui::Msg::InitDialog) return 0;
      for (int id : {secgroup::kAllShares, secgroup::kMembers}) {
        const ui::Window list = ui::item(dlg, id);
        for (int s = 0; s < kMaxShares; ++s) ui::list_add(list, d2->shareName[s]);
      }
      return 1;
    });
  }
}

void BM_CalcPEYield(benchmark::State& state) {
  full_store();
  for (auto _ : state) Calc_PEYield();
}

// Opening the sector chart computes the figures; each iteration is then one write_bar pass, the
// kind switching each time so that every bar changes its width.
void BM_WriteBarPass(benchmark::State& state) {
  full_store();
  ui::automation::on_dialog("BARGRAPH", [&state](ui::Window dlg) {
    int kind = 400;
    for (auto _ : state) {
      kind = kind == 400 ? 401 : 400;
      ui::send_message(dlg, kBarKindMessage, static_cast<ui::WParam>(kind));
    }
    ui::automation::click(dlg, bargraph::kOk);
  });
  ui::dialog_box("BARGRAPH", 0, BARPROC, ui::make_lparam(400, 0x1234));
}

// Every share's PE and yield, the sector averages and a write_bar pass: what a chart's opening
// costs before it shows.
void BM_PEYieldAveragesAndWriteBar(benchmark::State& state) {
  full_store();
  ui::automation::on_dialog("BARGRAPH", [&state](ui::Window dlg) {
    for (auto _ : state) {
      Calc_PEYield();
      sector_averages();
      write_bar(dlg);
    }
    ui::automation::click(dlg, bargraph::kOk);
  });
  ui::dialog_box("BARGRAPH", 0, BARPROC, ui::make_lparam(400, 0x1234));
}

BENCHMARK(BM_GroupDialogOpenAndOk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillTheTwoShareListsBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcPEYield)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBarPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PEYieldAveragesAndWriteBar)->Unit(benchmark::kMillisecond);

}  // namespace
