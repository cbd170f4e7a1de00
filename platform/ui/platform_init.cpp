// Chooses the Qt platform before the QApplication exists: offscreen when there is no display.
#include "platform/ui/platform_init.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QGuiApplication>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ui {

namespace {
bool empty_env(const char* name) {
  const char* v = std::getenv(name);
  return !v || !*v;
}
}  // namespace

bool init_platform() {
  if (empty_env("DISPLAY") && empty_env("WAYLAND_DISPLAY") && empty_env("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (empty_env("XDG_RUNTIME_DIR")) {
    // Qt wants a private runtime folder; cron gives none.
    const std::string dir = "/tmp/quotix-runtime-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    chmod(dir.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  const char* p = std::getenv("QT_QPA_PLATFORM");
  return p && std::strncmp(p, "offscreen", 9) == 0;
}

bool is_offscreen() {
  if (qGuiApp) return QGuiApplication::platformName() == "offscreen";
  const char* p = std::getenv("QT_QPA_PLATFORM");
  return p && std::strncmp(p, "offscreen", 9) == 0;
}

void keep_c_numeric_locale() {
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace ui
