// The download's follow-up: one step per module, in the order the user expects to read them.
#include "shell/download_follow_up.h"

#include "shell/alarm_commands.h"
#include "shell/analysis_commands.h"
#include "shell/sector_dialogs.h"
#include "state/download_state.h"

void follow_up_buy_sell(ui::Window) {
  Fastbuysell();
}

// Before the indicators, which raise the recorded maxima to the new day's prices and read
// bTele400DL.
void follow_up_alarms(ui::Window main) {
  alarms_after_download(main);
}

void follow_up_indicators(ui::Window) {
  const auto kind = static_cast<LoadKind>(MinState);
  if (kind == LoadKind::k2000 || kind == LoadKind::k2000And400) run_indicators();
}

void follow_up_teletext400_group(ui::Window) {
  // Every load that reads the Teletext 400 pages, the daily Teletext 2000 + 400 load included.
  const auto kind = static_cast<LoadKind>(MinState);
  if (kind == LoadKind::k400 || kind == LoadKind::k2000And400) refresh_teletext400_group();
}

void download_follow_up(ui::Window main) {
  follow_up_buy_sell(main);
  follow_up_alarms(main);
  follow_up_indicators(main);
  follow_up_teletext400_group(main);
}
