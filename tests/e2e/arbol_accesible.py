#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the accessibility tree of the running Lapsor (by process id) as a
# screen reader reads it through AT-SPI: one line per object, indented by
# depth: role, «name», the states that matter ([selected], [focused]) and a
# button's actions ({ShowMenu, Press}: it opens a menu).
# A table prints its rows as "fila N: cell | cell | cell".
import sys

import pyatspi

ESTADOS = [
    (pyatspi.STATE_SELECTED, "selected"),
    (pyatspi.STATE_FOCUSED, "focused"),
]


def estados(obj):
    s = obj.getState()
    return "".join(" [%s]" % n for st, n in ESTADOS if s.contains(st))


def acciones(obj):
    if obj.getRole() != pyatspi.ROLE_PUSH_BUTTON:
        return ""
    try:
        a = obj.queryAction()
    except NotImplementedError:
        return ""
    return " {%s}" % ", ".join(a.getName(i) for i in range(a.nActions))


def tabla(obj, nivel, out):
    t = obj.queryTable()
    cols = [t.getColumnDescription(c) for c in range(t.nColumns)]
    out.append("  " * nivel + "columnas: " + " | ".join(cols))
    for r in range(t.nRows):
        celdas = [t.getAccessibleAt(r, c) for c in range(t.nColumns)]
        marca = " [selected]" if t.isRowSelected(r) else ""
        out.append("  " * nivel + "fila %d: %s%s" % (r, " | ".join(c.name for c in celdas), marca))


def volcar(obj, nivel, out):
    out.append(
        "  " * nivel + "%s «%s»%s%s" % (obj.getRoleName(), obj.name, estados(obj), acciones(obj))
    )
    if obj.getRole() == pyatspi.ROLE_TABLE:
        tabla(obj, nivel + 1, out)
        return
    for i in range(obj.childCount):
        hijo = obj.getChildAtIndex(i)
        if hijo is not None:
            volcar(hijo, nivel + 1, out)


def main():
    pid = int(sys.argv[1])
    escritorio = pyatspi.Registry.getDesktop(0)
    for app in escritorio:
        if app is not None and app.get_process_id() == pid:
            out = []
            volcar(app, 0, out)
            print("\n".join(out))
            return 0
    print("no application with pid %d on the accessibility bus" % pid, file=sys.stderr)
    return 1


sys.exit(main())
