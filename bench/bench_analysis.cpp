// The analyses, max/min, movers, indicators, alarms and buy/sell runs on a full store (2400 shares x 250
// time points): each through its progress dialog (or its command) on the offscreen platform,
// beside the same computation called straight in one loop. Counters: the dialog's slices and
// its longest slice in milliseconds.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "analysis/alarms.h"
#include "analysis/buy_sell.h"
#include "analysis/indicators.h"
#include "analysis/max_min.h"
#include "analysis/share_analysis.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "shell/alarm_commands.h"
#include "shell/alarm_display.h"
#include "shell/analysis_commands.h"
#include "shell/analysis_dialog.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/shell_state.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

// Daily dates and a random walk per share; about one share in six within 5 % of its price 30 days
// before, so the fast run has work.
void fill_full_store() {
  static bool done = false;
  if (done) return;
  done = true;
  alloc_store();
  InitData();
  np = kMaxNp;
  tbot = 0;
  ttop = np;
  for (int t = 0; t <= np; ++t) d->dates[t] = PreviousDay(rdat(2, 1, 95), t);
  unsigned seed = 12345;
  auto rnd = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 16) & 0x7fff) / 32768.0f;
  };
  fullns = ns = nns = kMaxShares;
  for (int s = 0; s < kMaxShares; ++s) {
    std::snprintf(d2->shareName[s], kNameSize, "SH%04d", s);
    Alarm->shareAt[s] = Alarm->positionOf[s] = static_cast<int16_t>(s);
    float p = 50.0f + 400.0f * rnd();
    for (int t = 0; t <= np; ++t) {
      p *= 0.97f + 0.06f * rnd();
      set_pr(s, t, p);
    }
  }
}

void main_window() {
  if (ui::is_window(hwndMain)) return;
  register_dialogs();
  install_analysis();
  install_alarms();
  const ui::Window w = ui::create_window(MAINWNDPROC, "Quotix", {0, 0, 800, 500});
  hwndTextWin = ui::create_control(w, ui::ControlKind::MultiEdit, kIdTextWin, "", {137, 30, 600, 400});
  ui::set_timer(w, kTimer1, kTimerPeriodMs);
}

void report(benchmark::State& state) {
  const ProgressStats s = last_progress_stats();
  state.counters["slices"] = s.slices;
  state.counters["longest_slice_ms"] = s.longest_slice_ms;
}

void BM_CurrentAnalysis_Dialog(benchmark::State& state) {
  fill_full_store();
  main_window();
  for (auto _ : state) run_analysis_job(kCurrentAnalysis);
  report(state);
}
void BM_CurrentAnalysis_Straight(benchmark::State& state) {
  fill_full_store();
  for (auto _ : state) run_analysis(kCurrentAnalysis);
}
void BM_PredictionAnalysis_Dialog(benchmark::State& state) {
  fill_full_store();
  main_window();
  for (auto _ : state) run_analysis_job(kPredictionAnalysis);
  report(state);
}
void BM_PredictionAnalysis_Straight(benchmark::State& state) {
  fill_full_store();
  for (auto _ : state) run_analysis(kPredictionAnalysis);
}

void BM_MaxMin_Dialog(benchmark::State& state) {
  fill_full_store();
  main_window();
  for (auto _ : state) AllMaxMinCalc();
  report(state);
}
void BM_MaxMin_Straight(benchmark::State& state) {
  fill_full_store();
  for (auto _ : state) {
    MaxMinRun run;
    all_max_min_start(run);
    while (all_max_min_step(run)) {
    }
    all_max_min_finish(run);
  }
}

// The movers have no progress dialog: the results dialog opens on them and is closed at once.
void BM_Movers_Dialog(benchmark::State& state) {
  fill_full_store();
  main_window();
  for (auto _ : state) {
    ui::automation::on_dialog("SANALYSE", [](ui::Window dlg) { ui::automation::click(dlg, 1); });
    init_analysis(hwndMain, kMoversAnalysis);
  }
}
void BM_Movers_Straight(benchmark::State& state) {
  fill_full_store();
  for (auto _ : state) {
    deltat = static_cast<int16_t>(np - 1);
    TopMovers();
  }
}

// The indicators run as command 507 does: busy cursor, the run, its lines in the text window.
void BM_Indicators_Command(benchmark::State& state) {
  fill_full_store();
  main_window();
  for (auto _ : state) {
    run_indicators();
    state.PauseTiming();
    ui::set_text(hwndTextWin, "");  // each run appends to a text window of the same length
    state.ResumeTiming();
  }
}
void BM_Indicators_Straight(benchmark::State& state) {
  fill_full_store();
  for (auto _ : state) benchmark::DoNotOptimize(Indicators());
}

void BM_BuySell_Dialog(benchmark::State& state) {
  fill_full_store();
  main_window();
  const bool fast = state.range(0) != 0;
  for (auto _ : state) {
    bBuySell = 0;
    if (fast) {
      Fastbuysell();
    } else {
      buysell();
    }
  }
  report(state);
}
void BM_BuySell_Straight(benchmark::State& state) {
  fill_full_store();
  const bool fast = state.range(0) != 0;
  for (auto _ : state) buy_sell_straight(fast);
}

// Every alarm condition on, four portfolios of 42 holdings, the "since" dates at the first time
// point, high and low levels for every share.
void set_every_alarm() {
  for (int w = 0; w < kAlarmWords; ++w) Alarm->alarmSettings[w] = 1;
  Alarm->alarmSettings[alarm_word::kHoldingStopLossPercent] = 20;
  Alarm->alarmSettings[alarm_word::kRisePercent] = 10;
  Alarm->alarmSettings[alarm_word::kFallPercent] = 10;
  Alarm->alarmSettings[alarm_word::kLookBackDays] = 30;
  Alarm->alarmSettings[alarm_word::kShareStopLossPercent] = 20;
  Alarm->alarmSettings[alarm_word::kHighestSinceDate] = static_cast<int16_t>(d->dates[0]);
  Alarm->alarmSettings[alarm_word::kLowestSinceDate] = static_cast<int16_t>(d->dates[0]);
  Alarm->zeroPriceAlarm = 1;
  for (int p = 0; p < kPortfolios; ++p) {
    nport[p] = kHoldings;
    for (int h = 0; h < kHoldings; ++h) {
      d->holdShare[p][h] = static_cast<int16_t>(p * 500 + h * 7);
      d->holdBuyPrice[p][h] = 150.0f;
    }
  }
  for (int s = 0; s < kMaxShares; ++s) {
    Alarm->hiAlarm[s] = 4000;
    Alarm->loAlarm[s] = 500;
  }
}

void BM_RunAlarms_Straight(benchmark::State& state) {
  fill_full_store();
  set_every_alarm();
  for (auto _ : state) benchmark::DoNotOptimize(RunAlarms());
  state.counters["lines"] = static_cast<double>(alarm_lines(false).size());
}
// Check Alarms as command 506 runs it: the run, both lists filled, the dialog shown and closed.
void BM_RunAlarms_Dialog(benchmark::State& state) {
  fill_full_store();
  set_every_alarm();
  main_window();
  for (auto _ : state) {
    ui::automation::on_dialog("ALARMDISP", [](ui::Window dlg) { ui::automation::click(dlg, 1); });
    init_alarmdisp(hwndMain);
  }
}

// Opening and closing a progress dialog whose job has nothing to do.
void BM_EmptyProgressDialog(benchmark::State& state) {
  main_window();
  for (auto _ : state) {
    ProgressJob job;
    job.title = "Empty";
    job.state = static_cast<int>(PumpState::kBuySell);
    job.period_ms = kComputePeriodMs;
    job.step = [] { return false; };
    run_progress(std::move(job));
  }
  report(state);
}

BENCHMARK(BM_CurrentAnalysis_Dialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurrentAnalysis_Straight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PredictionAnalysis_Dialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PredictionAnalysis_Straight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxMin_Dialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxMin_Straight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Movers_Dialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Movers_Straight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Indicators_Command)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Indicators_Straight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuySell_Dialog)->Arg(0)->Arg(1)->ArgName("fast")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuySell_Straight)->Arg(0)->Arg(1)->ArgName("fast")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunAlarms_Straight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunAlarms_Dialog)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyProgressDialog)->Unit(benchmark::kMillisecond);

}  // namespace
