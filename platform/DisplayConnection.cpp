// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayConnection.h"

#include <QByteArray>
#include <QtGlobal>

void PrepareDisplayConnection()
{
    // On X11 the window's pixels go to the server through shared memory,
    // and before the program draws again where the server may still be
    // reading, it waits for the server to answer a round trip. This window
    // draws a few small cells once a second, every second of the day: the
    // wait and the wake-ups around it cost more than sending those few
    // pixels over the connection, which needs no answer. (A user who sets
    // the variable keeps their own value.)
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}
