// Connects printing to the main window's commands.
#include "shell/print_commands.h"

#include "shell/commands.h"
#include "shell/extensions.h"
#include "shell/print_job.h"
#include "shell/print_text.h"
#include "shell/printer.h"

void install_printing() {
  register_print_dialog();
  // PRINTFILE takes the text window's selection when there is one, otherwise its whole text, and
  // returns without a job when both are empty.
  register_command(cmd(Cmd::Print), [](ui::Window main) { PRINTFILE(main); });
  register_command(cmd(Cmd::PrinterSetup), [](ui::Window main) { GETINITIALIZATIONDATA(main); });
}
