// The whole store exported to and imported from its CSV and ASCII forms.
#include "shell/exchange_commands.h"

#include <string>

#include "files/exchange.h"
#include "platform/sys/file_util.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/extensions.h"
#include "shell/main_window.h"
#include "shell/progress.h"
#include "shell/shell_state.h"
#include "store/share_store.h"

namespace {

// An import replaces the store: changes not yet saved would be gone without a word. A missing
// file changes nothing (the import says so), so it is not asked about.
bool may_replace_store(const std::string& file) {
  return !data_changed || !platform::file_exists(file) ||
         q_alert("Importing a file discards the changes not yet saved.\nContinue?") == 1;
}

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
    if (may_replace_store(files::kAsciiFile) && files::pin() != -1) after_import();
  });
  register_command(cmd(Cmd::ReadCsvFull), [](ui::Window) {
    if (may_replace_store(files::kCsvFile) && files::pcin() != -1) after_import();
  });
  register_command(cmd(Cmd::SaveAscii), [](ui::Window) { files::AsciiOut(); });
  register_command(cmd(Cmd::SaveCsv), [](ui::Window) { files::CsvOut(); });
}
