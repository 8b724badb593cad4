#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints, through the accessibility bus, what the finish notice of the program
# with the given process id says (the text of the window named «Aviso de
# Lapsor»), or nothing.
import sys

import pyatspi

pid = int(sys.argv[1])
for app in pyatspi.Registry.getDesktop(0):
    try:
        if app is None or app.get_process_id() != pid:
            continue
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if (
                w.getRole() == pyatspi.ROLE_DIALOG
                and w.name == "Aviso de Lapsor"
                and w.getState().contains(pyatspi.STATE_SHOWING)
            ):
                for j in range(w.childCount):
                    c = w.getChildAtIndex(j)
                    if c.getRole() == pyatspi.ROLE_LABEL and c.name:
                        print(c.name)
    except Exception:  # a window going away while it is read
        continue
