// What teletext acquisition asks of the window side: messages, control texts, cursor, editor.
//
// The acquisition code never opens a window; it reports through these hooks, which the shell
// fills at start-up. Any hook may be empty: texts then go to standard error, questions answer
// No, control texts and the cursor are not shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "state/run_state.h"  // DialogHandle


struct TeletextHooks {
  std::function<void(const char*)> alert;         // an information box captioned "Quotix"
  std::function<int(const char*)> q_alert;        // a Yes/No question: 1 for Yes
  std::function<void(const char*)> write_win;     // a text for the text window (and the log)
  std::function<void(const char*)> write_status;  // one line for the status line
  // Sets the text of control `id` of a dialog (download dialog, share list view).
  std::function<void(DialogHandle, int id, const char*)> set_text;
  std::function<void()> busy_mouse;             // the hourglass while a page is read
  std::function<void()> drop_pending_messages;  // removes waiting window messages unprocessed
  // The program's own plain text editor window for a file, when no editor program starts.
  std::function<void(const char* path)> open_editor_window;
  // The file-open dialog with a pattern ("*.PAG"); the chosen path, or empty when cancelled.
  std::function<std::string(const char* pattern)> choose_file;
};

extern TeletextHooks teletext_hooks;

// Calls through the hooks with their defaults.
void tt_alert(const char* text);
int tt_q_alert(const char* text);
void tt_write_win(const char* text);
void tt_write_status(const char* text);
void tt_set_text(DialogHandle dialog, int id, const char* text);
