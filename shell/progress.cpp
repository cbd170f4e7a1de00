// The progress dialogs and the jobs run in them.
#include "shell/progress.h"

#include <QProgressBar>
#include <QWidget>
#include <memory>

#include "files/file_steps.h"
#include "platform/sys/clock.h"
#include "platform/ui/dialog.h"
#include "shell/shell_state.h"
#include "store/averages.h"
#include "store/share_store.h"

namespace {

// Runs a long job in short slices inside a dialog, so that the window keeps handling input between
// them. State tells the pump which command to send; progress_proc turns that command into a start,
// a slice or a finish, and posts a wake message to get the next one soon. The flags in Running
// keep these phases apart, and end_job closes the run from any of them. The averages and the data
// files are wrapped as such jobs at the end.
constexpr int kIdText = 101;
constexpr int kIdBar = 102;
constexpr int kIdCancel = 2;
// Posted to the dialog so that its loop is idle again at once and the pump sends the next command.
constexpr ui::Msg kWakeMessage = ui::user_message(70);

// The state of one run. It lives on run_progress's stack and points at the job there, so nothing
// may keep it after the dialog has returned.
struct Running {
  ProgressJob* job = nullptr;
  QProgressBar* bar = nullptr;
  bool done = false;
  bool cancelled = false;
  bool finishing = false;  // the steps are done; waiting for the finish command
  bool starting = false;   // waiting for the start command
};

ProgressStats g_stats;

// Adding 0.5 rounds to the nearest unit: 0.4567 gives 456.7, then 457.2, and the bar shows 457.
// Without it the cast would cut down to 456.
void show_progress(Running& r) {
  if (r.bar && r.job->progress) r.bar->setValue(static_cast<int>(r.job->progress() * kProgressUnits + 0.5));
}

// Ends the run exactly once: done is set before anything else, so a second call, for instance from
// a late command, returns at once. The finish runs while State still holds the job's code, and
// only then do State and timer 1 go back to their idle values. A cancelled job leaves the bar
// where it stood.
void end_job(ui::Window dlg, Running& r) {
  if (r.done) return;
  r.done = true;
  if (r.bar && !r.cancelled) r.bar->setValue(kProgressUnits);
  if (r.job->finish) r.job->finish();
  State = 0;
  if (ui::is_window(hwndMain)) ui::set_timer(hwndMain, kTimer1, kTimerPeriodMs);
  if (hDlg_WaitESC == dlg) hDlg_WaitESC = 0;
  ui::end_dialog(dlg, r.cancelled ? 2 : 1);
}

// Runs the start; false when the job has nothing to do (it has then ended).
bool start_job(ui::Window dlg, Running& r) {
  r.starting = false;
  if (r.job->start && !r.job->start()) {
    // A start with nothing to do is not a cancel: the finish still runs and run_progress returns
    // true.
    end_job(dlg, r);
    return false;
  }
  show_progress(r);
  // Set only after a successful start, because from here on the pump asks for slices.
  State = static_cast<int16_t>(r.job->state);
  return true;
}

// Does steps until none are left, the budget is used up or the step bound is reached. The clock is
// read after a step, so even a slow job advances by one step per slice. With 8 ms and steps of 3
// ms, the readings 3, 6 and 9 end the slice after the third step.
void slice(ui::Window dlg, Running& r) {
  if (r.done) return;
  const uint32_t t0 = platform::now_ms();
  bool more = true;
  for (int n = 0; n < kMaxStepsPerSlice; ++n) {
    more = r.job->step();
    if (!more || platform::now_ms() - t0 >= slice_budget_ms) break;
  }
  const uint32_t took = platform::now_ms() - t0;
  ++g_stats.slices;
  if (took > g_stats.longest_slice_ms) g_stats.longest_slice_ms = took;
  show_progress(r);
  if (more) {
    ui::post_message(dlg, kWakeMessage);
    return;
  }
  if (r.job->finish_state == 0) {
    end_job(dlg, r);
    return;
  }
  // Set together with State, so that a slice command still under way is swallowed by the finishing
  // branch and no step runs after the last one.
  r.finishing = true;
  State = static_cast<int16_t>(r.job->finish_state);
  ui::post_message(dlg, kWakeMessage);
}

ui::LParam progress_proc(Running& r, ui::Window dlg, ui::Msg msg, ui::WParam wp, ui::LParam) {
  switch (msg) {
    case ui::Msg::InitDialog: {
      ui::set_text(dlg, r.job->title);
      ui::set_item_text(dlg, kIdText, r.job->text);
      // The template only has a static text where the bar belongs. The real bar takes over its
      // geometry and its parent widget, which then owns and deletes it.
      if (QWidget* place = ui::widget_of(ui::item(dlg, kIdBar))) {
        r.bar = new QProgressBar(place->parentWidget());
        r.bar->setGeometry(place->geometry());
        r.bar->setRange(0, kProgressUnits);
        r.bar->setTextVisible(false);
        r.bar->show();
      }
      if (r.job->cancellable) hDlg_WaitESC = dlg;
      // Only an Escape pressed while the job runs cancels it.
      ui::clear_escape();
      bEsc = 0;
      if (ui::is_window(hwndMain)) ui::set_timer(hwndMain, kTimer1, r.job->period_ms);
      if (r.job->start_state != 0) {
        r.starting = true;
        State = static_cast<int16_t>(r.job->start_state);
      } else {
        start_job(dlg, r);
      }
      return 1;
    }
    case ui::Msg::Command: {
      const int id = ui::command_id(wp);
      // The waiting state has a slice command of its own; for other states the command is the
      // state's number itself.
      const int want = r.job->state == static_cast<int>(PumpState::kWait) ? kSliceCommand : r.job->state;
      if (r.starting && id == r.job->start_state) {
        if (start_job(dlg, r)) ui::post_message(dlg, kWakeMessage);
        return 1;
      }
      // Once the steps are done every other command is dropped, Cancel included, since no work is
      // left to stop.
      if (r.finishing) {
        if (id == r.job->finish_state) end_job(dlg, r);
        return 1;
      }
      if (id == want && !r.starting) {
        slice(dlg, r);
        return 1;
      }
      // Cancel can arrive while the start is still pending. The finish then runs without a start
      // before it, so a job's finish has to cope with that.
      if (id == kIdCancel && r.job->cancellable) {
        r.cancelled = true;
        end_job(dlg, r);
      }
      return 1;
    }
    case ui::Msg::Close:
      // Only the cancellable dialog can be closed; a load or save always runs to its end.
      if (r.job->cancellable) {
        r.cancelled = true;
        end_job(dlg, r);
      }
      return 1;
    default:
      return 0;
  }
}

}  // namespace

bool run_progress(ProgressJob job) {
  g_stats = ProgressStats();
  if (!ui::is_window(hwndMain)) {
    // The same contract as in the dialog: a start that returns false skips the steps but not the
    // finish. No slices are counted here, so the statistics stay at zero.
    if (!job.start || job.start())
      while (job.step()) {
      }
    if (job.finish) job.finish();
    return true;
  }
  Running r;
  r.job = &job;
  ui::dialog_box(job.cancellable ? "WAITESC" : "WAITING", hwndMain,
                 [&r](ui::Window dlg, ui::Msg m, ui::WParam wp, ui::LParam lp) {
                   return progress_proc(r, dlg, m, wp, lp);
                 });
  if (!r.done) {  // the dialog went without finishing (its window destroyed)
    r.cancelled = true;
    if (job.finish) job.finish();
    State = 0;
  }
  return !r.cancelled;
}

ProgressStats last_progress_stats() {
  return g_stats;
}

// The closures hold steps by reference. That is enough because run_progress returns only after the
// job has ended.
void run_file_steps(files::FileSteps& steps) {
  ProgressJob job;
  job.title = steps.title();
  job.text = "Please Wait...";
  job.state = static_cast<int>(PumpState::kWait);
  job.period_ms = kFilePeriodMs;
  job.cancellable = steps.cancellable();
  job.start = [&steps] { return steps.start(); };
  job.step = [&steps] { return steps.step(); };
  job.finish = [&steps] { steps.finish(); };
  job.progress = [&steps] { return steps.progress(); };
  run_progress(std::move(job));
}

ProgressJob averages_job(bool full) {
  struct Run {
    int next = 0;   // the time point the next step computes
    int last = -1;  // the last one computed, -1 before the first step
    bool started = false;
  };
  // Shared by the closures, since they outlive this function and must all see the same counters,
  // even when the job is copied or moved.
  auto run = std::make_shared<Run>();
  ProgressJob job;
  job.title = "Calculating Average";
  job.text = "Please Wait...";
  job.state = static_cast<int>(PumpState::kAverages1);
  job.period_ms = kComputePeriodMs;
  if (full) {
    job.start = [run] { return run->started = full_average_start(); };
    job.step = [run] {
      // Records the time point and moves on in one go. With np = 2 the steps compute 0, 1 and 2;
      // after the third, next is 3 and the job is done.
      full_average_step(run->last = run->next++);
      return run->next <= np;
    };
    job.finish = [run] {
      // The finish also runs after a start that failed or never came, so it acts only on what was
      // really started.
      if (run->started) full_average_finish();
    };
  } else {
    job.start = [run] { return run->started = update_average_start(); };
    job.step = [run] {
      update_average_step();
      // The update is a single step for np, so the bar jumps straight to the place of that time
      // point.
      run->last = np;
      return false;
    };
    job.finish = [run] {
      if (run->started) update_average_finish();
    };
  }
  job.progress = [run] {
    const int units = run->last < 0 ? kAverageProgressStart : average_progress(run->last, kProgressUnits);
    return double(units) / kProgressUnits;
  };
  return job;
}

void run_averages(bool full) {
  run_progress(averages_job(full));
}

void shell_pavg() {
  if (bAvg == 0) run_averages(true);
}
void shell_pavgupd() {
  if (bAvg == 0) run_averages(false);
}

// Both waiting dialogs give the text line and the bar's place the same ids, which lets
// progress_proc serve either. They must be registered before run_progress opens them by name.
void register_dialogs() {
  using ui::ControlKind;
  using ui::ControlTemplate;
  ui::register_dialog(ui::DialogTemplate(
      "WAITING", "Please Wait", 180, 46,
      {ControlTemplate(ControlKind::StaticText, kIdText, "", {10, 8, 160, 10}, ui::kCentre),
       ControlTemplate(ControlKind::StaticText, kIdBar, "", {10, 24, 160, 10})}));
  ui::register_dialog(ui::DialogTemplate(
      "WAITESC", "Please Wait", 180, 64,
      {ControlTemplate(ControlKind::StaticText, kIdText, "", {10, 8, 160, 10}, ui::kCentre),
       ControlTemplate(ControlKind::StaticText, kIdBar, "", {10, 24, 160, 10}),
       ControlTemplate(ControlKind::PushButton, kIdCancel, "Cancel", {65, 42, 50, 14})}));
  ui::register_dialog(ui::DialogTemplate(
      "AboutBox", "About Quotix", 160, 84,
      {ControlTemplate(ControlKind::StaticText, 101, "Quotix", {10, 12, 140, 12}, ui::kCentre),
       ControlTemplate(ControlKind::StaticText, 102, "Version 5.00 May 1995", {10, 30, 140, 10}, ui::kCentre),
       ControlTemplate(ControlKind::StaticText, 103, "Share prices from teletext", {10, 42, 140, 10},
                       ui::kCentre),
       ControlTemplate(ControlKind::DefaultButton, 1, "OK", {55, 62, 50, 14})}));
}
