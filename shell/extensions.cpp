// Connects the built modules to the main window: each adds its one install call here.
#include "shell/extensions.h"

#include "shell/alarm_commands.h"
#include "shell/analysis_commands.h"
#include "shell/bar_charts.h"
#include "shell/chart_window.h"
#include "shell/date_edit_dialogs.h"
#include "shell/download_dialog.h"
#include "shell/exchange_commands.h"
#include "shell/portfolio_dialogs.h"
#include "shell/print_commands.h"
#include "shell/results_dialogs.h"
#include "shell/sector_dialogs.h"
#include "shell/share_list.h"
#include "shell/share_lists_dialog.h"
#include "shell/teletext_controls.h"
#include "shell/toolbar.h"
#include "teletext/front_end.h"

void install_shell_extensions() {
  // The adapter library the program links (libttxgrab.so): without it every download finds no
  // hardware.
  bind_grabber(ttxgrab_exports());
  ttx_link_lost = &ttxgrab_link_lost;
  install_toolbar();
  install_download();
  install_share_list();
  install_share_lists();
  install_portfolio();
  install_history_edits();
  install_teletext_window();
  install_analysis();
  install_sector_dialogs();
  install_bar_charts();
  install_results();
  install_charts();
  install_alarms();
  install_exchange();
  install_printing();
}
