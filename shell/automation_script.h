// Drives the running program from a script file: answers boxes, sends commands, checks texts.
//
// shrmgr --script FILE runs FILE once the main window is ready. One command a line; blank lines
// and lines beginning "#" are skipped; "\n" in an argument stands for a line feed.
//   answer yes|no|ok|cancel   queue the answer of the next message box
//   file PATH                 queue the answer of the next file dialog ("" cancels: file -)
//   popup ID                  queue the choice of the next pop-up menu (0 cancels)
//   menu ID                   choose a menu command (fails when the item is greyed)
//   send ID                   send a command number to the main window
//   choose TEXT               choose the chooser entry that begins with TEXT, as the user does
//   click N                   click hwndButton[N]
//   key CTRL-LETTER           type Ctrl+letter in the text window ("key B")
//   expect-text TEXT          the text window holds TEXT
//   expect-no-text TEXT       it does not
//   expect-status TEXT        the status line holds TEXT
//   expect-box TEXT           a message box shown so far held TEXT
//   expect-no-box TEXT        none did
//   expect-label K TEXT       page label K reads TEXT
//   expect-grey ID            the menu item is greyed
//   expect-enabled ID
//   dialog NAME [expect ID WORD] click ID   when dialog NAME next opens: check that control ID
//                             holds WORD, then click button ID
//   capture PATH              save the main window as PNG
//   close                     the main window's close request (as the title bar's close box)
//   quit                      end the script here
// A failed check is reported on stderr and makes the program's exit code 3; the script goes on.
#pragma once

#include <string>
#include <vector>

// Takes "--script FILE" out of the arguments; returns FILE, or "" when there is none.
std::string take_script_option(std::vector<std::string>& args);
// Runs the script. Returns the number of failed checks (a missing file counts as one).
int run_automation_script(const std::string& path);
