// The alarm commands and the alarms after a download.
#include "shell/alarm_commands.h"

#include "analysis/alarms.h"
#include "analysis/share_analysis.h"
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

bool alarms_to_window() {
  busy_mouse();
  const bool ran = RunAlarms();
  if (ran) {
    const AlarmLog log = log_alarmdisp();
    if (!log.text.empty()) WriteWin(log.text);
  }
  arrow_mouse();
  if (!ran) alert(kTooFewTimePointsText);
  return ran;
}

void alarms_after_download(ui::Window main) {
  CheckTele400DL();
  if (Alarm == nullptr) return;
  const bool to_window = Alarm->alarmSettings[alarm_word::kToWindow] != 0;
  const bool to_dialog = Alarm->alarmSettings[alarm_word::kToDialog] != 0 && bDone4 == 0;
  if (bOffLine) {
    if (to_window || to_dialog) alarms_to_window();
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
