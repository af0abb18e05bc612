#!/usr/bin/env python3
"""The demo cockpit `make run` starts on without a board: three boards that rvx51-cli lists and
shows with keys in use, made whole once and never made over a folder already there."""
import csv
import io
import os
import subprocess
import tempfile
import unittest

CLI = os.environ["RVX51_CLI"]
MAKER = os.environ["RVX51_DEMO_COCKPIT"]
BOARDS = ["GLARESHIELD", "OVERHEAD", "PEDESTAL"]


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True)


class DemoCockpit(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = os.path.join(self.tmp.name, "demo-cockpit")
        made = run(MAKER, self.folder)
        self.assertEqual(made.returncode, 0, made.stderr)
        self.simulate = "--simulate=" + self.folder

    def tearDown(self):
        self.tmp.cleanup()

    def test_the_folder_holds_the_three_boards_and_nothing_is_left_beside_it(self):
        self.assertEqual(sorted(os.listdir(self.folder)), [b + ".xml" for b in BOARDS])
        self.assertEqual(os.listdir(self.tmp.name), ["demo-cockpit"])
        mask = os.umask(0)
        os.umask(mask)
        self.assertEqual(os.stat(self.folder).st_mode & 0o777, 0o777 & ~mask, "made as any folder of the user's")

    def test_rvx51_cli_lists_the_three_boards(self):
        listed = run(CLI, self.simulate, "list")
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertEqual(listed.stdout, "".join(b + "\n" for b in BOARDS))

    def test_every_board_shows_keys_in_use_and_no_keys_shared_by_two_inputs(self):
        for board in BOARDS:
            with self.subTest(board=board):
                shown = run(CLI, self.simulate, "show", "--board", "--serial", board)
                self.assertEqual(shown.returncode, 0, shown.stderr)
                self.assertIn("Key set: own keys", shown.stdout)
                self.assertNotIn("Same keys on several inputs", shown.stdout)
        sheet = run(CLI, self.simulate, "show", "--format=csv", "--all")
        self.assertEqual(sheet.returncode, 0, sheet.stderr)
        rows = list(csv.DictReader(io.StringIO(sheet.stdout)))
        for board in BOARDS:
            keys = [row for row in rows if row["board"] == board]
            self.assertGreaterEqual(len(keys), 16, board + " has few keys in use")
            self.assertTrue(all(row["key"].strip() for row in keys), board)
        pages = {(row["board"], row["page"]) for row in rows}
        self.assertIn(("OVERHEAD", "2"), pages, "one board shows its switch inputs in use")

    def test_a_folder_already_there_is_left_as_it_is(self):
        kept = os.path.join(self.folder, "PEDESTAL.xml")
        with open(kept, "a") as f:
            f.write("<!-- changed -->\n")
        before = {name: open(os.path.join(self.folder, name)).read() for name in os.listdir(self.folder)}
        again = run(MAKER, self.folder)
        self.assertNotEqual(again.returncode, 0)
        self.assertIn("already exists", again.stderr)
        after = {name: open(os.path.join(self.folder, name)).read() for name in os.listdir(self.folder)}
        self.assertEqual(after, before)
        self.assertEqual(os.listdir(self.tmp.name), ["demo-cockpit"])


class DemoCockpitInTheWay(unittest.TestCase):
    """What stands where the cockpit should go is named, and left as it is."""

    def test_each_thing_in_the_way_is_named(self):
        with tempfile.TemporaryDirectory() as tmp:
            folder = os.path.join(tmp, "demo-cockpit")
            cases = [
                ("a dangling link", lambda: os.symlink(os.path.join(tmp, "gone"), folder),
                 "a symbolic link to nothing (" + os.path.join(tmp, "gone") + ") is there"),
                ("a file", lambda: open(folder, "w").close(), "a file is there, not a folder"),
                ("a folder", lambda: os.mkdir(folder), "already exists"),
            ]
            for what, make, said in cases:
                with self.subTest(what=what):
                    make()
                    made = run(MAKER, folder)
                    self.assertEqual(made.returncode, 1)
                    self.assertEqual(made.stderr, folder + ": " + said + "; no demo cockpit made\n")
                    if os.path.isdir(folder) and not os.path.islink(folder):
                        os.rmdir(folder)
                    else:
                        os.remove(folder)

    def test_an_empty_folder_or_a_folder_at_a_boards_name_says_why_no_board_starts(self):
        with tempfile.TemporaryDirectory() as tmp:
            listed = run(CLI, "--simulate=" + tmp, "list")
            self.assertEqual(listed.returncode, 1)
            self.assertTrue(listed.stderr.startswith(tmp + ": the folder holds no board's file (NAME.xml)\n"),
                            listed.stderr)
            os.mkdir(os.path.join(tmp, "PEDESTAL.xml"))
            listed = run(CLI, "--simulate=" + tmp, "list")
            self.assertTrue(listed.stderr.startswith(
                os.path.join(tmp, "PEDESTAL.xml") + ": a folder, not a board's file; board not started\n"),
                listed.stderr)


if __name__ == "__main__":
    unittest.main()
