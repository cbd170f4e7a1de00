// The main window's progress dialogs driven by the idle pump, and the Ctrl+letter jump.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "files/file_steps.h"

#include "platform/sys/clock.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "shell/command_dispatch.h"
#include "shell/dialog_helpers.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/shell_state.h"
#include "store/prices.h"
#include "store/share_store.h"

namespace {

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::automation::reset();
    register_dialogs();
    ASSERT_TRUE(alloc_store());
    InitData();
    main_ = ui::create_window(MAINWNDPROC, "Quotix", {0, 0, 800, 500});
    ASSERT_NE(main_, 0u);
    hwndTextWin = ui::create_control(main_, ui::ControlKind::MultiEdit, kIdTextWin, "", {137, 30, 600, 400});
    ui::set_timer(main_, kTimer1, kTimerPeriodMs);
  }
  void TearDown() override {
    init_list_hook = nullptr;
    ui::kill_timer(main_, kTimer1);
    set_window_proc_default();
    free_store();
    State = 0;
  }
  // Destroys the window without the shut-down path (which would end the test's loop).
  void set_window_proc_default() {
    ui::set_window_proc(main_, ui::default_window_proc);
    ui::destroy_window(main_);
    hwndMain = hwndTextWin = hwndStatus = hwndChooser = 0;
  }
  ui::Window main_ = 0;
};

// A job of many steps, each recording which slice it ran in.
struct CountingJob {
  int steps = 0, slices = 0, finished = 0;
  int total;
  std::vector<int> states;  // State seen by each slice's first step
  ProgressJob job(bool cancellable) {
    ProgressJob j;
    j.title = "Counting ....";
    j.state = static_cast<int>(PumpState::kAverages1);
    j.period_ms = kComputePeriodMs;
    j.cancellable = cancellable;
    j.start = [] { return true; };
    j.step = [this] {
      states.push_back(state_code());
      return ++steps < total;
    };
    j.finish = [this] { ++finished; };
    j.progress = [this] { return double(steps) / total; };
    return j;
  }
};

// Every page label shows its widest texts whole ("Unused" lost its first letter).
TEST_F(MainWindowTest, PageLabelsHoldTheirWidestTexts) {
  for (int k = 0; k < kPageButtons; ++k) {
    auto* label = qobject_cast<QLabel*>(ui::widget_of(hwndText[k]));
    ASSERT_NE(label, nullptr) << k;
    for (const char* text : {"Unused", "WW-WW", "None"}) {
      SCOPED_TRACE(text);
      EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->contentsRect().width()) << k;
    }
  }
}

TEST_F(MainWindowTest, IdlePumpDrivesAJobToItsEnd) {
  platform::ScopedFakeClock clock;
  CountingJob c;
  c.total = 250000;  // more than one slice's bound, so the pump must come back
  EXPECT_TRUE(run_progress(c.job(false)));
  EXPECT_EQ(c.steps, c.total);
  EXPECT_EQ(c.finished, 1);
  EXPECT_EQ(State, 0);
  for (int s : c.states) ASSERT_EQ(s, 0x9001) << "each slice runs under the job's state code";
}

// A job with a finishing code: the steps run under the first code, then the pump sends the
// second one and only that runs the finish.
TEST_F(MainWindowTest, AFinishingCodeRunsTheFinishOnItsOwnCommand) {
  platform::ScopedFakeClock clock;
  CountingJob c;
  c.total = 10;
  ProgressJob job = c.job(false);
  job.state = static_cast<int>(PumpState::kDateDelete1);
  job.finish_state = static_cast<int>(PumpState::kDateDelete2);
  int finish_state = 0;
  job.finish = [&] {
    ++c.finished;
    finish_state = state_code();
  };
  const uint32_t t0 = platform::now_ms();
  EXPECT_TRUE(run_progress(std::move(job)));
  EXPECT_EQ(c.steps, 10);
  EXPECT_EQ(c.finished, 1);
  EXPECT_EQ(finish_state, 0x7007);
  for (int s : c.states) ASSERT_EQ(s, 0x7006);
  EXPECT_EQ(State, 0);
  EXPECT_LT(platform::now_ms() - t0, kComputePeriodMs) << "the finish follows the last slice at once";
}

TEST_F(MainWindowTest, CancelEndsTheCancellableJobAndFinishesIt) {
  platform::ScopedFakeClock clock;
  CountingJob c;
  c.total = 1 << 30;
  ui::automation::on_dialog("WAITESC", [](ui::Window dlg) { ui::automation::click(dlg, 2); });
  EXPECT_FALSE(run_progress(c.job(true)));
  EXPECT_LT(c.steps, c.total);
  EXPECT_EQ(c.finished, 1);
  EXPECT_EQ(State, 0);
  EXPECT_EQ(hDlg_WaitESC, 0u);
}

// A file transfer of three steps.
class ThreeSteps : public files::FileSteps {
 public:
  std::string title() const override { return "Loading ...."; }
  bool start() override { return true; }
  bool step() override { return ++done_ < 3; }
  void finish() override {}
  double progress() const override { return done_ / 3.0; }
  bool ok() const override { return true; }

 private:
  int done_ = 0;
};

// Three shares over five time points: averages have something to compute.
void five_days_of_three_shares() {
  np = 4;
  fullns = ns = nns = 3;
  for (int s = 0; s < 3; ++s) {
    std::snprintf(d2->shareName[s], kNameSize, "S%d", s);
    for (int t = 0; t <= np; ++t) set_pr(s, t, 100.0f + s + t);
  }
}

TEST_F(MainWindowTest, ProgressWindowsShowTheirTitleAndPleaseWait) {
  platform::ScopedFakeClock clock;
  five_days_of_three_shares();
  struct Case {
    const char* what;
    std::function<void()> run;
    const char* caption;
    int bar_at_open;  // progress bar units, full width 1000
  };
  const Case cases[] = {
      {"a data file",
       [] {
         ThreeSteps steps;
         run_file_steps(steps);
       },
       "Loading ....", 0},
      {"the full averages", [] { run_averages(true); }, "Calculating Average", 10},
      {"the averages update", [] { run_averages(false); }, "Calculating Average", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string caption, text;
    int bar = -1;
    ui::automation::on_dialog("WAITING", [&](ui::Window dlg) {
      caption = ui::get_text(dlg);
      text = ui::automation::text(dlg, 101);
      if (auto* b = ui::widget_of(dlg)->findChild<QProgressBar*>()) bar = b->value();
    });
    c.run();
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(text, "Please Wait...");
    EXPECT_EQ(bar, c.bar_at_open);
  }
}

// The averages' bar: 10 units after the start, then 10 + t / np of the rest after time point t.
TEST_F(MainWindowTest, AveragesBarFollowsTheTimePoints) {
  five_days_of_three_shares();
  struct Case {
    bool full;
    std::vector<int> units;  // after the start, then after each step
  };
  const Case cases[] = {{true, {10, 10, 257, 505, 752, 1000}}, {false, {10, 1000}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full ? "full" : "update");
    bAvg = 0;
    ProgressJob job = averages_job(c.full);
    ASSERT_TRUE(job.start());
    std::vector<int> units{static_cast<int>(job.progress() * kProgressUnits + 0.5)};
    for (bool more = true; more;) {
      more = job.step();
      units.push_back(static_cast<int>(job.progress() * kProgressUnits + 0.5));
    }
    job.finish();
    EXPECT_EQ(units, c.units);
    EXPECT_EQ(bAvg, 1);
  }
}

// The averages and the discontinuity pass show the busy cursor while they run.
TEST_F(MainWindowTest, AveragesCommandsShowTheBusyCursor) {
  platform::ScopedFakeClock clock;
  five_days_of_three_shares();
  register_builtin_commands();
  using ui::Cursor;
  struct Case {
    int command;
    ui::BoxAnswer answer;  // to "Do you want to remove discontinuties now"
    std::vector<Cursor> cursors;
  };
  const Case cases[] = {
      {618, ui::BoxAnswer::No, {Cursor::Hourglass, Cursor::Arrow}},
      {618, ui::BoxAnswer::Yes, {Cursor::Hourglass, Cursor::Arrow, Cursor::Hourglass, Cursor::Arrow}},
      {620, ui::BoxAnswer::Ok, {Cursor::Hourglass, Cursor::Arrow}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ui::automation::reset();
    if (c.command == 618) ui::automation::queue_box_answer(c.answer);
    dispatch_command(main_, c.command, ui::Notify::Clicked);
    EXPECT_EQ(ui::automation::cursors(), c.cursors);
    EXPECT_EQ(ui::current_cursor(), Cursor::Arrow);
  }
}

TEST_F(MainWindowTest, CtrlLetterJumpsToThePageOfTheFirstMatchingShare) {
  const int n = 100;
  for (int i = 0; i < n; ++i) std::snprintf(d2->shareName[i], kNameSize, "%c%03d", i < 65 ? 'A' : 'C', i);
  ns = fullns = nns = n;
  static int calls;
  calls = 0;
  init_list_hook = [](ui::Window, int mode) {
    EXPECT_EQ(mode, 301);
    return ++calls;
  };
  ui::show_window(main_, true);
  ui::set_focus(hwndTextWin);
  ui::process_pending();
  ASSERT_EQ(ui::focus_window(), hwndTextWin);
  struct Case {
    const char* name;
    int c;
    std::uint32_t flags;
    int page;  // expected page afterwards
    int calls;
  };
  const Case cases[] = {
      {"Ctrl+C finds position 65", 3, ui::kCtrl, 3, 1},
      {"Ctrl+B finds nothing: the page stays", 2, ui::kCtrl, 3, 2},
      {"Ctrl+A", 1, ui::kCtrl, 1, 3},
      {"Enter without Ctrl opens nothing", 13, 0, 1, 3},
      {"a letter opens nothing", 'C', ui::kCtrl, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyBoardProc(c.c, c.flags);
    EXPECT_EQ(page, c.page);
    EXPECT_EQ(calls, c.calls);
  }
}

}  // namespace
