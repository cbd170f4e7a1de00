// Starts the user's editor on a file without a shell.
#include "teletext/editor_launch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "platform/sys/file_util.h"
#include "teletext/teletext_hooks.h"

// Turns a file path into a running editor. editor_commands builds the candidate argument lists,
// spawn_editor tries them in order until one starts, and edit_file either hands the new process to
// a waiting thread or falls back to the hook's window. The two Edit functions at the end only
// settle which path goes in.
extern char** environ;

namespace {

std::vector<std::string> words_of(const char* text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

}  // namespace

std::vector<std::vector<std::string>> editor_commands(const std::string& path) {
  std::vector<std::vector<std::string>> commands;
  for (const char* var : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(var);
    if (!value) continue;
    // The words become separate arguments: EDITOR="vi -R" gives {"vi", "-R", path}.
    std::vector<std::string> argv = words_of(value);
    // A variable that is set but blank gives no words. Without this check the path itself would
    // become argv[0], the program to run.
    if (argv.empty()) continue;
    argv.push_back(path);
    commands.push_back(argv);
  }
  commands.push_back({"xdg-open", path});
  return commands;
}

pid_t spawn_editor(const std::string& path) {
  for (const std::vector<std::string>& command : editor_commands(path)) {
    std::vector<char*> argv;
    // These pointers borrow the strings of command, which stay alive until the spawn call returns.
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) return pid;
  }
  return -1;
}

bool edit_file(const std::string& path) {
  pid_t pid = spawn_editor(path);
  if (pid > 0) {
    // The editor outlives the command; a waiting thread reaps it so no zombie is left.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
  }
  if (!teletext_hooks.open_editor_window) return false;
  teletext_hooks.open_editor_window(path.c_str());
  return true;
}

bool EditSequenceFile() {
  return edit_file(platform::resolve_path("shares.seq"));
}

bool EditPageDefinitionFile() {
  if (!teletext_hooks.choose_file) return false;
  std::string path = teletext_hooks.choose_file("*.PAG");
  if (path.empty()) return true;  // nothing chosen: nothing to open
  return edit_file(path);
}
