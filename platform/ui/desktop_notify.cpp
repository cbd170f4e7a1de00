// Sends desktop notifications over D-Bus.
#include "platform/ui/desktop_notify.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace ui {

bool desktop_notify(const std::string& app_name, const std::string& summary, const std::string& body) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                     "org.freedesktop.Notifications", "Notify");
  // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout); -1 lets
  // the service choose how long it shows.
  call << QString::fromStdString(app_name) << 0u << QString() << QString::fromStdString(summary)
       << QString::fromStdString(body) << QStringList() << QVariantMap() << -1;
  // No answer is awaited: the window stays responsive, and a missing service only answers an error.
  return bus.send(call);
}

}  // namespace ui
