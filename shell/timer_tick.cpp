// The timer-1 tick: the pointer watch, the daily-load check and the teletext refresh.
#include "shell/timer_tick.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "shell/autodload.h"
#include "shell/report.h"
#include "shell/shell_state.h"
#include "shell/stop_request.h"
#include "files/time_file.h"
#include "shell/tips.h"
#include "shell/toolbar.h"
#include "state/startup_mode.h"
#include "store/dates.h"
#include "store/share_store.h"

namespace {

constexpr int kToolbarBandTop = 2;  // the band is 2 < y < 30
constexpr int kToolbarBandBottom = 30;
constexpr int kSharesPerPageButton = 240;

std::string full_name(int record) {
  if (rmb == nullptr || record < 0 || record >= kSlots) return std::string();
  return std::string(rmb[record].fullName, strnlen(rmb[record].fullName, sizeof rmb[record].fullName));
}

void read_pointer(ui::Window main, int& x, int& y) {
  if (tick_read_pointer) {
    tick_read_pointer(main, x, y);
  } else {
    ui::cursor_pos(main, x, y);
  }
}

// Step 2 of the tick: the status line names the shares behind a page button, a tip names the
// toolbar button under the pointer.
void pointer_watch(ui::Window main) {
  read_pointer(main, gxpos, gypos);
  const int x = gxpos, y = gypos;
  const int k = page_button_at(x, y, cw, ch);
  if (k >= 0) {
    const std::string text = page_button_status(k);
    if (!text.empty()) WriteStatus(text);
  }
  if (kToolbarBandTop < y && y < kToolbarBandBottom) {
    // A tip stays while the pointer rests; a move replaces it.
    if (x != oxpos || y != oypos) {
      remove_tip();
      const int n = toolbar_tip_at(x, cw);
      if (n == 0) return;
      const std::string t = tip_string(n);
      std::snprintf(tip, sizeof tip, "%s", t.c_str());
      hwndTip = ToolTip(tip, x, y);
      if (hwndTip) ui::invalidate(hwndTip);
      oxpos = x;
      oypos = y;
    }
  } else {
    remove_tip();
    oxpos = oypos = 0;
  }
}

// Step 5: the teletext window was just switched on or off, or is on.
void teletext_refresh(ui::Window main) {
  if (FirstTime == 0) {
    // Switching the view on or off changes the window's size once.
    ui::show_maximized(main, !ui::is_maximized(main));
    ui::invalidate(main);
  }
  ++FirstTime;
  if (bStopTele == 0) {
    if (tick_tele_refresh) tick_tele_refresh(main);
  } else {
    bStopTele = 0;
  }
  if (FirstTime > 30000) FirstTime = 1;
}

}  // namespace

bool StartTim() {
  return ui::is_window(hwndMain) && ui::set_timer(hwndMain, kTimer1, kTickPeriodMs);
}

void StopTim() {
  if (ui::is_window(hwndMain)) ui::kill_timer(hwndMain, kTimer1);
}

bool set_tim_period(unsigned period_ms) {
  return ui::is_window(hwndMain) && ui::set_timer(hwndMain, kTimer1, period_ms);
}

int toolbar_tip_at(int x, int cw) {
  const int j = toolbar_button_at(x, cw);
  if (j >= 0) return kToolbar[j].tip_string;
  if (cw < x && x < 23 * cw) return kChooserTipString;
  return 0;
}

int page_button_at(int x, int y, int cw, int ch) {
  if (!(cw < x && x < 11 * cw && 30 < y && y < 20 * ch + 30) || ch <= 0) return -1;
  const unsigned k = (static_cast<unsigned>(y - 30) / 2u) / static_cast<unsigned>(ch);
  return static_cast<int>(std::min(k, 9u));
}

std::string page_button_status(int k) {
  const int first = std::min(kSharesPerPageButton * k, static_cast<int>(ns));
  const int last = std::min(kSharesPerPageButton * k + kSharesPerPageButton, static_cast<int>(ns));
  // With no share behind the button (ns = 0) there is no last share to name.
  if (last < 1) return std::string();
  char text[128];
  std::snprintf(text, sizeof text, "Shares from '%s' to '%s'", full_name(first).c_str(),
                full_name(last - 1).c_str());
  return text;
}

bool daily_hour_open(int hour, bool t2000) {
  return t2000 ? (0 <= hour && hour <= 12) : (19 <= hour && hour <= 24);
}

void TimerTick(ui::Window main) {
  // 1.
  ++TimCnt;
  // 2. Once a second, and not in the second after a dialog was idle.
  if (bDial == 0 && TimCnt % 10 == 0) pointer_watch(main);
  // 3.
  bDial = 0;
  // 4. The daily automatic download.
  if (bDaily && bLoading == 0 && !stop_requested() && lastddate != Gettime()) {
    bLoading = 1;
    if (daily_hour_open(GetClock(), bT2000Daily != 0)) Autodload();
    bLoading = 0;
  }
  // 5.
  if (bTele || bStopTele) teletext_refresh(main);
}
