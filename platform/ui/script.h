// Automation scripts: a text file of answers and actions that the real program runs unattended.
//
// The program names its main window and calls start_from_environment() once the window exists; a
// script named by "--script PATH" (or "--script=PATH") on the command line or by the environment
// variable QUOTIX_SCRIPT is read, checked line by line (a bad line is refused with its number) and
// then run from the message loop. The lines are listed in docs/automation.md.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/window.h"

namespace ui::script {

// The script path from the command line, else from QUOTIX_SCRIPT; "" when neither names one.
std::string path_from(int argc, char** argv);

// Parses a script (replacing any loaded before). On a bad line: false, and error holds
// "NAME:LINE: what is wrong".
bool load_text(const std::string& text, const std::string& name, std::string& error);
bool load_file(const std::string& path, std::string& error);

// Runs the loaded script against the main window once the message loop delivers queued messages.
void start(Window main);

// The usual start-up: a named script is loaded and started. False (the error on stderr) when a
// script was named but could not be read or was refused; true otherwise (also with no script).
bool start_from_environment(int argc, char** argv, Window main);

// Program-defined lines: "WORD REST" runs handler(ctx, REST, why), ctx being the main window (or the
// dialog inside a dialog block). A false answer counts as a failure, reported with why. Register
// before loading; a word of the runner's own cannot be replaced.
using LineHandler = std::function<bool(Window ctx, const std::string& rest, std::string& why)>;
bool add_line(const std::string& word, LineHandler handler);

// How "quit" ends the program (default: post_quit(code)).
void set_quit_handler(std::function<void(int code)> handler);

int failures();   // expectations that did not hold and actions that could not be done
bool running();   // started and not yet through its last line
bool finished();  // through its last line

}  // namespace ui::script
