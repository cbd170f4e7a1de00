// The main window's command dispatch: buttons, menu commands, the chooser and the idle pump.
#pragma once

#include "platform/ui/window.h"

// A click on the child button hwndButton[k]. False when the click's handling is complete (the
// Teletext Window button); true when the command number is then dispatched as well.
bool button_clicked(ui::Window main, int k);
// One command number from the menu, a pop-up menu or a control.
void dispatch_command(ui::Window main, int id, ui::Notify code);
// Greys every menu item whose command has no operation yet, enables the others.
void update_menu_states(ui::Window main);
// Registers the operations of the commands the shell itself owns.
void register_builtin_commands();
// One idle notification of a modal dialog: sends it (or the download dialog) the slice command
// that State asks for.
void idle_pump(ui::Window idle_dialog);
// The command number the pump sends for a State value, and whether it goes to hDlg_Top
// (0: nothing to send).
int pump_command(int state, bool* to_download_dialog);
// Sends a command to the main window as its own menu would, completing before it returns.
void send_command(ui::Window main, int id);
// Whether the last "&Save Data" (101) wrote every file of its save.
bool last_save_data_ok();
