// The main window's progress dialogs driven by the idle pump, and the Ctrl+letter jump.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/sys/clock.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/shell_state.h"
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
