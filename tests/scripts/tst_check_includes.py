#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/check-includes on small trees: a floor, a library on it, one
beside that, and a program on top."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = sys.argv.pop(1) if len(sys.argv) > 1 else None

# name: (type, folder, links)
GRAPH = {
    'lib_floor': ('STATIC_LIBRARY', 'floor', []),
    'lib_core': ('STATIC_LIBRARY', 'core', ['lib_floor', 'warnings']),
    'lib_side': ('STATIC_LIBRARY', 'side', ['lib_core']),
    'lib_other': ('STATIC_LIBRARY', 'other', ['lib_core']),
    'warnings': ('INTERFACE_LIBRARY', '.', []),
    'program': ('EXECUTABLE', 'app', ['lib_side']),
}
SOURCES = {
    'lib_floor': ['floor/Tick.h', 'floor/Tick.cpp'],
    'lib_core': ['core/Row.h', 'core/Row.cpp'],
    'lib_side': ['side/List.h', 'side/List.cpp'],
    'lib_other': ['other/Bar.h'],
    'program': ['app/main.cpp'],
}
GOOD = {
    'floor/Tick.h': '#pragma once\n',
    'floor/Tick.cpp': '#include "floor/Tick.h"\n',
    'core/Row.h': '#pragma once\n#include "floor/Tick.h"\n#include <vector>\n',
    'core/Row.cpp': '#include "core/Row.h"\n#include "Row.moc"\n',
    'side/List.h': '#pragma once\n#include "core/Row.h"\n',
    'side/List.cpp': '#include "side/List.h"\n#include "floor/Tick.h"\n',
    'other/Bar.h': '#pragma once\n#include "core/Row.h"\n',
    'app/main.cpp': '#include "side/List.h"\n#include "core/Row.h"\n',
    'tests/support/Fake.h': '#pragma once\n#include "core/Row.h"\n',
}


def make_tree(root, files):
    for path, text in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), 'w', newline='') as f:
            f.write(text)
    graph = os.path.join(root, 'build.graph')
    with open(graph, 'w') as f:
        for name, (kind, folder, links) in GRAPH.items():
            f.write(f'target\t{name}\t{kind}\t{os.path.join(root, folder)}\t{";".join(links)}\n')
            for s in SOURCES.get(name, []):
                f.write(f'source\t{name}\t{os.path.join(root, s)}\n')
    return graph


def run(*args):
    p = subprocess.run([sys.executable, CHECK, *args], capture_output=True, text=True)
    return p.returncode, p.stdout


class CheckIncludes(unittest.TestCase):
    def test_layering(self):
        # (what, files changed from GOOD, extra switches, faults reported)
        cases = [
            ('the good tree', {}, [], []),
            ('a layer reaching up', {'floor/Tick.cpp': '#include "core/Row.h"\n'}, [],
             ['floor/Tick.cpp:1: "core/Row.h" is part of lib_core, which lib_floor does not link']),
            ('a header reaching up', {'core/Row.h': '#include "side/List.h"\n'}, [],
             ['core/Row.h:1: "side/List.h" is part of lib_side, which lib_core does not link']),
            ('a layer reaching beside it', {'side/List.cpp': '#include "other/Bar.h"\n'}, [],
             ['side/List.cpp:1: "other/Bar.h" is part of lib_other, which lib_side does not link']),
            ('a header no library lists, in a library\'s folder',
             {'side/Extra.h': '#pragma once\n', 'core/Row.cpp': '#include "side/Extra.h"\n'}, [],
             ['core/Row.cpp:1: "side/Extra.h" is part of lib_side, which lib_core does not link']),
            ('a source no target lists, in a library\'s folder',
             {'floor/New.cpp': '#include "core/Row.h"\n'}, [],
             ['floor/New.cpp:1: "core/Row.h" is part of lib_core, which lib_floor does not link']),
            ('a library reaching into the tests', {'core/Row.cpp': '#include "tests/support/Fake.h"\n'},
             [], ['core/Row.cpp:1: "tests/support/Fake.h" is part of no library; lib_core may not include it']),
            ('a test\'s own header, from the test', {'app/main.cpp': '#include "tests/support/Fake.h"\n'},
             [], []),
            ('a bare include reaching up', {'floor/Tick.cpp': '#include "Row.h"\n'}, ['--allow-bare'],
             ['floor/Tick.cpp:1: "Row.h" is part of lib_core, which lib_floor does not link']),
            ('a bare include, refused', {'side/List.cpp': '#include "List.h"\n'}, [],
             ['side/List.cpp:1: write "side/List.h", the path from the top of the tree']),
            ('a bare include, allowed', {'side/List.cpp': '#include "List.h"\n'}, ['--allow-bare'], []),
            ('a bare name two folders have',
             {'core/Dup.h': '', 'side/Dup.h': '', 'app/main.cpp': '#include "Dup.h"\n'}, ['--allow-bare'],
             ['app/main.cpp:1: "Dup.h" could be any of core/Dup.h, side/Dup.h']),
        ]
        for what, changes, switches, faults in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                graph = make_tree(root, {**GOOD, **changes})
                status, out = run('--graph', graph, *switches, root)
                self.assertEqual(out.splitlines(), faults)
                self.assertEqual(status, 1 if faults else 0)

    def test_fix_writes_every_include_from_the_top(self):
        with tempfile.TemporaryDirectory() as root:
            graph = make_tree(root, {**GOOD,
                                     'side/List.cpp': '#include "List.h"\r\n#include "Tick.h" // why\r\n',
                                     'app/main.cpp': '#include "../side/List.h"\n#include <Row.h>\n'})
            self.assertEqual(run('--fix', root), (0, ''))
            with open(os.path.join(root, 'side/List.cpp'), newline='') as f:
                self.assertEqual(f.read(), '#include "side/List.h"\r\n#include "floor/Tick.h" // why\r\n')
            with open(os.path.join(root, 'app/main.cpp'), newline='') as f:
                self.assertEqual(f.read(), '#include "side/List.h"\n#include <Row.h>\n')
            self.assertEqual(run('--graph', graph, root), (0, ''))
            # A second run has nothing left to do.
            self.assertEqual(run('--fix', root), (0, ''))

    def test_fix_leaves_an_ambiguous_name_and_says_so(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**GOOD, 'core/Dup.h': '', 'side/Dup.h': '', 'app/main.cpp': '#include "Dup.h"\n'})
            status, out = run('--fix', root)
            self.assertEqual((status, out.strip()), (1, 'app/main.cpp:1: "Dup.h" could be any of core/Dup.h, side/Dup.h'))
            with open(os.path.join(root, 'app/main.cpp')) as f:
                self.assertEqual(f.read(), '#include "Dup.h"\n')


if __name__ == '__main__':
    unittest.main()
