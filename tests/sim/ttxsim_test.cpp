// The ttxsim command in serial mode: a real process, a real pseudo-terminal, a host talking to it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "support/test_data.h"

// Runs the simulator as a child process and talks to it as a host would over a serial line. The
// child's standard output comes back through a pipe and names the pseudo-terminal to open; the
// test then probes, tunes and asks for rows on that device. Once the child has been stopped and
// waited for, the file it was told to write is searched for the expected records.
extern char** environ;

namespace {

std::string recording() {
  return quotix_test::recording_path(quotix_test::kSharePagesRecording);
}

// Reads until n bytes came or the peer has been silent for timeout_ms.
std::vector<uint8_t> read_some(int fd, size_t n, int timeout_ms) {
  std::vector<uint8_t> out;
  pollfd p{fd, POLLIN, 0};
  while (out.size() < n && poll(&p, 1, timeout_ms) > 0) {
    uint8_t buf[1024];
    // Asks for no more than is still wanted, so later bytes stay queued for the next call.
    ssize_t got = read(fd, buf, std::min(sizeof buf, n - out.size()));
    if (got <= 0) break;
    out.insert(out.end(), buf, buf + got);
  }
  return out;
}

TEST(Ttxsim, ServesTheAdapterOnThePseudoTerminalItPrints) {
  std::string out = testing::TempDir() + "ttxsim_test_broadcast.txt";
  std::remove(out.c_str());
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  std::string file = recording();
  ASSERT_TRUE(quotix_test::readable(file));
  std::vector<std::string> args = {TTXSIM_PATH, "--t42", file, "--fast", "--speed", "20", "--out", out};
  std::vector<char*> argv;
  // These pointers refer to the strings in args, which must not change until the spawn is done.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, TTXSIM_PATH, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, a child that dies early ends the pipe and the loop below
  // stops instead of waiting for a newline.
  close(pipe_fds[1]);

  std::string first;
  while (first.find('\n') == std::string::npos) {
    std::vector<uint8_t> b = read_some(pipe_fds[0], 1, 5000);
    if (b.empty()) break;
    first += static_cast<char>(b[0]);
  }
  ASSERT_EQ(first.rfind("COM1: /dev/", 0), 0u) << first;
  std::string path = first.substr(6, first.find('\n') - 6);
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(fd, 0) << path;
  termios t{};
  tcgetattr(fd, &t);
  // Raw mode keeps the terminal layer from echoing or translating the binary bytes.
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);

  const uint8_t probe[] = {0x00, 0x81};
  ASSERT_EQ(write(fd, probe, 2), 2);
  EXPECT_EQ(read_some(fd, 1, 5000), std::vector<uint8_t>{0});
  // The frequency goes high byte first: 10523 is 0x29, 0x1B.
  const uint8_t tune[] = {0x82, 10523 >> 8, 10523 & 0xFF};  // channel 3
  ASSERT_EQ(write(fd, tune, 3), 3);
  EXPECT_EQ(read_some(fd, 1, 5000), std::vector<uint8_t>{1});
  const uint8_t row[] = {0x85, 0x00, 0x00};
  std::vector<uint8_t> header;
  // Until the tuner has settled and a clock came (a bound for a broken run, not a timing check).
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < give_up) {
    ASSERT_EQ(write(fd, row, 3), 3);
    header = read_some(fd, 40, 5000);
    ASSERT_EQ(header.size(), 40u);
    if (header[37] != ' ') break;
  }
  EXPECT_NE(header[37], ' ');
  close(fd);

  // Waiting for a normal exit with status 0 before the file is read means that the child has
  // finished writing it.
  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(pipe_fds[0]);
  std::ifstream in(out);
  std::stringstream record;
  record << in.rdbuf();
  // The leading newline ties each match to the start of a line.
  EXPECT_NE(record.str().find("\n# on air,3,10523,"), std::string::npos);
  EXPECT_NE(record.str().find("\n# aired,3,221,"), std::string::npos);
  EXPECT_NE(record.str().find("\nservice,1,INFOVIEW,"), std::string::npos);
  std::remove(out.c_str());
}

}  // namespace
