// The download on a real X server with a window manager (Xvfb and openbox, started here), ttxsim
// as the adapter: the share list opens beside the download dialog, not over it, and the dialog's
// Cancel takes the click. Skipped where Xvfb or openbox is missing. With QUOTIX_SCREENSHOT_DIR
// set, the screen is saved there as "download-x11.png".
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "capture_check.h"
#include "shrmgr_run.h"
#include "ttxsim_process.h"

extern char** environ;

namespace {

constexpr const char* kToday = "1995-05-02 14:00";

bool executable(const char* path) {
  return access(path, X_OK) == 0;
}

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
            int keep_fd = -1) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  std::vector<char*> argv, envp;
  std::vector<std::string> a = args;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int null_fd = open("/dev/null", O_WRONLY);
  posix_spawn_file_actions_adddup2(&actions, null_fd, 2);
  if (keep_fd < 0) posix_spawn_file_actions_adddup2(&actions, null_fd, 1);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(null_fd);
  return rc == 0 ? pid : 0;
}

// An X server of its own (the display number it chose) with openbox managing its windows.
class X11Desktop {
 public:
  ~X11Desktop() { stop(); }
  bool start(std::string* why) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    xvfb_ = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x800x24",
                   "-nolisten", "tcp"},
                  {}, fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1) break;
      number += c;
    }
    close(fds[0]);
    if (xvfb_ == 0 || number.empty()) {
      *why = "Xvfb did not start";
      return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    wm_ = spawn({"/usr/bin/openbox", "--sm-disable"}, {"DISPLAY=" + display_});
    if (wm_ == 0) {
      *why = "openbox did not start";
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the window manager takes over
    return true;
  }
  void stop() {
    for (pid_t* pid : {&wm_, &xvfb_})
      if (*pid > 0) {
        kill(*pid, SIGTERM);
        waitpid(*pid, nullptr, 0);
        *pid = 0;
      }
  }
  const std::string& display() const { return display_; }

 private:
  pid_t xvfb_ = 0, wm_ = 0;
  std::string display_;
};

using DownloadOnX11 = ShrmgrRun;

TEST_F(DownloadOnX11, TheListOpensBesideTheDialogAndItsCancelTakesTheClick) {
  if (!executable("/usr/bin/Xvfb") || !executable("/usr/bin/openbox"))
    GTEST_SKIP() << "no X server to test on: scripts/install-deps.sh installs xvfb and openbox";
  X11Desktop desktop;
  std::string why;
  ASSERT_TRUE(desktop.start(&why)) << why;
  quotix_test::TtxsimProcess ttxsim;
  setenv("QUOTIX_DATE", kToday, 1);  // the broadcast's day too
  const std::string pty = ttxsim.start(TTXSIM_PATH, {"--fast", "--speed", "10", "--duration", "900", "--out",
                                                     scratch_->file("ttxsim-broadcast.txt")});
  unsetenv("QUOTIX_DATE");
  ASSERT_FALSE(pty.empty()) << "ttxsim did not start";
  for (const char* f : {"SHARES.SEQ", "TTXSETUP.INF", "shrmgr.ini", "popular.pag"})
    put(f, quotix_test::read_file(std::string(SOURCE_DIR) + "/data/" + f));
  ASSERT_TRUE(write_demo_store(dir_));

  const char* shots = std::getenv("QUOTIX_SCREENSHOT_DIR");
  const std::string shot =
      shots ? std::string(shots) + "/download-x11.png" : scratch_->file("download-x11.png");
  // Inside the list's block the download goes on while the script waits: the bar moves on and
  // the window manager has placed both windows.
  const std::string script =
      "dialog SLIST\n"
      "  wait 2500\n"
      "  expect-apart TELELINE2 SLIST\n"
      "  capture-screen " +
      shot +
      "\n"
      "  press TELELINE2 2\n"
      "end\n"
      "answer ok\n"  // "Download aborted": on a real display the box waits for its button
      "menu 205\n"
      "expect-box Download aborted\n"
      "quit\n";
  // A run that hangs (a box nobody answers on a real display) is killed after two minutes: -2.
  const int code = wait_exit(start({}, script,
                                   {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + desktop.display(),
                                    std::string("QUOTIX_DATE=") + kToday, "TTXGRAB_COM1=" + pty}),
                             120000);
  EXPECT_EQ(code, 0) << err_;
  EXPECT_FALSE(quotix_test::read_file(shot).empty()) << "no screenshot";
}

}  // namespace
