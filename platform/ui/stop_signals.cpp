// SIGTERM and SIGINT through a self-pipe into the message loop.
#include "platform/ui/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

#include "platform/ui/window_impl.h"

namespace ui {
namespace {

int g_pipe[2] = {-1, -1};
QSocketNotifier* g_notifier = nullptr;
std::function<void(int)> g_on_stop;

constexpr int kSignals[] = {SIGTERM, SIGINT};

// Async-signal-safe: one write of one byte, errno kept for the interrupted code.
extern "C" void on_signal(int sig) {
  const int saved = errno;
  const unsigned char b = static_cast<unsigned char>(sig);
  if (g_pipe[1] >= 0) (void)!write(g_pipe[1], &b, 1);
  errno = saved;
}

void drain() {
  unsigned char buf[16];
  ssize_t n;
  while ((n = read(g_pipe[0], buf, sizeof buf)) > 0)
    for (ssize_t i = 0; i < n; ++i) {
      const int sig = buf[i];
      // As a queued task: it runs from the loop between messages, never inside Qt's event handling.
      detail::post_task([sig] {
        if (g_on_stop) g_on_stop(sig);
      });
    }
}

}  // namespace

bool watch_stop_signals(std::function<void(int)> on_stop) {
  if (!QCoreApplication::instance()) return false;
  g_on_stop = std::move(on_stop);
  if (g_pipe[0] < 0) {
    if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
      g_pipe[0] = g_pipe[1] = -1;
      return false;
    }
    g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(g_notifier, &QSocketNotifier::activated, [] { drain(); });
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { g_notifier = nullptr; });
  }
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : kSignals)
    if (sigaction(sig, &sa, nullptr) != 0) return false;
  return true;
}

void unwatch_stop_signals() {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int sig : kSignals) sigaction(sig, &sa, nullptr);
  g_on_stop = nullptr;
}

}  // namespace ui
