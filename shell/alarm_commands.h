// The alarm commands (505 set-up, 506 check) and the alarms' step of the download follow-up.
#pragma once

#include <string>

#include "platform/ui/window.h"

struct AlarmLog;

// Runs the alarms and writes their lines to the text window (and so, unattended, to
// "autoread.log"); what was written goes to log when given. False after the message when there
// is only one time point.
bool alarms_to_window(AlarmLog* log = nullptr);
// After a price download, before the market indicators: bTele400DL refreshed for the new day;
// then the lines to the text window when "Run Alarms to Window" is on, and the alarm dialog when
// "Run Alarms to Dialog" is on and the download did not check the new prices itself (bDone4).
// With nobody to close the dialog (the auto-load modes) its lines go to the text window instead,
// written once even when both options are on; in the daily mode a desktop notification then
// tells how many alarms were found, when there were any.
void alarms_after_download(ui::Window main);

// The notification's text: "Quotix: 3 share alarms, 1 portfolio alarm", a count of 0 left out;
// empty when both are 0.
std::string alarm_notice_text(int share_alarms, int portfolio_alarms);
// Sends the notification (the desktop's notification service; tests replace it).
inline bool (*alarm_notifier)(const std::string& text) = nullptr;

// Registers the dialogs and the commands.
void install_alarms();
