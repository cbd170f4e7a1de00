/*
 * Puts a timing layer in front of the shell's window procedure. The main window is created with
 * timed_proc, which hands each message on to MAINWNDPROC and measures the EnterIdle ones, keeping
 * the longest times in g_longest. Call reset_longest_idle before a run, since the maxima otherwise
 * carry over from the one before.
 */
#include "timed_main_window.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/shell_state.h"

namespace {

LongestIdle g_longest;

double thread_cpu_ms() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

ui::LParam timed_proc(ui::Window win, ui::Msg msg, ui::WParam wp, ui::LParam lp) {
  if (msg != ui::Msg::EnterIdle) return MAINWNDPROC(win, msg, wp, lp);
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  const double c0 = thread_cpu_ms();
  const ui::LParam r = MAINWNDPROC(win, msg, wp, lp);
  // The two maxima are kept separately and may come from different notifications.
  g_longest.cpu_ms = std::max(g_longest.cpu_ms, thread_cpu_ms() - c0);
  g_longest.wall_ms =
      std::max(g_longest.wall_ms, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  return r;
}

}  // namespace

ui::Window timed_main_window() {
  static const ui::Window w = [] {
    register_dialogs();
    hwndMain = ui::create_window(timed_proc, "Quotix", {0, 0, 820, 560}, 0, 0, ui::kHidden);
    return hwndMain;
  }();
  return w;
}

LongestIdle longest_idle() {
  return g_longest;
}

void reset_longest_idle() {
  g_longest = {};
}
