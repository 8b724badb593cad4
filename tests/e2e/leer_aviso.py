#!/usr/bin/python3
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
            if w.getRole() == pyatspi.ROLE_DIALOG and w.description and w.getState().contains(pyatspi.STATE_SHOWING):
                print(w.description)
    except Exception:  # a window going away while it is read
        continue
