// Closing down on a request from outside (SIGTERM, SIGINT), in any mode, as File, Exit does.
//
// The request is taken on the user-interface thread (the signal handler only wakes the loop).
// From then on every question is answered from the unattended table, as nobody may be there to
// answer it. Open dialogs are closed innermost first, as their close box would: a download is
// cancelled (the store keeps what it had), a load or save of the data file runs to its end. Then
// the main window gets File, Exit, whose question to save answers Yes when the store has changed:
// an unsaved capture is saved whole, or nothing is written.
#pragma once

#include <string>

// Catches SIGTERM and SIGINT for the rest of the run (shrmgr's main calls it).
void watch_for_stop_requests();

// Takes a request to close down; the reason goes to the text window (and, unattended, the log).
// A second request while the first is under way is ignored; one after an Exit that left the
// program open (a failed save keeps the interactive program open) tries the Exit again.
void request_stop(const std::string& reason);

// True once a close-down was requested: no new download starts, questions get unattended answers.
bool stop_requested();

// One step of the close-down (the stop timer calls it): closes the innermost open dialog, or
// when none is open sends File, Exit to the main window.
void stop_step();

// The timer of the main window that paces the close-down, and its period.
constexpr int kStopTimer = 2;
constexpr unsigned kStopStepMs = 50;
