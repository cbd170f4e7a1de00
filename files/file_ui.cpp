// The installed FileUi and helpers that tolerate its unset callbacks.
#include "files/file_ui.h"

#include "files/file_steps.h"

namespace files {

namespace {
// Keeps the one installed FileUi and routes messages, questions and stepped work through it. Each
// helper looks up the callback at the moment of the call, so a replacement takes effect at once.
// In an unattended run, alerts, warnings and questions all go through ui_write_win, and are lost
// if write_win is unset.
FileUi& ui_storage() {
  static FileUi ui;
  return ui;
}
}  // namespace

FileUi& file_ui() {
  return ui_storage();
}
void set_file_ui(FileUi ui) {
  // Replaces the whole struct: callbacks left unset in the new one do not fall back to the old.
  ui_storage() = std::move(ui);
}

void ui_alert(const std::string& text) {
  if (file_ui().unattended) {
    ui_write_win(text + "\r\n");
  } else if (file_ui().alert) {
    file_ui().alert(text);
  }
}

void ui_warning(const std::string& caption, const std::string& text) {
  if (file_ui().unattended) {
    ui_write_win(caption + ": " + text + "\r\n");
  } else if (file_ui().warning) {
    file_ui().warning(caption, text);
  }
}

bool ui_question(const std::string& text) {
  if (file_ui().unattended) {
    ui_write_win(text + " - No\r\n");
    return false;
  }
  return file_ui().question ? file_ui().question(text) : false;
}

void ui_write_win(const std::string& text) {
  if (file_ui().write_win) file_ui().write_win(text);
}

namespace {
std::string& save_problem_storage() {
  static std::string text;
  return text;
}
}  // namespace

void save_problem_line(const std::string& text) {
  save_problem_storage() = text;
  ui_write_win(text + "\r\n");
}

// The reference is to the shared string, so the next save_problem_line changes it; copy the text
// to keep it. Empty until a first problem.
const std::string& last_save_problem() {
  return save_problem_storage();
}

void ui_report(const std::string& text) {
  ui_write_win(text);
  ui_status(text);
}

void ui_status(const std::string& text) {
  if (file_ui().write_status) file_ui().write_status(text);
}

void run_steps(FileSteps& steps) {
  if (steps.start()) {
    while (steps.step()) {
    }
  }
  // finish() runs even when start() answered false, so implementations must cope with work that
  // never began.
  steps.finish();
}

void run_with_progress(FileSteps& steps) {
  if (file_ui().run_progress) {
    file_ui().run_progress(steps);
  } else {
    run_steps(steps);
  }
}

}  // namespace files
