// shrmgr: the share-price tracker's entry point.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/platform_init.h"
#include "platform/ui/script.h"
#include "platform/ui/window.h"
#include "shell/automation_script.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "shell/stop_request.h"

// Runs the program and turns its outcome into an exit status: 2 when the script does not load, 1
// when the script recorded failures, otherwise WINMAIN's code. The callback runs late because the
// script needs hwndMain.
int main(int argc, char** argv) {
  ui::init_platform();
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string script = take_script_option(args);
  std::string command_line;
  for (size_t i = 0; i < args.size(); ++i) command_line += (i ? " " : "") + args[i];
  // Qt is given a count of 1, so it sees only the program name and does not interpret the other
  // arguments.
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  ui::keep_c_numeric_locale();
  watch_for_stop_requests();
  register_script_lines();
  bool script_ok = true;
  const int code = WINMAIN(command_line, true, [&script, &script_ok] {
    if (script.empty()) return;
    std::string error;
    script_ok = ui::script::load_file(script, error);
    if (!script_ok) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ui::post_quit(2);
      return;
    }
    ui::script::start(hwndMain);
  });
  if (!script_ok) return 2;
  return ui::script::failures() ? 1 : code;
}
