// The common open and save file dialogs.
//
// Both remember the last folder and name chosen. Automation can answer them from a queue.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

struct FileFilter {
  std::string label;    // "Data Files (*.DAT)"
  std::string pattern;  // "*.DAT" or "*.*"; several separated by ';'
};

struct FileDialogOptions {
  std::string title;
  std::vector<FileFilter> filters;
  std::string default_ext;        // added to a typed name without extension, e.g. "DAT"
  std::string initial_name;       // file name (or pattern) filled in; empty: the last name chosen
  bool must_exist = false;        // open: the file must exist
  bool overwrite_prompt = false;  // save: ask before replacing an existing file
};

enum class FileDialogResult { Chosen, Cancelled, Failed };

// path receives the full path when Chosen. Failed (with error set to a nonzero number) when the
// dialog cannot run or the queued answer is invalid.
FileDialogResult open_file_dialog(Window owner, const FileDialogOptions& o, std::string& path,
                                  long* error = nullptr);
FileDialogResult save_file_dialog(Window owner, const FileDialogOptions& o, std::string& path,
                                  long* error = nullptr);

// The last path chosen in either dialog ("" before any).
std::string last_file_dialog_path();

}  // namespace ui
