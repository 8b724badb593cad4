// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantMap>
#include <cstdint>

class QWidget;

// What a launch carries for bringing a window forward on the user's behalf:
// the launcher's startup id (X11 startup notification; its "_TIME" part is the
// time of the user's action, which the window manager weighs against focus
// stealing) and its activation token (Wayland's xdg-activation).
struct ActivationHints {
    QString StartupId;
    QString ActivationToken;

    bool operator==(const ActivationHints&) const = default;
};

// The hints the launcher left in this process's environment (DESKTOP_STARTUP_ID,
// XDG_ACTIVATION_TOKEN). Read them before the QGuiApplication exists: Qt takes
// the startup id out of the environment as it connects to the display.
ActivationHints ActivationHintsFromEnvironment();
// A launch that hands its request to another process, and carries no startup
// id, stamps it with the X server's time now (its user acted a moment ago), as
// freedesktop applications do; elsewhere the hints are left as they are.
ActivationHints StampedForHandOff(ActivationHints hints);

// The hints as org.freedesktop.Application's platform data and back
// ("desktop-startup-id", "activation-token").
QVariantMap ToPlatformData(const ActivationHints& hints);
ActivationHints FromPlatformData(const QVariantMap& platformData);

// The time stamp a startup id carries ("…_TIME<n>"); 0 when it carries none.
uint32_t StartupIdTime(const QString& startupId);

// Restores the window if it is minimised, raises it and makes it the active
// one as far as the window system lets a program: on X11 through the window
// manager (_NET_ACTIVE_WINDOW with the launch's time, and the launch's startup
// notification completed), on Wayland with the launch's activation token.
void BringToFront(QWidget* window, const ActivationHints& hints);
