#!/usr/bin/env python3
"""Checks tools/check-statics itself, so that a green layers test means no new process-wide state.

Usage: CheckStaticsTest.py PATH_TO_CHECK_STATICS
The fixture tree is the table of cases: a line ending in `caught: NAME[, NAME]` declares state the
check must name there; every other declaration in it is one the check must leave alone.
"""
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = None
FIXTURE = Path(__file__).resolve().parent / "fixtures" / "statics"
CAUGHT = re.compile(r"caught: ([\w:]+(?:, [\w:]+)*)\s*$")


def run(*args):
    done = subprocess.run([sys.executable, str(TOOL), *map(str, args)], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout.splitlines(), done.stderr


def marked(src, shown):
    """`file:line: name` for every name the fixture's comments say must be caught, in the tool's order."""
    lines = []
    for path in sorted(p for p in src.rglob("*") if p.is_file()):
        for number, text in enumerate(path.read_text().splitlines(), start=1):
            if match := CAUGHT.search(text):
                lines += [f"{shown / path.relative_to(src)}:{number}: {name}" for name in match.group(1).split(", ")]
    return lines


class CheckStatics(unittest.TestCase):
    def setUp(self):
        self.src = FIXTURE / "src"
        self.shown = self.src.relative_to(Path(TOOL).resolve().parent.parent)
        self.expected = marked(self.src, self.shown)

    def test_with_no_allow_list_the_marked_names_are_all_it_names(self):
        code, lines, err = run(self.src)
        self.assertEqual(lines, self.expected)
        self.assertEqual((code, err), (1, ""))

    def test_the_allow_list_hides_its_entries_and_names_its_faults(self):
        # An entry without a reason allows nothing; one that matches nothing is stale.
        allowed = FIXTURE / "allowed.txt"
        code, lines, err = run(self.src, allowed)
        shown_list = allowed.relative_to(Path(TOOL).resolve().parent.parent)
        hidden = f"{self.shown}/audio/Mixer.cpp:"
        self.assertEqual(lines, [line for line in self.expected if not (line.startswith(hidden)
                                                                        and line.endswith(": stopFlag"))] + [
            f"{shown_list}:3: audio/Mixer.cpp:seed has no reason",
            f"{shown_list}:4: audio/Gone.cpp:ghost matches nothing (stale)",
        ])
        self.assertEqual((code, err), (1, ""))

    def test_a_tree_whose_state_is_all_allowed_passes_silently(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = Path(tmp) / "src"
            (src / "core").mkdir(parents=True)
            (src / "core" / "Log.cpp").write_text(
                "#include <mutex>\n\nstd::mutex& outputMutex()\n{\n    static std::mutex m;\n    return m;\n}\n")
            allowed = Path(tmp) / "allowed.txt"
            allowed.write_text("# one lock for every line written\ncore/Log.cpp:outputMutex::m  lines never interleave\n")
            self.assertEqual(run(src, allowed), (0, [], ""))

    def test_usage_errors_are_one_line_and_exit_2(self):
        cases = [
            ("a missing folder", [FIXTURE / "nosuchfolder"], "nosuchfolder' is not a folder"),
            ("a missing list", [self.src, FIXTURE / "nosuchlist.txt"], "nosuchlist.txt' is not a file"),
            ("too many arguments", [self.src, FIXTURE / "allowed.txt", "extra"], "usage: check-statics"),
        ]
        for what, args, message in cases:
            with self.subTest(what):
                code, lines, err = run(*args)
                self.assertEqual((code, lines), (2, []))
                self.assertEqual(len(err.splitlines()), 1)
                self.assertIn(message, err)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: CheckStaticsTest.py PATH_TO_CHECK_STATICS", file=sys.stderr)
        sys.exit(2)
    TOOL = Path(sys.argv.pop(1))
    unittest.main(verbosity=2)
