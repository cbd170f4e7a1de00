// Runs the C client against ttxsim over a pseudo-terminal and checks the page it prints.
//
// Usage: c_client_run TTXSIM CLIENT RECORDING. Writes an adapter record for COM1 in a fresh
// directory, starts ttxsim serving RECORDING as channel 3, points COM1 at the simulator's
// pseudo-terminal and runs the client for page 201 of channel 3. Passes (exit 0) when the
// client printed the page and its check word matched the transmitted one.
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/services.h"

namespace {

int fail(const char* what) {
  std::fprintf(stderr, "c_client_run: %s\n", what);
  return 1;
}

bool write_record() {
  unsigned char rec[80] = {};
  rec[0] = 1;
  for (int n = 1; n <= 33; ++n) {
    uint16_t w = sim::demo_tuning_word(n);
    rec[2 * n - 1] = static_cast<unsigned char>(w >> 8);
    rec[2 * n] = static_cast<unsigned char>(w);
  }
  rec[67] = 1;
  rec[73] = 1;  // COM1
  FILE* f = std::fopen("TTXSETUP.INF", "wb");
  if (!f) return false;
  bool ok = std::fwrite(rec, 1, sizeof rec, f) == sizeof rec;
  return std::fclose(f) == 0 && ok;
}

// Reads the simulator's output until its "COM1: <path>" line; empty after 30 s.
std::string read_com1_path(int fd) {
  std::string seen;
  for (int waited = 0; waited < 300;) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv{0, 100000};
    int r = select(fd + 1, &set, nullptr, nullptr, &tv);
    if (r == 0) {
      ++waited;
      continue;
    }
    char buf[256];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return "";
    seen.append(buf, static_cast<size_t>(n));
    size_t at = seen.find("COM1: ");
    if (at == std::string::npos) continue;
    size_t end = seen.find('\n', at);
    if (end != std::string::npos) return seen.substr(at + 6, end - at - 6);
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return fail("usage: c_client_run TTXSIM CLIENT RECORDING");
  // Absolute paths: the run changes into a fresh directory.
  std::string paths[3];
  for (int i = 0; i < 3; ++i) {
    char* p = realpath(argv[i + 1], nullptr);
    if (!p) return fail("a program or the recording is missing");
    paths[i] = p;
    std::free(p);
  }
  char dir[] = "/tmp/ttxgrab_client_XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) return fail("no temporary directory");
  if (!write_record()) return fail("cannot write TTXSETUP.INF");

  int out[2];
  if (pipe(out) != 0) return fail("no pipe");
  pid_t sim = fork();
  if (sim == 0) {
    dup2(out[1], 1);
    close(out[0]);
    execl(paths[0].c_str(), paths[0].c_str(), "--t42", paths[2].c_str(), "--fast", "--speed", "10",
          "--duration", "120", "--out", "broadcast.txt", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string path = read_com1_path(out[0]);
  if (path.empty()) {
    kill(sim, SIGTERM);
    waitpid(sim, nullptr, 0);
    return fail("ttxsim did not report its pseudo-terminal");
  }
  setenv("TTXGRAB_COM1", path.c_str(), 1);

  int printed[2];
  if (pipe(printed) != 0) return fail("no pipe");
  pid_t client = fork();
  if (client == 0) {
    dup2(printed[1], 1);
    close(printed[0]);
    execl(paths[1].c_str(), paths[1].c_str(), "3", "201", "60", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(printed[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(printed[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  int status = 0;
  waitpid(client, &status, 0);
  kill(sim, SIGTERM);
  waitpid(sim, nullptr, 0);
  std::fputs(text.c_str(), stdout);

  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return fail("the client did not get the page");
  if (text.find("SHARECHECK") == std::string::npos) return fail("the page is not the finance index");
  unsigned check = 0, sent = 0;
  size_t at = text.find("check word ");
  if (at == std::string::npos ||
      std::sscanf(text.c_str() + at, "check word %X transmitted %X", &check, &sent) != 2)
    return fail("no check words printed");
  if (check != sent || check == 0) return fail("check word does not match the transmitted one");
  unlink("TTXSETUP.INF");
  unlink("broadcast.txt");
  if (chdir("/") == 0) rmdir(dir);
  return 0;
}
