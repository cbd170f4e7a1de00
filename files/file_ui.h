// What the data files need from the program's shell: messages, file dialogs, the progress window.
//
// files/ never opens a window itself. The shell installs a FileUi once at start-up; tests
// install one that records messages and answers questions. Unset callbacks do nothing
// (questions then answer No, dialogs Cancel, and stepped work runs directly).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace files {

// One description and pattern of a file dialog's filter list.
struct FileFilter {
  std::string description;  // "Data Files (*.DAT)"
  std::string pattern;      // "*.*"
};

// A request for the platform's common open or save dialog.
struct FileDialogRequest {
  std::string title;         // "Open Share Data File"
  std::string default_ext;   // "DAT", without the dot
  std::string initial_name;  // the file name the dialog starts with
  std::vector<FileFilter> filters;
  bool must_exist = false;        // open: the path and file must exist
  bool path_must_exist = false;   // the folder must exist
  bool overwrite_prompt = false;  // save: ask before replacing a file
  bool hide_read_only = true;     // no read-only check box
  size_t max_path = 256;          // size of the file-name buffer, characters
};

// The dialog's answer: a path, or Cancel (empty path, error 0), or a failure (error != 0).
struct FileDialogResult {
  std::string path;
  long error = 0;
};

class FileSteps;

struct FileUi {
  // Information box captioned "Quotix"; the text also goes to the status line.
  std::function<void(const std::string& text)> alert;
  // Information box with its own caption ("WARNING").
  std::function<void(const std::string& caption, const std::string& text)> warning;
  // Yes/No question captioned "Quotix"; true for Yes.
  std::function<bool(const std::string& text)> question;
  // Appends to the text window (the caller includes "\r\n").
  std::function<void(const std::string& text)> write_win;
  // One line in the status line.
  std::function<void(const std::string& text)> write_status;
  std::function<FileDialogResult(const FileDialogRequest&)> choose_file_to_open;
  std::function<FileDialogResult(const FileDialogRequest&)> choose_file_to_save;
  // Runs stepped work inside the progress window ("WAITING", its title from the steps).
  // Unset: the work runs at once (run_steps).
  std::function<void(FileSteps& steps)> run_progress;
  // An unattended (auto-load) run: failures are written to the text window, which the
  // shell mirrors into "autoread.log", instead of being shown in a box nobody answers.
  bool unattended = false;
};

// The interface in force; set_file_ui() replaces it (the shell at start-up, tests per case).
FileUi& file_ui();
void set_file_ui(FileUi ui);

// Helpers over file_ui() that tolerate unset callbacks. In an unattended run the boxes become
// text-window lines and questions are answered No (and logged), since nobody can answer.
void ui_alert(const std::string& text);
void ui_warning(const std::string& caption, const std::string& text);
bool ui_question(const std::string& text);
void ui_write_win(const std::string& text);
// The text window and the status line.
void ui_report(const std::string& text);
// The status line alone.
void ui_status(const std::string& text);

// The last failed save's line ("Error reading/writing file SLDATA.DAT: disk full"): shown in the
// text window and kept for the report of an unattended run.
void save_problem_line(const std::string& text);
const std::string& last_save_problem();

}  // namespace files
