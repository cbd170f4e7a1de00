// ttxsim as a child process: started with some options, it serves the adapter on a
// pseudo-terminal whose path it prints; stopped with SIGTERM, it writes its manifest.
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace quotix_test {

class TtxsimProcess {
 public:
  TtxsimProcess() = default;
  TtxsimProcess(const TtxsimProcess&) = delete;
  TtxsimProcess& operator=(const TtxsimProcess&) = delete;
  ~TtxsimProcess() { stop(); }

  // Starts `exe options...` and waits up to 10 s for its "COM1: PATH" line; returns PATH, or ""
  // when it did not start (then the process is gone again).
  std::string start(const std::string& exe, const std::vector<std::string>& options) {
    stop();
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> args{exe};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
      pid_ = 0;
      close(fds[0]);
      return "";
    }
    std::string first;
    pollfd p{fds[0], POLLIN, 0};
    while (first.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1) break;
      first += c;
    }
    close(fds[0]);
    if (first.rfind("COM1: ", 0) != 0) {
      stop();
      return "";
    }
    return first.substr(6, first.find('\n') - 6);
  }

  // SIGTERM, then waits for the process to end (it writes its manifest on the way out).
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

}  // namespace quotix_test
