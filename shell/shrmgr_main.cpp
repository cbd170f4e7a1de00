// shrmgr: the share-price tracker's entry point.
#include <QApplication>
#include <string>
#include <vector>

#include "platform/ui/platform_init.h"
#include "platform/ui/window.h"
#include "shell/automation_script.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  ui::init_platform();
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string script = take_script_option(args);
  std::string command_line;
  for (size_t i = 0; i < args.size(); ++i) command_line += (i ? " " : "") + args[i];
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  int failures = 0;
  const int code = WINMAIN(command_line, true, [&script, &failures] {
    if (script.empty()) return;
    failures = run_automation_script(script);
    ui::post_quit(0);
  });
  return failures ? 3 : code;
}
