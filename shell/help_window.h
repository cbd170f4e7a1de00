// The program's own help: a window showing a short page about the program and its menus, or a
// page on how to use the help itself.
#pragma once

#include <string>

#include "platform/ui/window.h"

enum class HelpTopic { Contents, UsingHelp };

constexpr int kIdHelpText = 101;      // the page, a read-only text
constexpr int kIdHelpContents = 102;  // buttons of the help window
constexpr int kIdHelpUsing = 103;
constexpr int kIdHelpClose = 104;

// The text of a help page (lines end in "\r\n").
std::string help_text(HelpTopic topic);
// Shows the help window at a page, making it when it is not open. Returns the window.
ui::Window show_help(HelpTopic topic);
// The help window when open, else 0.
ui::Window help_window();
// Registers commands 701 ("&Index": the contents) and 703 ("Using &Help").
void register_help_commands();
