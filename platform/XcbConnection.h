// SPDX-License-Identifier: GPL-3.0-or-later
// What the X11 parts of the platform layer share: the toolkit's own
// connection to the X server, and atoms by name. Only where xcb is built in.
#pragma once

#if LAPSOR_CON_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

// The toolkit's connection; null on another window system.
inline xcb_connection_t* QtXcbConnection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// XCB_ATOM_NONE when the server does not answer.
inline xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}
#endif
