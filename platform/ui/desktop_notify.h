// Desktop notifications through the desktop's notification service: the freedesktop.org
// Notifications interface ("org.freedesktop.Notifications") on the session bus.
#pragma once

#include <string>

namespace ui {

// Sends a notification from app_name with a summary and a body, without waiting for the service
// to answer (a desktop without the service drops it, silently). False when there is no session
// bus to send it on.
bool desktop_notify(const std::string& app_name, const std::string& summary, const std::string& body);

}  // namespace ui
