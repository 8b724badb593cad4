#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Asks every text field of the running Lapsor (by process id) through AT-SPI
# for the character, word, sentence, line and paragraph at, before and after
# every offset, as a screen reader does when the user moves by them (Orca's
# Ctrl+Left and Ctrl+Right ask for the word at the end of the text). Each call
# must be answered within a few seconds; one that is not means the program
# hangs. Prints one line per field: «name: text» and the number of answers.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib

import pyatspi

LIMITE_MS = 5000
FRONTERAS = [
    pyatspi.TEXT_BOUNDARY_CHAR,
    pyatspi.TEXT_BOUNDARY_WORD_START,
    pyatspi.TEXT_BOUNDARY_WORD_END,
    pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    pyatspi.TEXT_BOUNDARY_LINE_START,
    pyatspi.TEXT_BOUNDARY_LINE_END,
]
GRANULARIDADES = [
    Atspi.TextGranularity.CHAR,
    Atspi.TextGranularity.WORD,
    Atspi.TextGranularity.SENTENCE,
    Atspi.TextGranularity.LINE,
    Atspi.TextGranularity.PARAGRAPH,
]


def campos(obj, out):
    if obj is None:
        return
    if obj.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT):
        out.append(obj)
    for i in range(obj.childCount):
        campos(obj.getChildAtIndex(i), out)


def preguntar(campo):
    t = campo.queryText()
    n = t.characterCount
    respuestas = 0
    for offset in range(0, n + 1):
        for f in FRONTERAS:
            t.getTextAtOffset(offset, f)
            t.getTextBeforeOffset(offset, f)
            t.getTextAfterOffset(offset, f)
            respuestas += 3
        for g in GRANULARIDADES:
            try:
                Atspi.Text.get_string_at_offset(campo, offset, g)
            except GLib.Error as e:
                # A bridge without the call says so at once; a hang times out.
                if "Timeout" in str(e) or "NoReply" in str(e):
                    raise
            respuestas += 1
    return "%s: %s (%d respuestas)" % (campo.name, t.getText(0, -1), respuestas)


def main():
    pid = int(sys.argv[1])
    Atspi.set_timeout(LIMITE_MS, LIMITE_MS)
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            encontrados = []
            campos(app, encontrados)
            if not encontrados:
                print("no text field", file=sys.stderr)
                return 1
            for c in encontrados:
                print(preguntar(c))
            return 0
    print("no application with pid %d on the accessibility bus" % pid, file=sys.stderr)
    return 1


try:
    sys.exit(main())
except GLib.Error as e:
    print("no answer: %s" % e, file=sys.stderr)
    sys.exit(2)
