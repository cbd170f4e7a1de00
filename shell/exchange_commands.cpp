// The whole store exported to and imported from its CSV and ASCII forms.
#include "shell/exchange_commands.h"

#include "files/exchange.h"
#include "shell/commands.h"
#include "shell/extensions.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/shell_state.h"
#include "store/share_store.h"

namespace {

// After an import, whether or not it read to its end: what was read is the store now.
void after_import() {
  data_changed = 1;
  bAvg = bBuySell = 0;
  shell_pavg();
  ttop = np;
  if (shell_hooks.buysell) shell_hooks.buysell();
  fill_chooser();
  do_names();
}

}  // namespace

void install_exchange() {
  register_command(cmd(Cmd::ReadAscii), [](ui::Window) {
    if (files::pin() != -1) after_import();
  });
  register_command(cmd(Cmd::ReadCsvFull), [](ui::Window) {
    if (files::pcin() != -1) after_import();
  });
  register_command(cmd(Cmd::SaveAscii), [](ui::Window) { files::AsciiOut(); });
  register_command(cmd(Cmd::SaveCsv), [](ui::Window) { files::CsvOut(); });
}
