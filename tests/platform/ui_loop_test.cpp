// Message loop tests: send and post, timers under the fake clock, idle-driven modal jobs, nesting.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/sys/clock.h"
#include "platform/ui/automation.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/stop_signals.h"
#include "platform/ui/window.h"

namespace {

using ui::Msg;
using ui::Window;

constexpr int kStep = 4096;  // the command the idle pump sends

ui::DialogTemplate progress_template(const std::string& name) {
  ui::DialogTemplate t;
  t.name = name;
  t.caption = "Working";
  t.width = 120;
  t.height = 40;
  t.controls = {{ui::ControlKind::StaticText, 101, "0", {8, 8, 100, 10}}};
  return t;
}

// The owner of the progress dialogs: on every idle notification it sends the step command to the
// dialog that went idle, as the program's main window does.
struct Pump {
  Window main = 0;
  int idles = 0;
  int ticks = 0;
  std::vector<Window> idle_sources;
  Pump() {
    main = ui::create_window(
        [this](Window, Msg m, ui::WParam wp, ui::LParam lp) -> ui::LParam {
          if (m == Msg::EnterIdle && wp == static_cast<ui::WParam>(ui::IdleSource::Dialog)) {
            ++idles;
            idle_sources.push_back(static_cast<Window>(lp));
            ui::send_message(static_cast<Window>(lp), Msg::Command, ui::make_wparam(kStep, 0), 0);
          }
          if (m == Msg::Timer) ++ticks;
          return 0;
        },
        "Main", {0, 0, 300, 200});
  }
  ~Pump() { ui::destroy_window(main); }
};

TEST(UiLoop, SendIsSynchronousAndPostIsQueued) {
  std::vector<int> seen;
  const Window w = ui::create_window(
      [&](Window, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
        if (m == ui::user_message(1)) seen.push_back(static_cast<int>(wp));
        return static_cast<ui::LParam>(wp) * 2;
      },
      "W", {0, 0, 50, 50});
  ASSERT_NE(w, 0u);
  EXPECT_TRUE(ui::post_message(w, ui::user_message(1), 1));
  EXPECT_TRUE(ui::post_message(w, ui::user_message(1), 2));
  EXPECT_EQ(ui::send_message(w, ui::user_message(1), 21), 42);
  EXPECT_EQ(seen, std::vector<int>({21}));  // the posted ones wait for the loop
  ui::process_pending();
  EXPECT_EQ(seen, std::vector<int>({21, 1, 2}));
  ui::destroy_window(w);
  EXPECT_FALSE(ui::post_message(w, ui::user_message(1), 3));
  EXPECT_EQ(ui::send_message(w, ui::user_message(1), 4), 0);
}

TEST(UiLoop, DestroyTellsChildrenFirstAndRefusesStaleHandles) {
  std::vector<std::string> order;
  auto proc = [&](const std::string& name) {
    return [&order, name](Window, Msg m, ui::WParam, ui::LParam) -> ui::LParam {
      if (m == Msg::Destroy) order.push_back(name);
      return 0;
    };
  };
  const Window top = ui::create_window(proc("top"), "Top", {0, 0, 200, 200});
  const Window child = ui::create_window(proc("child"), "", {10, 10, 50, 50}, top, 7);
  const Window grandchild = ui::create_window(proc("grandchild"), "", {1, 1, 5, 5}, child);
  ASSERT_TRUE(ui::is_window(grandchild));
  EXPECT_EQ(ui::parent_of(child), top);
  EXPECT_EQ(ui::control_id(child), 7);
  EXPECT_TRUE(ui::destroy_window(top));
  EXPECT_EQ(order, std::vector<std::string>({"grandchild", "child", "top"}));
  for (Window w : {top, child, grandchild}) EXPECT_FALSE(ui::is_window(w));
  EXPECT_FALSE(ui::set_text(child, "x"));
  EXPECT_FALSE(ui::set_timer(child, 1, 10));
}

// A 100-step job in a modal dialog whose owner's timer runs at 15 ms: each tick makes the queue run
// dry once more, the owner hears of it and sends one step. Under the fake clock no time really passes.
TEST(UiLoop, IdleNotificationsDriveAModalJobPacedByTheTimer) {
  platform::ScopedFakeClock clock;
  Pump pump;
  ASSERT_TRUE(ui::set_timer(pump.main, 1, 15));
  int steps = 0;
  const uint32_t start = platform::now_ms();
  const ui::LParam result = ui::dialog_box(progress_template("WAITING"), pump.main,
                                           [&](Window dlg, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
                                             if (m == Msg::InitDialog) return 1;
                                             if (m == Msg::Command && ui::command_id(wp) == kStep) {
                                               ++steps;
                                               ui::set_item_text(dlg, 101, std::to_string(steps));
                                               if (steps == 100) ui::end_dialog(dlg, 77);
                                               return 1;
                                             }
                                             return 0;
                                           });
  EXPECT_EQ(result, 77);
  EXPECT_EQ(steps, 100);
  EXPECT_EQ(pump.idles, 100);
  // One step right after opening, then one per tick: 99 ticks of 15 ms.
  EXPECT_EQ(platform::now_ms() - start, 99u * 15u);
  EXPECT_EQ(pump.ticks, 99);
  ui::kill_timer(pump.main, 1);
}

// At step 50 the outer job opens a second progress dialog; it runs its own 10 steps while the outer
// dialog's own timer keeps ticking, then the outer job goes on to its end.
TEST(UiLoop, NestedModalDialogsEachGetTheirIdleAndTimersKeepFiring) {
  platform::ScopedFakeClock clock;
  Pump pump;
  ASSERT_TRUE(ui::set_timer(pump.main, 1, 15));
  int outer_steps = 0, inner_steps = 0, outer_ticks = 0, outer_ticks_during_inner = 0;
  bool inner_running = false;
  Window outer_dlg = 0, inner_dlg = 0;
  ui::LParam inner_result = -5;

  auto inner_proc = [&](Window dlg, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
    if (m == Msg::InitDialog) {
      inner_dlg = dlg;
      return 1;
    }
    if (m == Msg::Command && ui::command_id(wp) == kStep) {
      if (++inner_steps == 10) ui::end_dialog(dlg, 3);
      return 1;
    }
    return 0;
  };
  auto outer_proc = [&](Window dlg, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
    if (m == Msg::InitDialog) {
      outer_dlg = dlg;
      ui::set_timer(dlg, 2, 15);
      return 1;
    }
    if (m == Msg::Timer) {
      ++outer_ticks;
      if (inner_running) ++outer_ticks_during_inner;
      return 1;
    }
    if (m == Msg::Command && ui::command_id(wp) == kStep) {
      if (++outer_steps == 50) {
        inner_running = true;
        inner_result = ui::dialog_box(progress_template("INNER"), pump.main, inner_proc);
        inner_running = false;
      }
      if (outer_steps == 100) ui::end_dialog(dlg, 1);
      return 1;
    }
    return 0;
  };
  EXPECT_EQ(ui::dialog_box(progress_template("OUTER"), pump.main, outer_proc), 1);
  EXPECT_EQ(inner_result, 3);
  EXPECT_EQ(inner_steps, 10);
  EXPECT_EQ(outer_steps, 100);
  EXPECT_GE(outer_ticks_during_inner, 9);
  EXPECT_GT(outer_ticks, outer_ticks_during_inner);
  // The idle notifications named the dialog that was idle: 10 from the inner, the rest the outer.
  int from_inner = 0, from_outer = 0;
  for (Window w : pump.idle_sources) {
    if (w == inner_dlg) ++from_inner;
    if (w == outer_dlg) ++from_outer;
  }
  EXPECT_EQ(from_inner, 10);
  EXPECT_EQ(from_outer, 100);
  EXPECT_FALSE(ui::is_window(outer_dlg));
  EXPECT_FALSE(ui::is_window(inner_dlg));
  ui::kill_timer(pump.main, 1);
}

TEST(UiLoop, TimersKeepTheirPeriodsAndStopWhenKilled) {
  platform::ScopedFakeClock clock;
  std::vector<std::pair<int, uint32_t>> ticks;  // (timer id, ms since start)
  const uint32_t start = platform::now_ms();
  Window dlg_seen = 0;
  const ui::LParam r = ui::dialog_box(
      progress_template("TIMERS"), 0, [&](Window dlg, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
        if (m == Msg::InitDialog) {
          dlg_seen = dlg;
          ui::set_timer(dlg, 1, 5);
          ui::set_timer(dlg, 2, 20);
          return 1;
        }
        if (m == Msg::Timer) {
          ticks.emplace_back(static_cast<int>(wp), platform::now_ms() - start);
          if (wp == 1 && ticks.size() >= 4) ui::kill_timer(dlg, 1);
          if (wp == 2 && platform::now_ms() - start >= 60) ui::end_dialog(dlg, 9);
          return 1;
        }
        return 0;
      });
  EXPECT_EQ(r, 9);
  const std::vector<std::pair<int, uint32_t>> want = {{1, 5},  {1, 10}, {1, 15}, {1, 20},
                                                      {2, 20}, {2, 40}, {2, 60}};
  EXPECT_EQ(ticks, want);
}

TEST(UiLoop, RunForPassesFakeTimeTimerByTimerAndStopsOnQuit) {
  platform::ScopedFakeClock clock;
  std::vector<uint32_t> at;
  const uint32_t start = platform::now_ms();
  const Window w = ui::create_window(
      [&](Window, Msg m, ui::WParam, ui::LParam) -> ui::LParam {
        if (m == Msg::Timer) at.push_back(platform::now_ms() - start);
        if (m == Msg::Timer && at.size() == 5) ui::post_quit(0);
        return 0;
      },
      "Ticker", {0, 0, 10, 10});
  ui::run_for(250);  // no timer yet: the time still passes
  EXPECT_EQ(platform::now_ms() - start, 250u);
  ui::set_timer(w, 1, 100);
  ui::run_for(350);
  EXPECT_EQ(at, std::vector<uint32_t>({350, 450, 550}));
  EXPECT_EQ(platform::now_ms() - start, 600u);
  ui::run_for(1000);  // the fifth tick asks to quit
  EXPECT_EQ(at.size(), 5u);
  EXPECT_EQ(platform::now_ms() - start, 750u);
  EXPECT_EQ(ui::run_message_loop(), 0);  // the quit request is still there for the main loop
  ui::destroy_window(w);
}

TEST(UiLoop, UnhandledCloseEndsADialogWithCancel) {
  const ui::LParam r = ui::dialog_box(progress_template("CLOSE"), 0,
                                      [](Window dlg, Msg m, ui::WParam, ui::LParam) -> ui::LParam {
                                        if (m == Msg::InitDialog) {
                                          ui::post_message(dlg, Msg::Close);
                                          return 1;
                                        }
                                        return 0;
                                      });
  EXPECT_EQ(r, 2);
}

// Enter presses the default button; Escape is the close request, which becomes the Cancel command.
TEST(UiLoop, EnterAndEscapeInADialogBecomeItsButtonsCommands) {
  ui::DialogTemplate t("KEYS", "Keys", 100, 40,
                       {{ui::ControlKind::Edit, 101, "", {4, 4, 60, 12}},
                        {ui::ControlKind::DefaultButton, 1, "OK", {4, 20, 40, 14}},
                        {ui::ControlKind::PushButton, 2, "Cancel", {50, 20, 40, 14}}});
  std::vector<int> commands;
  ui::automation::reset();
  ui::automation::on_dialog("KEYS", [](Window dlg) {
    ui::set_focus(ui::item(dlg, 101));
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(ui::frame_of(dlg), &press);
    }
  });
  const ui::LParam r = ui::dialog_box(t, 0, [&](Window dlg, Msg m, ui::WParam wp, ui::LParam) -> ui::LParam {
    if (m == Msg::Command && ui::command_code(wp) == ui::Notify::Clicked) {
      commands.push_back(ui::command_id(wp));
      if (ui::command_id(wp) == 2) ui::end_dialog(dlg, 2);
      return 1;
    }
    return m == Msg::InitDialog;
  });
  EXPECT_EQ(r, 2);
  EXPECT_EQ(commands, std::vector<int>({1, 2}));
}

// A key the focused control ignores travels up to its parents; the character hook must still see
// each press once (a Ctrl+letter jump run twice skips a share).
TEST(UiLoop, CharHookSeesAKeyOnceWhileItTravelsUpToTheParents) {
  ui::DialogTemplate t("HOOK", "Hook", 100, 40,
                       {{ui::ControlKind::Edit, 101, "", {4, 4, 60, 12}},
                        {ui::ControlKind::DefaultButton, 1, "OK", {4, 20, 40, 14}}});
  std::vector<int> hooked;
  ui::set_char_hook([&](int ch, std::uint32_t) {
    hooked.push_back(ch);
    return false;
  });
  ui::automation::reset();
  ui::automation::on_dialog("HOOK", [](Window dlg) {
    QWidget* edit = ui::widget_of(ui::item(dlg, 101));
    ASSERT_NE(edit, nullptr);
    // Ctrl+B twice, then a plain key the edit takes: three presses, three calls.
    for (auto [key, mods] :
         {std::pair{Qt::Key_B, Qt::ControlModifier}, std::pair{Qt::Key_B, Qt::ControlModifier},
          std::pair{Qt::Key_X, Qt::NoModifier}}) {
      QKeyEvent press(QEvent::KeyPress, key, mods, mods == Qt::NoModifier ? "x" : "\x02");
      QApplication::sendEvent(edit, &press);
      QKeyEvent release(QEvent::KeyRelease, key, mods);
      QApplication::sendEvent(edit, &release);
    }
    ui::end_dialog(dlg, 1);
  });
  ui::dialog_box(t, 0,
                 [](Window, Msg m, ui::WParam, ui::LParam) -> ui::LParam { return m == Msg::InitDialog; });
  ui::set_char_hook(nullptr);
  EXPECT_EQ(hooked, std::vector<int>({2, 2, 'x'}));
}

TEST(UiLoop, DialogEndedDuringInitNeverRunsAndUnknownTemplateFails) {
  int timer_msgs = 0;
  const ui::LParam r = ui::dialog_box(
      progress_template("SHORT"), 0,
      [&](Window dlg, Msg m, ui::WParam, ui::LParam p) -> ui::LParam {
        if (m == Msg::InitDialog) ui::end_dialog(dlg, p + 1);
        if (m == Msg::Timer) ++timer_msgs;
        return 1;
      },
      41);
  EXPECT_EQ(r, 42);
  EXPECT_EQ(ui::dialog_box("NO SUCH DIALOG", 0,
                           [](Window, Msg, ui::WParam, ui::LParam) -> ui::LParam { return 0; }),
            -1);
}

// A signal only wakes the loop: its callback runs from the innermost running loop, where closing the
// modal loops goes innermost first (a box takes its Escape answer, a dialog gets its close request).
TEST(UiLoop, StopSignalsReachTheLoopThatClosesItsModalsInnermostFirst) {
  ui::automation::reset();
  ui::automation::set_headless_answers(false);  // a real box, in its own loop
  std::vector<std::string> seen;
  ASSERT_TRUE(ui::watch_stop_signals([&seen](int sig) {
    seen.push_back((sig == SIGTERM ? "TERM at depth " : "INT at depth ") + std::to_string(ui::modal_depth()));
    EXPECT_TRUE(ui::close_innermost_modal());
  }));
  const ui::Msg ask = ui::user_message(7);
  const ui::LParam r = ui::dialog_box(
      progress_template("STOP"), 0, [&](Window dlg, Msg m, ui::WParam, ui::LParam) -> ui::LParam {
        if (m == Msg::InitDialog) {
          ui::post_message(dlg, ask);
          return 1;
        }
        if (m == ask) {
          raise(SIGTERM);
          const ui::BoxAnswer a =
              ui::message_box(dlg, "Go on?", "Quotix", {ui::BoxIcon::Question, ui::BoxButtons::YesNo});
          seen.push_back(a == ui::BoxAnswer::No ? "box: No" : "box: other");
          raise(SIGINT);
          return 1;
        }
        if (m == Msg::Close) {
          seen.push_back("dialog closed");
          ui::end_dialog(dlg, 7);
          return 1;
        }
        return 0;
      });
  ui::unwatch_stop_signals();
  ui::automation::reset();
  EXPECT_EQ(r, 7);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"TERM at depth 2", "box: No", "INT at depth 1", "dialog closed"}));
  EXPECT_EQ(ui::modal_depth(), 0);
  EXPECT_FALSE(ui::close_innermost_modal());
}

}  // namespace
