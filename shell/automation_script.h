// The program's own lines for automation scripts (platform/ui/script.h runs the scripts).
//
// shrmgr --script FILE runs FILE once the main window is ready. Besides the runner's lines
// (docs/automation.md) a script may use, outside dialog blocks:
//   choose TEXT             choose the chooser entry that begins with TEXT, as the user does
//   button N                click hwndButton[N] (0-9 page buttons, 14-24 the teletext
//                           controls, 25-37 the toolbar)
//   close-main              the main window's close request (as its title bar's close box)
//   append-text TEXT        append TEXT to the text window, as a report does
//   expect-file NAME        the file NAME exists (relative to the working folder)
//   expect-no-file NAME     it does not
//   expect-text TEXT        the text window holds TEXT
//   expect-no-text TEXT     it does not
//   expect-status TEXT      the status line holds TEXT
//   expect-label K TEXT     page label K (0-9) reads exactly TEXT
//   expect-shown TEXT       a message box shown so far held TEXT
//   expect-not-shown TEXT   none did
//   expect-grey ID          the menu item ID is greyed
//   expect-enabled ID       it is enabled
//   expect-mark ID 0|1      the menu item ID carries no check mark / a check mark
//   expect-button N TEXT    hwndButton[N] reads exactly TEXT
//   expect-button-enabled N 0|1  hwndButton[N] is disabled / enabled
// and the teletext window's lines (shell/teletext_script.h).
// and anywhere (in a dialog block of that dialog):
//   expect-caption TEXT     the main window's (or the dialog's) caption is exactly TEXT
#pragma once

#include <string>
#include <vector>

// Takes "--script FILE" or "--script=FILE" out of the arguments (the start-up keyword is what
// remains); returns FILE, or "" when there is none.
std::string take_script_option(std::vector<std::string>& args);
// Registers the lines above with the script runner. Call before a script is loaded.
void register_script_lines();
