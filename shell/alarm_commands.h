// The alarm commands (505 set-up, 506 check) and the alarms' step of the download follow-up.
#pragma once

#include "platform/ui/window.h"

// Runs the alarms and writes their lines to the text window (and so, unattended, to
// "autoread.log"). False after the message when there is only one time point.
bool alarms_to_window();
// After a price download, before the market indicators: bTele400DL refreshed for the new day;
// then the lines to the text window when "Run Alarms to Window" is on, and the alarm dialog when
// "Run Alarms to Dialog" is on and the download did not check the new prices itself (bDone4).
// With nobody to close the dialog (the auto-load modes) its lines go to the text window instead,
// written once even when both options are on.
void alarms_after_download(ui::Window main);

// Registers the dialogs and the commands.
void install_alarms();
