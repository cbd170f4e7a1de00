// The alarm commands and the alarms after a download.
#include "shell/alarm_commands.h"

#include <string>

#include "analysis/alarms.h"
#include "analysis/share_analysis.h"
#include "platform/ui/desktop_notify.h"
#include "shell/alarm_display.h"
#include "shell/alarm_setup.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/report.h"
#include "shell/resources/alarm_dialogs.h"
#include "shell/startup.h"
#include "state/download_state.h"
#include "state/startup_mode.h"
#include "store/share_store.h"

namespace {

bool notify_desktop(const std::string& text) {
  return ui::desktop_notify("Quotix", text, "");
}

// The plural is a plain "s" for every count but 1, so 0 would read "0 share alarms";
// alarm_notice_text skips zero counts before calling.
std::string count_text(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

}  // namespace

std::string alarm_notice_text(int share_alarms, int portfolio_alarms) {
  std::string text;
  if (share_alarms > 0) text = count_text(share_alarms, "share alarm");
  if (portfolio_alarms > 0)
    text += (text.empty() ? "" : ", ") + count_text(portfolio_alarms, "portfolio alarm");
  return text.empty() ? text : "Quotix: " + text;
}

// The log is copied to written only after a successful run, even when its text is empty, so a
// caller must look at the result before using it. The message for a failed run waits until the
// busy cursor is gone.
bool alarms_to_window(AlarmLog* written) {
  busy_mouse();
  const bool ran = RunAlarms();
  if (ran) {
    const AlarmLog log = log_alarmdisp();
    if (!log.text.empty()) WriteWin(log.text);
    if (written) *written = log;
  }
  arrow_mouse();
  if (!ran) alert(kTooFewTimePointsText);
  return ran;
}

void alarms_after_download(ui::Window main) {
  // This comes before the null check, so the flag is refreshed even when there are no alarm
  // settings.
  CheckTele400DL();
  if (Alarm == nullptr) return;
  const bool to_window = Alarm->alarmSettings[alarm_word::kToWindow] != 0;
  const bool to_dialog = Alarm->alarmSettings[alarm_word::kToDialog] != 0 && bDone4 == 0;
  if (bOffLine) {
    AlarmLog log;
    // The order of the tests matters: the alarms run only when an option is on, and outside the
    // daily mode the function ends here with the lines already written.
    if (!(to_window || to_dialog) || !alarms_to_window(&log) || !bDaily) return;
    const std::string notice = alarm_notice_text(log.shares, log.portfolio);
    // A replacement set in alarm_notifier takes precedence, and the result of sending is ignored.
    if (!notice.empty()) (alarm_notifier ? alarm_notifier : notify_desktop)(notice);
    return;
  }
  if (to_window) alarms_to_window();
  if (to_dialog) init_alarmdisp(main);
}

void install_alarms() {
  register_alarm_dialogs();
  register_command(505, [](ui::Window main) { init_alarms(main); });
  register_command(506, [](ui::Window main) { init_alarmdisp(main); });
}
