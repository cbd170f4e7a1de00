// The close-down on SIGTERM and SIGINT.
#include "shell/stop_request.h"

#include <signal.h>

#include <cstdio>

#include "platform/ui/automation.h"
#include "platform/ui/stop_signals.h"
#include "platform/ui/window.h"
#include "shell/command_dispatch.h"
#include "shell/commands.h"
#include "shell/report.h"
#include "shell/shell_state.h"
#include "shell/unattended.h"
#include "teletext/download_loop.h"

namespace {

bool g_requested = false;
bool g_exit_sent = false;

const char* signal_name(int sig) {
  return sig == SIGTERM ? "SIGTERM" : sig == SIGINT ? "SIGINT" : "a signal";
}

}  // namespace

void watch_for_stop_requests() {
  ui::watch_stop_signals([](int sig) { request_stop(signal_name(sig)); });
}

bool stop_requested() {
  return g_requested;
}

void request_stop(const std::string& reason) {
  // While a close-down is under way a new request changes nothing; after an Exit that left the
  // program open (its save failed) it tries again.
  if (g_requested && !g_exit_sent) return;
  g_requested = true;
  g_exit_sent = false;
  const std::string line = "Closing down: " + reason + "\r\n";
  std::fprintf(stderr, "shrmgr: closing down: %s\n", reason.c_str());
  WriteWin(line);
  WriteStatus(line);
  // Boxes that modules show directly are answered as in the unattended modes too.
  if (!ui::automation::has_box_policy()) ui::automation::set_box_policy(unattended_box_answer);
  // The steps run from the timer, so that each closed dialog's loop has ended before the next.
  if (ui::is_window(hwndMain)) ui::set_timer(hwndMain, kStopTimer, kStopStepMs);
  stop_step();
}

void stop_step() {
  if (!g_requested || g_exit_sent || !ui::is_window(hwndMain)) return;
  // Inside a call of the adapter library nothing is closed: the next step comes after it.
  if (adapter_waiting) return;
  if (ui::modal_depth() > 0) {
    ui::close_innermost_modal();
    return;
  }
  g_exit_sent = true;
  ui::kill_timer(hwndMain, kStopTimer);
  send_command(hwndMain, cmd(Cmd::Exit));
}
