// The two writers every module reports through: the text window and the status line.
#pragma once

#include <cstddef>
#include <string>

// Characters the text window holds at most; a text that would grow it beyond is dropped.
// (Tests lower it to fill the window quickly.)
inline size_t text_window_capacity = 4 * 1024 * 1024;
// Characters shown in the status line at most.
constexpr size_t kStatusChars = 199;

// Appends the text unchanged (callers include "\r\n") to the text window; in the auto-load
// modes it first goes to "autoread.log" as well. 1 when shown, 0 when the window is full (the
// first time in a run, a box asks the user to delete some text). When "autoread.log" cannot be
// written, standard error says so once and then receives every line the log would have.
int WriteWin(const char* text);
inline int WriteWin(const std::string& text) {
  return WriteWin(text.c_str());
}
// Shows one line in the status line: control characters become blanks, the text is cut at 199
// characters and TimCnt restarts at 0. An empty text leaves the line as it is.
void WriteStatus(const char* text);
inline void WriteStatus(const std::string& text) {
  WriteStatus(text.c_str());
}
// The status-line form of a text (the rules above), for the writer and its tests.
std::string status_text(const std::string& text);
// Clears the once-per-run "full" warning and the log's state (tests).
void reset_report_state();
// True once "autoread.log" could not be written in this run.
bool log_unwritable();
