# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a Debian copyright file the way Debian's own tools do and checks what
a package's copyright must say. Every remark of the parser counts as a fault.
  packaging_copyright.py COPYRIGHT LICENSE
LICENSE is the licence text kept with the sources: it must be the system's copy
that the copyright's licence for all files refers to. Exit 77: no parser."""

import logging
import os
import re
import sys

try:
    from debian import copyright as dep5
except ImportError:
    print("python3-debian is not installed: not checked")
    sys.exit(77)

COMMON = "/usr/share/common-licenses/"


class Remarks(logging.Handler):
    def __init__(self):
        super().__init__(logging.WARNING)
        self.seen = []

    def emit(self, record):
        self.seen.append(record.getMessage())


def main(copyright_path, license_path):
    faults = []
    remarks = Remarks()
    logging.getLogger("debian").addHandler(remarks)
    with open(copyright_path, encoding="utf-8") as f:
        try:
            parsed = dep5.Copyright(f, strict=True)
        except (dep5.Error, ValueError) as e:
            return [f"not a machine-readable copyright file: {e}"]
    faults += [f"parser: {m}" for m in remarks.seen]

    # Texts given in stand-alone paragraphs, by short name.
    texts = {}
    for p in parsed.all_license_paragraphs():
        texts[p.license.synopsis] = p.license.text
    files = list(parsed.all_files_paragraphs())
    if not files:
        faults.append("no Files paragraph")
    for p in files:
        if not p.copyright:
            faults.append(f"Files: {' '.join(p.files)} has no Copyright")
        # "A or B", "A and B": each licence named needs a paragraph of its own.
        names = re.split(r",?\s+(?:or|and)\s+", p.license.synopsis)
        if len(names) == 1 and p.license.text:
            continue
        for name in names:
            if not texts.get(name):
                faults.append(f"licence {name} of Files: {' '.join(p.files)} has no text")

    for name, text in texts.items():
        # The whole GPL is in the system's common licences; a copy is too much.
        if "TERMS AND CONDITIONS" in text:
            faults.append(f"licence {name} copies a whole licence text instead of naming {COMMON}")
        for ref in re.findall(re.escape(COMMON) + r"[A-Za-z0-9.+-]+", text):
            if not os.path.isfile(ref):
                faults.append(f"licence {name} refers to {ref}, which does not exist")

    every = next((p for p in files if p.files == ("*",)), None)
    if every is None:
        faults.append("no Files: * paragraph covers every file")
    else:
        text = every.license.text or texts.get(every.license.synopsis, "")
        refs = re.findall(re.escape(COMMON) + r"[A-Za-z0-9.+-]+", text)
        if len(refs) != 1:
            faults.append(f"the licence of all files names {len(refs)} common licences, not one")
        elif os.path.isfile(refs[0]):
            with open(refs[0], encoding="utf-8") as a, open(license_path, encoding="utf-8") as b:
                if a.read() != b.read():
                    faults.append(f"{license_path} is not the text of {refs[0]}")
    return faults


if __name__ == "__main__":
    found = main(sys.argv[1], sys.argv[2])
    for fault in found:
        print(fault)
    sys.exit(1 if found else 0)
