// Writes to the text window, the status line and, unattended, the log.
#include "shell/report.h"

#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/log_file.h"
#include "shell/shell_state.h"
#include "state/startup_mode.h"

namespace {
bool g_full_warned = false;
}

void reset_report_state() {
  g_full_warned = false;
}

int WriteWin(const char* text) {
  if (text == nullptr) return 0;
  if (bOffLine) LogWrite(text);
  if (!ui::is_window(hwndTextWin)) return 0;
  const size_t len = std::char_traits<char>::length(text);
  if (ui::get_text(hwndTextWin).size() + len > text_window_capacity) {
    if (!g_full_warned) {
      g_full_warned = true;
      alert("Text Window is full\nSelect Text and Press Delete");
    }
    return 0;
  }
  ui::edit_append(hwndTextWin, text);
  return 1;
}

std::string status_text(const std::string& text) {
  std::string s = text.substr(0, kStatusChars);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 14) c = ' ';
  return s;
}

void WriteStatus(const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  if (ui::is_window(hwndStatus)) ui::set_text(hwndStatus, status_text(text));
  TimCnt = 0;
}
