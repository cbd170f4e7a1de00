// The analysis passes in their progress dialogs, and the analysis commands.
#include "shell/analysis_commands.h"

#include <cstdio>

#include "analysis/buy_sell.h"
#include "analysis/indicators.h"
#include "analysis/max_min.h"
#include "analysis/share_analysis.h"
#include "shell/analysis_dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/download_follow_up.h"
#include "shell/extensions.h"
#include "shell/formula_dialog.h"
#include "shell/progress.h"
#include "shell/report.h"
#include "shell/resources/analysis_dialogs.h"
#include "shell/shell_state.h"

namespace {

constexpr int kMaxMinStatusEvery = 15;
constexpr const char* kPleaseWait = "Please Wait...";

// The job's functions hold references to run and started, which live on this stack frame, so
// run_progress must be done with them before it returns.
void run_buy_sell_job(bool fast) {
  if (bBuySell != 0) return;
  BuySellRun run;
  ProgressJob job;
  job.title = "Calculating Buy/Sell Indicators";
  job.text = kPleaseWait;
  job.state = static_cast<int>(PumpState::kBuySell);
  job.finish_state = static_cast<int>(PumpState::kAverages3);
  job.period_ms = kComputePeriodMs;
  bool started = false;
  job.start = [&] {
    busy_mouse();
    // The result is kept as well as returned, so that finish knows whether there is a run to
    // close.
    return started = run_buysell(0, run, fast);
  };
  job.step = [&run] { return run_buysell(static_cast<int>(PumpState::kBuySell), run); };
  job.finish = [&] {
    // The closing pass needs a run that was set up; the cursor is restored either way, since start
    // made it busy before trying.
    if (started) run_buysell(static_cast<int>(PumpState::kAverages3), run);
    arrow_mouse();
  };
  job.progress = [&run] { return buy_sell_progress(run); };
  run_progress(std::move(job));
}

}  // namespace

bool AllMaxMinCalc() {
  MaxMinRun run;
  ProgressJob job;
  job.title = "Calculating Max/Min ....";
  job.text = kPleaseWait;
  job.state = static_cast<int>(PumpState::kWait);
  job.period_ms = kComputePeriodMs;
  job.cancellable = true;
  job.start = [&run] {
    busy_mouse();
    all_max_min_start(run);
    return true;
  };
  job.step = [&run] {
    // Tested before the step, so the line appears at 0, 15, 30 and so on, counting the shares
    // already done.
    if (run.next % kMaxMinStatusEvery == 0) {
      char text[48];
      std::snprintf(text, sizeof text, "Max/Min (%5d of %5d)", run.next, run.count);
      WriteStatus(text);
    }
    return all_max_min_step(run);
  };
  job.finish = [&run] {
    all_max_min_finish(run);
    arrow_mouse();
  };
  // With no shares the bar shows full, which also avoids a division by zero.
  job.progress = [&run] { return run.count > 0 ? double(run.next) / run.count : 1.0; };
  // A leftover Escape from earlier would make a completed run count as cancelled in the test
  // below, so the flag is cleared first.
  bEsc = 0;
  const bool done = run_progress(std::move(job)) && bEsc == 0;
  if (!done) WriteStatus("Action Cancelled");
  return done;
}

// The three pump states select the phase of init_analyse: the first sets up run for the kind, the
// second is repeated as the step, and the third closes it, only if the first succeeded.
void run_analysis_job(int kind) {
  AnalysisRun run;
  ProgressJob job;
  job.title = "Analysing All Shares";
  job.text = kPleaseWait;
  job.start_state = static_cast<int>(PumpState::kAnalysis1);
  job.state = static_cast<int>(PumpState::kAnalysis2);
  job.finish_state = static_cast<int>(PumpState::kAnalysis3);
  job.period_ms = kComputePeriodMs;
  bool started = false;
  job.start = [&] { return started = init_analyse(static_cast<int>(PumpState::kAnalysis1), run, kind); };
  job.step = [&run] { return init_analyse(static_cast<int>(PumpState::kAnalysis2), run); };
  job.finish = [&] {
    if (started) init_analyse(static_cast<int>(PumpState::kAnalysis3), run);
  };
  // The bar starts 10 units wide and fills the rest share by share.
  job.progress = [&run] {
    // With counter 0 the result is 10 / kProgressUnits, and with counter equal to fullns it is
    // exactly 1. An empty store counts as done, so nothing is divided by zero.
    const double done = fullns > 0 ? double(run.counter) / fullns : 1.0;
    return (done * (kProgressUnits - 10) + 10) / kProgressUnits;
  };
  run_progress(std::move(job));
}

void buysell() {
  run_buy_sell_job(false);
}

void Fastbuysell() {
  run_buy_sell_job(true);
}

// When the indicators did not run, nothing is written, but the cursor is still restored.
void run_indicators() {
  busy_mouse();
  const IndicatorResult r = Indicators();
  if (r.ran) WriteWin(r.text);
  arrow_mouse();
}

void install_analysis() {
  register_analysis_dialogs();
  register_command(500, [](ui::Window main) { init_formula(main); });
  // The kind doubles as the command number. It is captured by value because the loop variable is
  // gone by the time the command is used.
  for (int kind : {kCurrentAnalysis, kPredictionAnalysis, kMoversAnalysis})
    register_command(kind, [kind](ui::Window main) { init_analysis(main, kind); });
  register_command(503, [](ui::Window) { AllMaxMinCalc(); });
  register_command(507, [](ui::Window) { run_indicators(); });
  // The flag is cleared first because run_buy_sell_job returns at once while it is set. The
  // command therefore forces a full run, whereas the hooks below respect the flag.
  register_command(619, [](ui::Window) {
    bBuySell = 0;
    buysell();
  });
  shell_hooks.buysell = buysell;
  shell_hooks.fast_buysell = Fastbuysell;
  shell_hooks.download_follow_up = download_follow_up;
}
