// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The id under which the program is installed on a freedesktop desktop: the
// name of its .desktop file without the suffix. The window system and the
// notification service find the program's name and icon through it.
QString DesktopEntryId();

// Shows a message through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), so that a user learns of
// it while the program's own windows are hidden or minimised. Returns at once:
// the service is asked for its capabilities and then given the notification,
// both without waiting for a reply. Where there is no session bus or no
// service, nothing happens. Needs a QCoreApplication.
void ShowDesktopNotification(const QString& message);

// The same, waiting (a bounded time) until the service has it: for a program
// that ends right after, whose event loop would never send it.
void ShowDesktopNotificationAndWait(const QString& message);
