#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints, through the accessibility bus, what the finish notice of the program
# with the given process id says (the description of its window), or nothing.
import sys

import pyatspi

pid = int(sys.argv[1])
for app in pyatspi.Registry.getDesktop(0):
    try:
        if app is None or app.get_process_id() != pid:
            continue
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            # The notice has no title; a message box, which gives its text as
            # its description too, is named by its caption.
            if (
                w.getRole() == pyatspi.ROLE_DIALOG
                and not w.name
                and w.description
                and w.getState().contains(pyatspi.STATE_SHOWING)
            ):
                print(w.description)
    except Exception:  # a window going away while it is read
        continue
