// Writes to the text window, the status line and, unattended, the log.
#include "shell/report.h"

#include <cerrno>
#include <cstdio>

#include "platform/sys/file_util.h"
#include "platform/ui/dialog.h"
#include "shell/dialog_helpers.h"
#include "shell/log_file.h"
#include "shell/shell_state.h"
#include "state/startup_mode.h"

namespace {
// Carries the program's messages to the text window, the status line and, when unattended, the
// log. WriteWin logs a text before it looks at the window, so a missing or full window costs no
// log line. The two flags limit the warnings to one each until reset_report_state.
bool g_full_warned = false;
bool g_log_failed = false;

// The log of an unattended run; standard error stands in when the log cannot be written.
void log_line(const char* text) {
  if (LogWrite(text)) return;
  if (!g_log_failed) {
    // Read before any other call can overwrite it.
    const int e = errno;
    g_log_failed = true;
    std::fprintf(stderr, "autoread.log cannot be written (%s): the log follows here\n",
                 platform::describe_error(e).c_str());
  }
  std::fputs(text, stderr);
}
}  // namespace

void reset_report_state() {
  g_full_warned = false;
  g_log_failed = false;
}

bool log_unwritable() {
  return g_log_failed;
}

int WriteWin(const char* text) {
  if (text == nullptr) return 0;
  if (bOffLine) log_line(text);
  if (!ui::is_window(hwndTextWin)) return 0;
  const size_t len = std::char_traits<char>::length(text);
  // A text that fills the window exactly still fits; one character more drops the whole text.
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
  // Only codes below 14 become blanks. The cast keeps bytes from 128 up, negative where char is
  // signed, out of that range.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 14) c = ' ';
  return s;
}

void WriteStatus(const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  if (ui::is_window(hwndStatus)) ui::set_text(hwndStatus, status_text(text));
  TimCnt = 0;
}
