#!/usr/bin/env python3
"""Checks tools/check-includes itself, so that a green layers test means the layers are kept.

Usage: CheckIncludesTest.py PATH_TO_CHECK_INCLUDES
"""
import itertools
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

TOOL = None
FIXTURE = Path(__file__).resolve().parent / "fixtures" / "src"
# The order as the folders are meant to stand, lowest first; folders on one step may not
# include each other.
STEPS = [["core"], ["physics", "audio"], ["scene"], ["game", "render"], ["app"]]
# Lower folders that a folder may not include all the same: the renderer knows neither the
# physics nor the sound, only what the game describes.
PASSED_OVER = {"render": {"physics", "audio"}}


def run(src):
    done = subprocess.run([sys.executable, str(TOOL), str(src)], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout.splitlines(), done.stderr


class CheckIncludes(unittest.TestCase):
    def test_fixture_names_the_upward_sideways_and_unknown_includes_only(self):
        # Includes in angle brackets and in comments are not the project's and are not counted.
        code, lines, err = run(FIXTURE)
        where = FIXTURE.relative_to(Path(TOOL).resolve().parent.parent)
        self.assertEqual(lines, [
            f"{where}/game/Game.cpp:5: includes render/Shader.h",
            f"{where}/physics/Body.cpp:4: includes audio/Sound.h",
            f"{where}/render/Renderer.cpp:4: includes game/Game.h",
            f"{where}/render/Renderer.cpp:5: includes physics/Body.h",
            f"{where}/render/Renderer.cpp:6: includes audio/Sound.h",
            f"{where}/scene/Mesh.cpp:6: includes render/Shader.h",
            f"{where}/scene/Mesh.cpp:7: includes rendr/Light.h (folder 'rendr' has no rank)",
        ])
        self.assertEqual(code, 1)
        self.assertEqual(err, "")

    def test_every_pair_of_folders_is_judged_by_the_order(self):
        step = {folder: rank for rank, folders in enumerate(STEPS) for folder in folders}
        expected = []
        with tempfile.TemporaryDirectory() as tmp:
            src = Path(tmp)
            for own in sorted(step):
                (src / own).mkdir()
                others = sorted(step)
                (src / own / "File.cpp").write_text("".join(f'#include "{o}/Other.h"\n' for o in others))
                for number, other in enumerate(others, start=1):
                    if step[other] > step[own] or (step[other] == step[own] and other != own) \
                            or other in PASSED_OVER.get(own, ()):
                        expected.append(f"{src / own / 'File.cpp'}:{number}: includes {other}/Other.h")
            code, lines, err = run(src)
        self.assertEqual(lines, expected)
        self.assertEqual(code, 1)
        self.assertEqual(err, "")

    def test_a_tree_that_only_looks_down_passes_silently(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = Path(tmp)
            for lower, upper in itertools.chain(itertools.pairwise(["core", "audio", "scene", "game", "app"]),
                                                [("scene", "render")]):
                (src / upper).mkdir(exist_ok=True)
                (src / upper / "File.h").write_text(f'#include "{lower}/File.h"\n#include "{upper}/Own.h"\n')
            code, lines, err = run(src)
        self.assertEqual((code, lines, err), (0, [], ""))

    def test_a_missing_folder_is_one_line_and_exit_2(self):
        code, lines, err = run(FIXTURE / "nosuchfolder")
        self.assertEqual(code, 2)
        self.assertEqual(lines, [])
        self.assertEqual(len(err.splitlines()), 1)
        self.assertIn("nosuchfolder' is not a folder", err)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print("usage: CheckIncludesTest.py PATH_TO_CHECK_INCLUDES", file=sys.stderr)
        sys.exit(2)
    TOOL = Path(sys.argv.pop(1))
    unittest.main(verbosity=2)
