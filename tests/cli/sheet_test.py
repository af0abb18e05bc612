#!/usr/bin/env python3
"""rvx51-cli's assignment sheets read back as a browser and a spreadsheet would read them."""
import csv
import html.parser
import io
import os
import subprocess
import sys
import tempfile
import unittest
import xml.sax.saxutils

CLI = os.environ["RVX51_CLI"]
# Windows file names hold no < > " and no control characters: the boards named by them there
# have serials without those.
WINDOWS_NAMES = os.environ.get("RVX51_WINDOWS_NAMES") == "1"

# Channel 3 an encoder + pushbutton sending ctl+F5, F6 and shft+Q; switch 7 a pushbutton sending
# F5 (as channel 3's first input does); channel 3's unused D OFF slot holds a key; 20 ms, 5 ms.
CONFIG = [0] * 80
CONFIG[2] = 0x11
CONFIG[16:32] = [1] * 16
CONFIG[40], CONFIG[41], CONFIG[34] = 20, 5, 10
CONFIG[45] = 1
CONFIG[48 + 6] = 0x10
CONFIG[64 + 2] = 0x01
MODIFIER = [0] * 128
USAGE = [0] * 128
MODIFIER[2], USAGE[2] = 0x01, 0x3E  # channel 3 A UP or ON: ctl+F5
USAGE[18] = 0x3F                    # channel 3 A DOWN or OFF: F6
MODIFIER[34], USAGE[34] = 0x02, 0x14  # channel 3 B UP or ON: shft+Q
USAGE[82] = 0x3A                    # channel 3 D OFF: not used by the function
MODIFIER[102], USAGE[102] = 0x10, 0x3E  # switch 7 UP or ON: right Control + F5, shown as ctl+F5


def config_file(path, usage=None, modifier=None, names=None):
    """names: the inputs' names by their elements, {"n3A": "HDG knob"}."""
    def group(name, letter, values, extra=""):
        return "<%s>%s%s</%s>" % (name, "".join("<%s%d>%d</%s%d>" % (letter, i, v, letter, i)
                                                for i, v in enumerate(values)), extra, name)
    named = "".join("<%s>%s</%s>" % (element, xml.sax.saxutils.escape(text), element)
                    for element, text in (names or {}).items())
    with open(path, "w", encoding="utf-8") as f:
        f.write("<?xml version=\"1.0\"?><Arrays>%s%s%s</Arrays>" % (
            group("Configuration", "c", CONFIG, named), group("Modifier", "m", modifier or MODIFIER),
            group("UsageID", "u", usage or USAGE)))


class Tables(html.parser.HTMLParser):
    """Every table's rows of cell texts, the h1 texts, and what should never be there."""

    def __init__(self):
        super().__init__()
        self.tables, self.h1, self.scripts, self.links = [], [], 0, []
        self.cell = self.heading = None

    def handle_starttag(self, tag, attrs):
        if tag == "table":
            self.tables.append([])
        elif tag == "tr":
            self.tables[-1].append([])
        elif tag in ("td", "th"):
            self.cell = ""
        elif tag == "h1":
            self.heading = ""
        elif tag == "script":
            self.scripts += 1
        for name, value in attrs:
            if name in ("src", "href"):
                self.links.append(value)

    def handle_endtag(self, tag):
        if tag in ("td", "th"):
            self.tables[-1][-1].append(self.cell)
            self.cell = None
        elif tag == "h1":
            self.h1.append(self.heading)
            self.heading = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        if self.heading is not None:
            self.heading += data


class Sheets(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.serial = "A&'b" if WINDOWS_NAMES else 'A<&">b'
        self.board = os.path.join(self.dir.name, self.serial + ".xml")
        config_file(self.board)
        self.file = os.path.join(self.dir.name, "panel.xml")
        config_file(self.file)

    def tearDown(self):
        self.dir.cleanup()

    def run_cli(self, *args):
        # No names kept for the board but those a test gives it.
        env = dict(os.environ, SOURCE_DATE_EPOCH="1781827200", XDG_DATA_HOME=os.path.join(self.dir.name, "data"))
        done = subprocess.run([CLI, "--simulate=" + self.board] + list(args), capture_output=True, env=env,
                              cwd=self.dir.name)
        self.assertEqual(done.returncode, 0, done.stderr)
        return done.stdout.decode("utf-8")

    def test_html_holds_every_table_escaped_and_self_contained(self):
        page = self.run_cli("show", "--format=html", "board:" + self.serial, self.file)
        self.assertIn("A&amp;&#39;b" if WINDOWS_NAMES else "A&lt;&amp;&quot;&gt;b", page)
        self.assertNotIn(self.serial, page)
        parsed = Tables()
        parsed.feed(page)
        self.assertEqual(parsed.h1, [self.serial, "panel.xml"])
        self.assertEqual(parsed.scripts, 0)
        self.assertEqual(parsed.links, [])
        self.assertIn("2026-06-19", page)
        self.assertIn("@media print", page)
        self.assertIn("size: landscape", page)
        channels, switches, parameters, same = parsed.tables[:4]
        self.assertEqual(channels[0], ["Channel", "Function", "Reduction", "Phase A Only", "Overrun On",
                                       "A UP or ON", "A DOWN or OFF", "B UP or ON", "B DOWN or OFF", "D ON", "D OFF"])
        self.assertEqual(channels[3], ["3", "Encoder + PushBtn", "1:1", "no", "no", "ctl+F5", "F6", "shft+Q", "", "", ""])
        self.assertEqual(channels[1], ["1", "-", "", "no", "no", "", "", "", "", "", ""])
        self.assertEqual(switches[7], ["7", "Pushbutton", "ctl+F5", ""])
        self.assertEqual(dict((row[0], row[1]) for row in parameters),
                         {"Keystroke length": "20 ms", "Keystroke pause": "5 ms", "Autorepeat rate": "10 per second",
                          "Autorepeat on": "channel 3 A", "Key set": "own keys"})
        self.assertEqual(same[1], ["ctl+F5", "channel 3 A UP or ON and switch 7 UP or ON"])
        self.assertEqual(len(parsed.tables), 9)  # the same four for the file, then the keys both send
        both = parsed.tables[8]
        self.assertEqual(both[0], ["Keys", "Inputs"])
        self.assertEqual(both[1], ["ctl+F5", ", ".join(board + " " + input for board in (self.serial, "panel.xml")
                                                       for input in ("channel 3 A UP or ON", "switch 7 UP or ON"))])
        self.assertLess(page.index("Same keys on several boards:"), page.index("</body>"))
        self.assertGreater(page.index("Same keys on several boards:"), page.rindex('<section class="board">'))

    def test_csv_has_one_row_per_slot_in_use(self):
        rows = list(csv.reader(io.StringIO(self.run_cli("show", "--format=csv", "--all"), newline="")))
        # The name column is there for a board without names too, empty: every sheet has the same columns.
        self.assertEqual(rows[0], ["board", "page", "number", "input", "name", "function", "key", "modifier",
                                   "usage_id"])
        self.assertEqual(rows[1:], [
            [self.serial, "1", "3", "channel 3 A UP or ON", "", "Encoder + PushBtn", "ctl+F5", "1", "62"],
            [self.serial, "1", "3", "channel 3 A DOWN or OFF", "", "Encoder + PushBtn", "F6", "0", "63"],
            [self.serial, "1", "3", "channel 3 B UP or ON", "", "Encoder + PushBtn", "shft+Q", "2", "20"],
            [self.serial, "2", "7", "switch 7 UP or ON", "", "Pushbutton", "ctl+F5", "16", "62"],
        ])

    def test_no_csv_cell_is_a_formula(self):
        # What a spreadsheet would run: key texts and names starting = + - @, a tab or a CR.
        usage, modifier = list(USAGE), list(MODIFIER)
        usage[2], usage[18] = 0x2E, 0x2D  # channel 3 A UP or ON: =+key; A DOWN or OFF: -_key
        modifier[2] = 0
        names = ["=1+1", "+x", "-x", "@x"] + ([] if WINDOWS_NAMES else ["\tx", "\rx"])
        files = [os.path.join(self.dir.name, name + ".xml") for name in names]
        for f in files:
            config_file(f, usage, modifier)
        # The same names as boards' serials, and as files named on the command line.
        boards = ["--simulate=" + f for f in files]
        done = subprocess.run([CLI] + boards + ["show", "--format=csv", "--all"], capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        from_boards = list(csv.reader(io.StringIO(done.stdout.decode("utf-8"), newline="")))[1:]
        from_files = list(csv.reader(io.StringIO(self.run_cli("show", "--format=csv", *files), newline="")))[1:]
        # Serials show a tab or a CR escaped, which starts the cell with a backslash.
        shown = ["'=1+1", "'+x", "'-x", "'@x"] + ([] if WINDOWS_NAMES else ["\\x09x", "\\x0Dx"])
        self.assertEqual([row[0] for row in from_boards][::4], shown)
        self.assertEqual([row[0] for row in from_files][::4], ["'" + name + ".xml" for name in names])
        for rows in (from_boards, from_files):
            self.assertEqual([row[6] for row in rows][:4], ["'=+key", "'-_key", "shft+Q", "ctl+F5"])
            for row in rows:
                for cell in row:
                    self.assertNotIn(cell[:1], ("=", "+", "-", "@", "\t", "\r"), row)

    def test_serials_that_turn_text_around_show_escaped(self):
        end, shown_end = ("\u2028", "\\u2028") if WINDOWS_NAMES else ("\n", "\\x0A")
        board = os.path.join(self.dir.name, "R\u202eLTR" + end + ".xml")
        config_file(board)
        done = subprocess.run([CLI, "--simulate=" + board, "show", "--format=html", "--all"], capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        parsed = Tables()
        parsed.feed(done.stdout.decode("utf-8"))
        self.assertEqual(parsed.h1, ["R\\u202ELTR" + shown_end])

    def test_named_inputs_have_their_names_in_both_sheets(self):
        # Names a browser and a spreadsheet must take as text: markup, a formula, beyond ASCII.
        named = os.path.join(self.dir.name, "named.xml")
        config_file(named, names={"n3A": "HDG & <knob>", "n3B": "Baro \u00fcber", "n7S": "=Gear \u2708"})
        page = self.run_cli("show", "--format=html", named, self.file)
        self.assertIn("HDG &amp; &lt;knob&gt;", page)
        self.assertNotIn("<knob>", page)
        parsed = Tables()
        parsed.feed(page)
        channels, switches, parameters, same = parsed.tables[:4]
        self.assertEqual(channels[0], ["Channel", "Function", "Reduction", "Phase A Only", "Overrun On",
                                       "A name", "A UP or ON", "A DOWN or OFF", "B name", "B UP or ON", "B DOWN or OFF",
                                       "D name", "D ON", "D OFF"])
        self.assertEqual(channels[3], ["3", "Encoder + PushBtn", "1:1", "no", "no", "HDG & <knob>", "ctl+F5", "F6",
                                       "Baro \u00fcber", "shft+Q", "", "", "", ""])
        self.assertEqual(channels[1], ["1", "-", "", "no", "no", "", "", "", "", "", "", "", "", ""])
        self.assertEqual(switches[0], ["Switch", "Function", "Name", "UP or ON", "DOWN or OFF"])
        self.assertEqual(switches[7], ["7", "Pushbutton", "=Gear \u2708", "ctl+F5", ""])
        self.assertEqual(same[1], ["ctl+F5", "HDG & <knob> (channel 3 A UP or ON) and =Gear \u2708 (switch 7 UP or ON)"])
        # The file without names has the tables it always had.
        self.assertEqual(len(parsed.tables[4][0]), 11)
        self.assertEqual(parsed.tables[5][7], ["7", "Pushbutton", "ctl+F5", ""])
        self.assertEqual(parsed.tables[8][1], ["ctl+F5", ", ".join([
            "named.xml HDG & <knob> (channel 3 A UP or ON)", "named.xml =Gear \u2708 (switch 7 UP or ON)",
            "panel.xml channel 3 A UP or ON", "panel.xml switch 7 UP or ON"])])

        rows = list(csv.reader(io.StringIO(self.run_cli("show", "--format=csv", named, "board:" + self.serial),
                                           newline="")))
        self.assertEqual(rows[0], ["board", "page", "number", "input", "name", "function", "key", "modifier",
                                   "usage_id"])
        self.assertEqual([row[3:5] for row in rows[1:]], [
            ["channel 3 A UP or ON", "HDG & <knob>"], ["channel 3 A DOWN or OFF", "HDG & <knob>"],
            ["channel 3 B UP or ON", "Baro \u00fcber"], ["switch 7 UP or ON", "'=Gear \u2708"],
            ["channel 3 A UP or ON", ""], ["channel 3 A DOWN or OFF", ""], ["channel 3 B UP or ON", ""],
            ["switch 7 UP or ON", ""]])
        self.assertEqual(rows[4], ["named.xml", "2", "7", "switch 7 UP or ON", "'=Gear \u2708", "Pushbutton", "ctl+F5", "16",
                                   "62"])

    def test_the_date_follows_source_date_epoch(self):
        self.assertIn("Key assignments, 2026-06-19", self.run_cli("show", "--format=html", self.file))


if __name__ == "__main__":
    unittest.main(verbosity=2)
