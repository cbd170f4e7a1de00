// Desktop notifications: a notification service on a private session bus (a dbus-daemon of its
// own) receives the call as the freedesktop.org interface defines it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <string>
#include <vector>

#include "platform/ui/desktop_notify.h"

extern char** environ;

namespace {

// A notification service that keeps every call it receives and answers each with an id.
class FakeNotifications : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    calls.push_back(message);
    connection.send(message.createReply(QVariant(static_cast<uint>(calls.size()))));
    return true;
  }
  std::vector<QDBusMessage> calls;
};

// dbus-daemon --session on a private address, for the life of the object.
class PrivateBus {
 public:
  PrivateBus() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its notes on limits
    char exe[] = "dbus-daemon", session[] = "--session", nofork[] = "--nofork", print[] = "--print-address=1";
    char* argv[] = {exe, session, nofork, print, nullptr};
    if (posix_spawnp(&pid_, exe, &actions, nullptr, argv, environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (pid_ > 0 && address_.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0 &&
           read(fds[0], &c, 1) == 1)
      address_ += c;
    close(fds[0]);
    if (!address_.empty() && address_.back() == '\n') address_.pop_back();
  }
  ~PrivateBus() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = 0;
  std::string address_;
};

TEST(UiNotify, TheServiceReceivesTheNotificationAndAMissingServiceIsSilent) {
  PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << "dbus-daemon could not start (Debian package dbus-daemon)";
  // The program's session bus is this one: set before the first use of the session bus.
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  QDBusConnection service = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "service");
  ASSERT_TRUE(service.isConnected());
  FakeNotifications fake;
  ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/Notifications", &fake));
  ASSERT_TRUE(service.registerService("org.freedesktop.Notifications"));

  EXPECT_TRUE(ui::desktop_notify("Quotix", "Quotix: 3 share alarms, 1 portfolio alarm", ""));
  QElapsedTimer waited;
  waited.start();
  while (fake.calls.empty() && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(fake.calls.size(), 1u);
  const QDBusMessage& call = fake.calls[0];
  EXPECT_EQ(call.interface(), "org.freedesktop.Notifications");
  EXPECT_EQ(call.member(), "Notify");
  EXPECT_EQ(call.signature(), "susssasa{sv}i");
  const QList<QVariant> args = call.arguments();
  ASSERT_EQ(args.size(), 8);
  EXPECT_EQ(args[0].toString(), "Quotix");
  EXPECT_EQ(args[1].toUInt(), 0u) << "a new notification, replacing none";
  EXPECT_EQ(args[3].toString(), "Quotix: 3 share alarms, 1 portfolio alarm");
  EXPECT_EQ(args[7].toInt(), -1) << "the service decides how long it shows";

  // Without the service the call goes nowhere and nothing waits for it.
  ASSERT_TRUE(service.unregisterService("org.freedesktop.Notifications"));
  waited.restart();
  EXPECT_TRUE(ui::desktop_notify("Quotix", "Quotix: 1 share alarm", ""));
  EXPECT_LT(waited.elapsed(), 1000);
  while (waited.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(fake.calls.size(), 1u);
  QDBusConnection::disconnectFromBus("service");
}

}  // namespace
