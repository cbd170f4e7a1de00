// Start-up and shut-down: the entry point, the start-up steps, the question at exit.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/window.h"

// The program: the start-up mode from the command line (automation options already removed),
// the main window, the message loop. after_start, when given, runs once the main window is
// ready, just before the message loop (the automation script). Returns the exit code.
int WINMAIN(const std::string& command_line, bool show, const std::function<void()>& after_start = {});
// The start-up steps after the main window exists. 1 when ready, 0 when the program must end.
int sh_init();
// Connects the lower modules' report hooks (store, data files, configuration) to the shell's
// boxes, text window and status line.
void connect_report_hooks();
// Stops timer 1 and frees the store.
void close_down();
// Asks to save unsaved changes; Yes runs the whole "&Save Data" sequence (and "SBDATA.DAT").
// False only when a save was asked for and a file of it was not written.
bool Check_Save();
// Closing the main window: Check_Save, then the window goes, unless the save failed in the
// interactive program, which then stays open so that the user can free space or "Save as".
// Unattended, a failed save is reported (autoread.log, standard error, the exit status) and the
// program ends with the previous files intact.
void close_main_window(ui::Window main);
// bTele400DL = 1 when more than half of the shares in slots 0..59 (30 of a full store) have no
// price at np: only the Teletext 400 group was loaded that day. Slots without a share are not
// counted, so a store of fewer than 60 shares is not taken for a partial day.
void CheckTele400DL();
// The common open and save dialogs for data files; nonzero when a file was chosen (its full path,
// at most 255 characters, is then in path).
int CMUFileOpen(const std::string& initial, std::string& path);
int CMUFileSave(const std::string& initial, std::string& path);
