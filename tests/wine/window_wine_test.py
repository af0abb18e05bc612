#!/usr/bin/env python3
"""The Windows build's window under Wine, on the X server of the test run, held against the
Linux build's window on the same simulated board.

    window_wine_test.py --windows-build DIR --linux-build DIR --out DIR

Both windows write their control trees (RVX51_DUMP_CONTROLS) once started and whenever they
change; the test reads them, clicks with xdotool and types with XTest (real X keycodes, as a
keyboard sends them, so that the layout of the X server decides what Wine and GTK make of them).
Checks, in order: the Windows window reads its board without being given the keyboard; its
controls at 96 DPI lie where the Linux window's lie, and its drop-down lists draw their text in
the middle of the box; screenshots of its four pages; keys typed under a US and a German layout
land in a slot alike on both builds; a key after a menu, after the keyboard went to another
window with a modifier held, after a click with Control held, carries the modifiers held at its
own press alone, on both builds; a focused check box shows its focus; Save and Load of a file
with a Unicode name; at 120 and 144
DPI, where it no longer fits the screen, the pages' controls lie where they lie at 96 DPI, the top
strip's controls all lie in the client area, every label fits and every list's text is in the
middle of its box.
"""
import argparse
import ctypes
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
STARTED = " Configuration upload complete"
NOTEBOOK = "notebook"  # the toolkit's name for a notebook it was given none for
PAGES = ["Channel Inputs 1 ...  16", "Switch Inputs 1 ... 16", "Parameters", "Input Names"]
FAILURES = []


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        FAILURES.append(what)
    return condition


def wait_for(predicate, what, limit=90):
    """Polls until the predicate holds; the limit only ends a run that went wrong."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


class Dump:
    """One control tree as a window wrote it (see src/frame/control_dump.h)."""

    def __init__(self, text):
        self.rows = []
        self.extra = {}
        for line in text.splitlines():
            fields = line.split("\t")
            if len(fields) == 11:
                name, parent, cls, ident, pos, size, screen, kind, enabled, width, label = fields
                x, y = map(int, pos.split(","))
                w, h = map(int, size.split("x"))
                sx, sy = map(int, screen.split(","))
                self.rows.append(dict(name=name, parent=int(parent), cls=cls, id=int(ident), x=x, y=y,
                                      w=w, h=h, sx=sx, sy=sy, kind=kind, enabled=enabled == "1",
                                      text_width=int(width), label=label))
            elif len(fields) == 2:
                self.extra[fields[0]] = fields[1]
        self.by_id = {row["id"]: row for row in self.rows}

    @staticmethod
    def read(path):
        """The dump, or None while there is none whole: its last line is the client's place."""
        try:
            dump = Dump(Path(path).read_text(encoding="utf-8"))
        except (FileNotFoundError, UnicodeDecodeError, ValueError):
            return None
        return dump if "client" in dump.extra else None

    def status(self):
        return self.extra.get("status", "").replace("\\t", "\t")

    def named(self, name):
        return next(row for row in self.rows if row["name"] == name)

    def field(self, row):
        """Where a drop-down list draws its selection, in 96-DPI pixels within it, and the height
        of its text: (x, y, w, h, text height), or None where the toolkit does not say."""
        value = self.extra.get("field:" + row["name"])
        return tuple(map(int, value.split(","))) if value else None

    def client_size(self):
        """The client area's width and height in 96-DPI pixels."""
        scale = int(self.extra["dpi"]) / 96
        return tuple(int(v) / scale for v in self.extra["size"].split(","))

    def strip(self):
        """The top strip: the frame's own controls, the notebook's siblings."""
        frame = self.named(NOTEBOOK)["parent"]
        return [row for row in self.rows if row["parent"] == frame and row["name"] != NOTEBOOK]

    def screen_point(self, row, dx=None, dy=None):
        """A point of the control on the screen, its middle unless told (in 96-DPI pixels)."""
        scale = int(self.extra["dpi"]) / 96
        x = row["w"] // 2 if dx is None else dx
        y = row["h"] // 2 if dy is None else dy
        return row["sx"] + round(x * scale), row["sy"] + round(y * scale)


class Keyboard:
    """Real key events with X keycodes through XTest, as tests/window/x_keyboard.h sends them."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        assert self.display, "no X display"

    def key(self, code, down):
        self.xtst.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
        self.x11.XSync(self.display, 0)

    def chord(self, *codes):
        """Presses the keys in order and releases them in reverse, a moment apart as fingers do."""
        for code in codes:
            self.key(code, True)
            time.sleep(0.05)
        for code in reversed(codes):
            self.key(code, False)
            time.sleep(0.05)


# X keycodes (evdev code + 8) of a PC keyboard, named by what the US layout prints on the key.
KEY = dict(ctrl=37, shift=50, alt=64, altgr=108, win=133, f5=71, f9=75, q=24, y=29, z=52, a=38, f=41,
           semicolon=47, right=114, left=113, escape=9, enter=36, home=110, end=115, v=55, kpenter=104, menu=135,
           tab=23)


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


class OtherWindow:
    """A plain X window of another client, for the keyboard to go to and come back from."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + \
            [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
        self.x11.XCreateSimpleWindow.restype = ctypes.c_ulong
        for name in ("XMapWindow", "XDestroyWindow"):
            getattr(self.x11, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(None)
        assert self.display, "no X display"
        root = self.x11.XDefaultRootWindow(self.display)
        # Below the windows of the test, where no click of it lands.
        self.id = self.x11.XCreateSimpleWindow(self.display, root, 0, 900, 200, 100, 0, 0, 0xFFFFFF)
        self.x11.XMapWindow(self.display, self.id)
        self.x11.XSync(self.display, 0)
        time.sleep(0.3)

    def close(self):
        self.x11.XDestroyWindow(self.display, self.id)
        self.x11.XCloseDisplay(self.display)


def window_id():
    """The X window of a build's frame, found by its title among the windows shown."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "RVX51 Configuration Utility$"],
                           capture_output=True, text=True).stdout.split()
    if not found:
        raise AssertionError("no frame window shown")
    return found[-1]


def click(point):
    # xdotool's --sync waits for the pointer to move: it never returns when the pointer is there
    # already (a second click on the same button), so it comes from a pixel away.
    xdotool("mousemove", point[0] + 1, point[1])
    xdotool("mousemove", "--sync", point[0], point[1], "click", "1")


def set_layout(layout):
    subprocess.run(["setxkbmap", layout], check=True)


def windows_path(path):
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


class Window:
    """One build's window, started on a board file and read through its dump."""

    def __init__(self, name, command, env, dump_path):
        self.name, self.dump_path = name, Path(dump_path)
        self.dump_path.unlink(missing_ok=True)
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def dump(self):
        return Dump.read(self.dump_path)

    def wait(self, predicate, what, limit=90):
        def holds():
            if self.process.poll() is not None:
                raise AssertionError(f"{self.name} ended ({self.process.returncode}) waiting for {what}")
            d = self.dump()
            return d if d is not None and predicate(d) else None
        return wait_for(holds, f"{self.name}: {what}", limit)

    def started(self):
        return self.wait(lambda d: d.status() != "" and d.extra.get("client"), "start-up")

    def stop(self):
        self.process.kill()
        self.process.wait()


class Wine:
    def __init__(self, prefix, exe_dir):
        self.prefix, self.exe_dir = Path(prefix), Path(exe_dir)

    def environment(self, dpi):
        lines = subprocess.run([HERE / "wine-prefix.sh", self.prefix, str(dpi)], check=True,
                               capture_output=True, text=True).stdout.split()
        env = dict(os.environ)
        env.update(line.split("=", 1) for line in lines)
        return env

    def window(self, board, dump, dpi=96):
        env = self.environment(dpi)
        env["RVX51_DUMP_CONTROLS"] = windows_path(dump)
        return Window(f"Windows window at {dpi} DPI",
                      ["wine", str(self.exe_dir / "rvx51-config.exe"), "--simulate=" + windows_path(board)],
                      env, dump)

    def stop(self, window):
        env = self.environment_quiet()
        subprocess.run(["wineserver", "-k"], env=env, stderr=subprocess.DEVNULL)
        window.process.wait()

    def environment_quiet(self):
        env = dict(os.environ, WINEPREFIX=str(self.prefix), WINEDEBUG="-all")
        return env


def linux_window(build, board, dump):
    env = dict(os.environ, RVX51_DUMP_CONTROLS=str(dump))
    return Window("Linux window", [str(Path(build) / "rvx51-config"), "--simulate=" + str(board)], env, dump)


def compare_layouts(linux, windows):
    """Control for control: the same controls in the same order, with the same ids, texts and
    states; places and sizes alike, but for static texts (sized to their text: fonts differ) and
    the notebook's pages (placed under tabs the platform draws), which are compared by name and id."""
    differences = []
    if [r["name"] for r in linux.rows] != [r["name"] for r in windows.rows]:
        differences.append("the controls differ: " +
                           str(sorted(set(r["name"] for r in linux.rows) ^ set(r["name"] for r in windows.rows))))
        return differences
    for a, b in zip(linux.rows, windows.rows):
        fields = ["cls", "id", "kind", "enabled"]
        if a["kind"] == "text":
            fields += ["x", "y", "label"]
        elif a["kind"] == "control":
            fields += ["x", "y", "w", "h", "label"]
        for field in fields:
            if a[field] != b[field]:
                differences.append(f"{a['name']} {field}: Linux {a[field]!r}, Windows {b[field]!r}")
    return differences


# The room a control's own parts take beside its text, in 96-DPI pixels: a button's edges, a
# check box's box and gap, a choice's arrow and edges.
ROOM = {"wxButton": 6, "wxToggleButton": 6, "wxCheckBox": 18, "wxChoice": 20}


def cut_labels(dump):
    cut = []
    for row in dump.rows:
        field = dump.field(row) if row["cls"] == "wxChoice" else None
        if field is not None:
            # The text starts two pixels inside the field and may reach the focus mark, one pixel
            # inside its right edge; half a pixel of 96 DPI for the rounding of both to those pixels.
            inset = 3 * 96 / int(dump.extra["dpi"])
            if row["label"].strip() and row["text_width"] + inset > field[2] + 0.5:
                cut.append(f"{row['name']} {row['label']!r}: text {row['text_width']} + {inset:.1f} > field {field[2]}")
            continue
        room = ROOM.get(row["cls"])
        if room is not None and row["label"].strip() and row["text_width"] + room > row["w"]:
            cut.append(f"{row['name']} {row['label']!r}: text {row['text_width']} + {room} > {row['w']}")
        if row["kind"] == "text" and row["text_width"] > row["w"]:
            cut.append(f"{row['name']} {row['label']!r}: text {row['text_width']} > {row['w']}")
    return cut


def rest_pointer(dump):
    """The pointer rests on the status bar: no tooltip over the window, and the keyboard (which
    follows the pointer without a window manager) stays with it."""
    scale = int(dump.extra["dpi"]) / 96
    cx, cy = map(int, dump.extra["client"].split(","))
    width, height = dump.client_size()
    xdotool("mousemove", "--sync", cx + round(min(600, width / 2) * scale), cy + round((height - 9) * scale))


def strip_outside(dump):
    """The top strip's controls not whole inside the client area, or reaching into the notebook."""
    width, height = dump.client_size()
    notebook = dump.named(NOTEBOOK)
    outside = []
    for row in dump.strip():
        if row["x"] < 0 or row["y"] < 0 or row["x"] + row["w"] > width or row["y"] + row["h"] > notebook["y"]:
            outside.append(f"{row['name']} {row['x']},{row['y']} {row['w']}x{row['h']} "
                           f"(client {width:.0f}x{height:.0f}, notebook at {notebook['y']})")
    return outside


def grey_pixels(x, y, w, h):
    """The screen's pixels in a rectangle as rows of grey levels."""
    data = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-colorspace",
                           "Gray", "-depth", "8", "gray:-"], check=True, capture_output=True).stdout
    return [data[row * w:(row + 1) * w] for row in range(h)]


def off_centre_choices(dump):
    """The drop-down lists of the page shown whose text is not drawn in the middle of their box:
    the rows of the text's dark pixels, against the box's edges, on the screen."""
    settled_window(dump, "its drop-down lists")
    scale = int(dump.extra["dpi"]) / 96
    pages = [row["id"] for row in dump.rows if row["kind"] == "page"]
    shown = pages[PAGES.index(dump.named(NOTEBOOK)["label"])]
    off = []
    for row in dump.rows:
        field = dump.field(row) if row["cls"] == "wxChoice" else None
        if field is None or not row["label"].strip() or not row["enabled"]:
            continue
        if row["parent"] in pages:
            page = dump.by_id[row["parent"]]
            if page["id"] != shown or row["sy"] + row["h"] * scale > page["sy"] + page["h"] * scale:
                continue  # on a page not shown, or scrolled out of its view
        fx, fy, fw, fh, _ = field
        x, y = dump.screen_point(row, dx=fx + 2, dy=fy)
        w, h = round((fw - 4) * scale), round(fh * scale)
        ink = [i for i, line in enumerate(grey_pixels(x, y, w, h)) if min(line) < 100]
        if not ink:
            off.append(f"{row['name']} {row['label']!r}: no text drawn")
            continue
        above, below = ink[0], h - 1 - ink[-1]
        # Ascenders and descenders differ: a row or two of the font's own, more at a larger scale.
        if abs(above - below) > 2 + round(2 * scale):
            off.append(f"{row['name']} {row['label']!r}: {above} pixels above the text, {below} below")
    return off


def settled_window(dump, what):
    """The window's picture from the X server (the client area and the menu bar above it), once
    it has drawn what its start or a page change asked for: two pictures in a row agree."""
    scale = int(dump.extra["dpi"]) / 96
    cx, cy = map(int, dump.extra["client"].split(","))
    menu = round(24 * scale)
    width, height = map(int, dump.extra["size"].split(","))
    geometry = f"{width}x{height + menu}+{cx}+{max(cy - menu, 0)}"

    def pixels():
        return subprocess.run(["import", "-window", "root", "-crop", geometry, "+repage", "ppm:-"],
                              check=True, capture_output=True).stdout

    rest_pointer(dump)
    previous = [pixels()]

    def settled():
        time.sleep(0.3)
        current = pixels()
        same = current == previous[0]
        previous[0] = current
        return current if same else None

    return wait_for(settled, f"the window to settle for {what}", 30)


def screenshot(dump, path):
    image = settled_window(dump, Path(path).name)
    subprocess.run(["convert", "ppm:-", str(path)], input=image, check=True)


def screen_pixels(x, y, w, h):
    """The screen's pixels in a rectangle, row by row, as (r, g, b)."""
    ppm = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8",
                          "ppm:-"], check=True, capture_output=True).stdout
    # P6, width, height, maximum, each followed by one blank, then the pixels.
    data = ppm.split(maxsplit=4)[4]
    return [[tuple(data[3 * (row * w + col):3 * (row * w + col) + 3]) for col in range(w)] for row in range(h)]


def focus_mark(window, out):
    """Tab from a check box of the channel grid (a click gives it the keyboard; a second one puts
    its tick back) to the next: the edge of the one focused is drawn, that of one not focused is
    the page's; returns the two edges (the top row of each control's pixels)."""
    dump = show_page(window, window.dump(), PAGES[0])
    first = dump.named("WxCheckBox1")
    for _ in range(2):
        click(dump.screen_point(first))
        time.sleep(0.3)
    window.wait(lambda d: d.extra.get("focus") == "WxCheckBox1", "the check box focused by a click", 10)
    rest_pointer(dump)
    Keyboard().chord(KEY["tab"])
    dump = window.wait(lambda d: d.extra.get("focus") == "WxCheckBox17", "Tab to the next check box", 10)
    screenshot(dump, out / "wine-focused-check-box.png")
    focused, unfocused = dump.named("WxCheckBox17"), dump.named("WxCheckBox19")
    return [screen_pixels(box["sx"], box["sy"], box["w"], box["h"])[0] for box in (focused, unfocused)]


def check_focus_mark(edges):
    focused, unfocused = edges
    check(len(set(focused)) == 1 and focused[0] != unfocused[len(unfocused) // 2],
          f"a focused check box without a text shows its focus: its edge {sorted(set(focused))}, "
          f"unfocused {sorted(set(unfocused))}")


def show_page(window, dump, title):
    """Gives the tabs the keyboard (a click on the first tab while it is shown) and walks them
    with the arrow keys to the page."""
    current = PAGES.index(dump.named(NOTEBOOK)["label"])
    target = PAGES.index(title)
    if current == target:
        return dump
    if current == 0:
        click(dump.screen_point(dump.named(NOTEBOOK), dx=30, dy=10))
    keyboard = Keyboard()
    step = 1 if target > current else -1
    for index in range(current + step, target + step, step):
        keyboard.chord(KEY["right"] if step > 0 else KEY["left"])
        dump = window.wait(lambda d: d.named(NOTEBOOK)["label"] == PAGES[index], f"page {PAGES[index]!r}", 10)
    return dump


def enabled_key_buttons(dump):
    numbers = [n for n in range(7, 71)] + [n for n in range(73, 105)]
    buttons = [row for row in (dump.named(f"WxButton{n}") for n in numbers) if row["enabled"]]
    if not buttons:
        raise AssertionError("no key button enabled on page 1")
    return buttons


def first_enabled_key_button(dump):
    return enabled_key_buttons(dump)[0]


# Keys typed into a slot, under each layout; what the slot reads where a build must say it.
KEY_CASES = {
    "us": [(("ctrl", "f5"), " ctl+F5"), (("shift", "a"), " shft+A"), (("win",), "refused"),
           (("kpenter",), " NumEnter"), (("shift", "win"), "refused"), (("menu",), " App")],
    # The German layout's Z sits where the UK layout has Y (the X keycode KEY["y"]), and so on.
    # AltGr: Wine's X11 driver passes it as a key code of its own, without Windows' fake Control.
    "de": [(("y",), " Y"), (("z",), " Z"), (("altgr", "q"), " alt+Q")],
}
# Not yet passing under Wine 8 (run with --open): with Control and AltGr held, Wine's X11 driver
# passes no key-down for the next key, and it gives the German layout's Ö key a made-up scan code.
OPEN_KEY_CASES = {"de": [(("ctrl", "altgr", "semicolon"), " alt+ctl+;key")]}


# The main block, number row and keypad of a 105-key ISO keyboard by X keycode, and what a key
# button reads for each under any layout: the key at that position, as a US keyboard names it
# (a backslash as the dump writes it, doubled).
POSITIONS = {
    49: " ^key", 10: " 1", 11: " 2", 12: " 3", 13: " 4", 14: " 5", 15: " 6", 16: " 7", 17: " 8", 18: " 9",
    19: " 0", 20: " -_key", 21: " =+key", 22: " Bspc",
    23: " Tab", 24: " Q", 25: " W", 26: " E", 27: " R", 28: " T", 29: " Y", 30: " U", 31: " I", 32: " O",
    33: " P", 34: " [key", 35: " ]key", 36: " Enter",
    38: " A", 39: " S", 40: " D", 41: " F", 42: " G", 43: " H", 44: " J", 45: " K", 46: " L", 47: " ;key",
    48: " '@key", 51: " #~key",
    94: " \\\\|key", 52: " Z", 53: " X", 54: " C", 55: " V", 56: " B", 57: " N", 58: " M", 59: " ,<key",
    60: " .>key", 61: " /?key", 65: " Spc",
    106: " Num/", 63: " Num*", 82: " Num-", 86: " Num+", 104: " NumEnter", 79: " Num7", 80: " Num8",
    81: " Num9", 83: " Num4", 84: " Num5", 85: " Num6", 87: " Num1", 88: " Num2", 89: " Num3", 90: " Num0",
    91: " Num.",
}
# Keys of the German layout that Wine's X11 driver (Wine 8) cannot place (ß, ü, ö, ä): it lends
# them made-up scan codes from 0x60 up, ä getting F13's. The Windows build refuses them rather
# than store another key; the core tests hold its mapping of the scan codes Windows sends.
WINE_UNPLACED = {"de": {20, 34, 47, 48}}
# Its dead keys (^ and ´) go to its X input method and reach the window as no key-down at all,
# and the key after one goes to the compose: not typed into the Windows build.
WINE_DEAD = {"de": {49, 21}}
REFUSED = " Key not available on the board: "
STILL_ARMED = ("refused", "(nothing)")


def type_into(window, keyboard, button, codes, armed):
    """Arms the key button (unless it is still armed) and types a chord into it; returns what the
    button reads after it, "refused" where the window refused the key or "(nothing)" where it saw
    none (the button still armed either way)."""
    before = window.dump()
    label, status = before.named(button["name"])["label"], before.status()
    if not armed:
        click(before.screen_point(button))
        time.sleep(0.3)
    keyboard.chord(*codes)
    try:
        d = window.wait(lambda d: d.named(button["name"])["label"] != label or d.status() != status,
                        f"X keycodes {codes} in {button['name']}", 4)
    except AssertionError:
        return "(nothing)"
    if d.status().startswith(REFUSED) and d.named(button["name"])["label"] == label:
        return "refused"
    return d.named(button["name"])["label"]


def type_all(window, chords):
    """Types each chord into the first key button in use; returns what it read after each."""
    keyboard = Keyboard()
    button = first_enabled_key_button(show_page(window, window.dump(), PAGES[0]))
    results = []
    for codes in chords:
        results.append(type_into(window, keyboard, button, codes, bool(results) and results[-1] in STILL_ARMED))
    if results and results[-1] in STILL_ARMED:
        click(window.dump().screen_point(button))
    return results


def capture_positions(window, leave_out=()):
    codes = [code for code in POSITIONS if code not in leave_out]
    return dict(zip(codes, type_all(window, [(code,) for code in codes])))


def check_positions(layout, linux, windows):
    unplaced = WINE_UNPLACED.get(layout, set())
    for code, expected in POSITIONS.items():
        if code not in windows:
            check(linux[code] == expected, f"{layout} X keycode {code}: Linux {linux[code]!r} (a dead key under Wine)")
            continue
        on_windows = "refused" if code in unplaced else expected
        check(linux[code] == expected and windows[code] == on_windows,
              f"{layout} X keycode {code}: Linux {linux[code]!r}, Windows {windows[code]!r}, "
              f"expected {expected!r}" + (" (refused under Wine)" if code in unplaced else ""))


STRIP = ["WxButton5", "WxButton3", "WxButton1", "WxButton2", "WxButton6", "WxButton4", "WxButton71"]


def tab_walk(window, presses=10):
    """Gives Enumerate the keyboard (a click) and presses Tab; returns the control focused after
    each press."""
    keyboard = Keyboard()
    click(window.dump().screen_point(window.dump().named(STRIP[0])))
    window.wait(lambda d: d.extra.get("focus") == STRIP[0], "Enumerate focused", 10)
    walked = []
    for _ in range(presses):
        before = window.dump().extra.get("focus")
        keyboard.chord(KEY["tab"])
        try:
            walked.append(window.wait(lambda d: d.extra.get("focus") != before, "Tab", 5).extra.get("focus"))
        except AssertionError:
            walked.append(before)
    return walked


def check_tab_walk(linux, windows):
    """Along the top strip in reading order, then on into the notebook, on both builds."""
    for name, walked in (("Linux", linux), ("Windows", windows)):
        check(walked[:len(STRIP) - 1] == STRIP[1:] and any(n not in STRIP for n in walked[len(STRIP) - 1:]),
              f"{name}: Tab from Enumerate walks {walked}")


def modifier_sequences(window):
    """What a key button reads after F9 (or F5) pressed after each sequence: a menu opened and
    closed from the keyboard (the menu takes Alt's release), the keyboard taken to another window
    with Alt or Control held and released there, Control held across the click that arms."""
    keyboard = Keyboard()
    # A button of its own for each, so that each key lands as a change.
    buttons = iter(enabled_key_buttons(show_page(window, window.dump(), PAGES[0])))
    frame = window_id()
    other = OtherWindow()
    results = {}
    try:
        rest_pointer(window.dump())
        status = window.dump().status()
        keyboard.key(KEY["alt"], True)
        keyboard.chord(KEY["f"])
        keyboard.key(KEY["alt"], False)
        time.sleep(0.3)
        keyboard.chord(KEY["escape"])
        keyboard.chord(KEY["escape"])
        # The help of the menu's items goes from the status bar when the menu bar lets go.
        window.wait(lambda d: d.status() == status, "the menu closed", 10)
        results["menu opened by Alt+F and closed by Escape, then F9"] = type_into(
            window, keyboard, next(buttons), (KEY["f9"],), False)
        for held in ("alt", "ctrl"):
            # No tooltip of the button before to take the next click.
            rest_pointer(window.dump())
            keyboard.key(KEY[held], True)
            time.sleep(0.2)
            xdotool("windowfocus", "--sync", other.id)
            time.sleep(0.2)
            keyboard.key(KEY[held], False)
            time.sleep(0.2)
            xdotool("windowfocus", "--sync", frame)
            time.sleep(0.5)
            results[f"the keyboard to another window with {held} held, released there, then F9"] = type_into(
                window, keyboard, next(buttons), (KEY["f9"],), False)
        rest_pointer(window.dump())
        keyboard.key(KEY["ctrl"], True)
        time.sleep(0.2)
        results["Ctrl held across the click, then F5"] = type_into(window, keyboard, next(buttons),
                                                                   (KEY["f5"],), False)
        keyboard.key(KEY["ctrl"], False)
    finally:
        other.close()
    return results


# What each of modifier_sequences reads: the modifiers held at the key's own key-down alone.
SEQUENCE_RESULTS = [" F9", " F9", " F9", " ctl+F5"]


def check_sequences(name, results):
    for (what, got), expected in zip(results.items(), SEQUENCE_RESULTS):
        check(got == expected, f"{name}: {what}: {got!r}, expected {expected!r}")


def capture_keys(window, layout):
    return type_all(window, [tuple(KEY[k] for k in keys) for keys, _ in KEY_CASES[layout]])


def file_dialog(title, path):
    """Waits for the toolkit's file dialog and gives it a path, pasted from the X clipboard as a
    person pastes it: characters that no key of the layout has (Ü, ✈) reach Wine's dialog so,
    where xdotool's typing maps them onto spare keycodes that Wine's keyboard does not know."""
    # A window that closes while xdotool walks the tree (the dialog before this one) makes it
    # fail with BadWindow: look again until the dialog is there.
    deadline = time.monotonic() + 60
    while subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL).returncode != 0:
        if time.monotonic() > deadline:
            raise TimeoutError("no window named " + title)
        time.sleep(0.2)
    time.sleep(0.5)
    # xclip stays to answer the paste; it ends when the clipboard is taken, or here.
    clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING"],
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        clipboard.stdin.write(windows_path(path).encode("utf-8"))
        clipboard.stdin.close()
        time.sleep(0.3)
        keyboard = Keyboard()
        keyboard.chord(KEY["home"])
        keyboard.chord(KEY["shift"], KEY["end"])
        keyboard.chord(KEY["ctrl"], KEY["v"])
        time.sleep(0.3)
        keyboard.chord(KEY["enter"])
    finally:
        clipboard.kill()
        clipboard.wait()


def unicode_round_trip(window, folder):
    """Save to a file whose name is not in any Windows code page, then Load it back."""
    target = folder / "Übung ✈.xml"
    click(window.dump().screen_point(window.dump().named("WxButton6")))
    file_dialog("Save configuration", target)
    saved = window.wait(lambda d: d.status().startswith(" Configuration file saved"), "Save", 30)
    written = sorted(p.name for p in folder.glob("*.xml"))
    check(target.is_file() and saved is not None, f"Save wrote {target.name}: {saved.status()!r}, files {written}")
    click(window.dump().screen_point(window.dump().named("WxButton2")))
    file_dialog("Load configuration", target)
    loaded = window.wait(lambda d: d.status().startswith(" Configuration file successfully loaded"), "Load", 30)
    check(loaded is not None, f"Load read {target.name} back: {loaded.status()!r}")


def check_scaled(wine, board, work, out, at96, dpi):
    """The window at a larger DPI on the same screen, which it no longer fits: the pages' controls
    where they are at 96 DPI, scaled; the top strip whole in the client area (wrapped); every
    label whole and every drop-down list's text in its middle; screenshots of the pages."""
    windows = wine.window(board, work / "windows.txt", dpi=dpi)
    big = windows.started()
    check(big.extra["dpi"] == str(dpi), f"at {dpi} DPI: {big.extra['dpi']}")
    strip = {row["name"] for row in at96.strip()} | {NOTEBOOK}
    moved = [f"{a['name']} {a['x']},{a['y']} -> {b['x']},{b['y']}" for a, b in zip(at96.rows, big.rows)
             if a["kind"] != "page" and a["name"] not in strip and (abs(a["x"] - b["x"]) > 1 or abs(a["y"] - b["y"]) > 1)]
    check(not moved, f"{dpi} DPI: every control of the pages where it is at 96 DPI, scaled" +
          "".join("\n        " + m for m in moved[:20]))
    outside = strip_outside(big)
    check(not outside, f"{dpi} DPI: the top strip's controls all in the client area ({big.extra['size']} pixels)" +
          "".join("\n        " + o for o in outside))
    off = off_centre_choices(big)
    check(not off, f"{dpi} DPI: every drop-down list's text in the middle of its box" +
          "".join("\n        " + o for o in off[:20]))
    for number, title in enumerate(PAGES, 1):
        screenshot(show_page(windows, windows.dump(), title), out / f"wine-{dpi}dpi-page{number}.png")
    cut = cut_labels(windows.dump())
    check(not cut, f"{dpi} DPI: every label fits" + "".join("\n        " + c for c in cut[:40]))
    wine.stop(windows)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--windows-build", required=True)
    parser.add_argument("--linux-build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--open", action="store_true", help="also run the checks not yet passing under Wine")
    args = parser.parse_args()
    if args.open:
        for layout, cases in OPEN_KEY_CASES.items():
            KEY_CASES[layout] = KEY_CASES[layout] + cases
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    work = Path(tempfile.mkdtemp(prefix="rvx51-wine-"))
    # The prefix of the test run when there is one (CTest's fixture makes it), else one of its own.
    wine = Wine(os.environ.get("WINEPREFIX") or work / "prefix", args.windows_build)
    # A board of the demo cockpit: channels wired, own keys in use.
    subprocess.run([str(Path(args.linux_build) / "rvx51-demo-cockpit"), str(work / "cockpit")], check=True,
                   stdout=subprocess.DEVNULL)
    board = work / "cockpit" / "GLARESHIELD.xml"
    set_layout("us")
    try:
        linux = linux_window(args.linux_build, board, work / "linux.txt")
        linux_dump = linux.started()
        linux_keys = {"us": capture_keys(linux, "us")}
        linux_walk = tab_walk(linux)
        check_sequences("Linux", modifier_sequences(linux))
        linux.stop()

        # Started with no window manager and no click: it has no keyboard focus.
        windows = wine.window(board, work / "windows.txt")
        windows_dump = windows.started()
        check(windows_dump.status() == STARTED, f"Windows window reads its board: status {windows_dump.status()!r}")
        check(windows_dump.extra["dpi"] == "96", "at 96 DPI")
        differences = compare_layouts(linux_dump, windows_dump)
        check(not differences, "controls as on Linux, control for control" +
              "".join("\n        " + d for d in differences[:40]))
        off = off_centre_choices(windows_dump)
        check(not off, "96 DPI: every drop-down list's text in the middle of its box" +
              "".join("\n        " + o for o in off[:20]))
        for number, title in enumerate(PAGES, 1):
            dump = show_page(windows, windows.dump(), title)
            screenshot(dump, out / f"wine-page{number}.png")
        check(not cut_labels(windows.dump()), "96 DPI: every label fits" +
              "".join("\n        " + c for c in cut_labels(windows.dump())))
        windows_keys = {"us": capture_keys(windows, "us")}
        check_sequences("Windows", modifier_sequences(windows))
        check_focus_mark(focus_mark(windows, out))
        check_tab_walk(linux_walk, tab_walk(windows))
        unicode_round_trip(windows, work)
        wine.stop(windows)

        set_layout("de")
        linux = linux_window(args.linux_build, board, work / "linux.txt")
        linux.started()
        linux_keys["de"] = capture_keys(linux, "de")
        linux_positions = capture_positions(linux)
        linux.stop()
        windows = wine.window(board, work / "windows.txt")
        windows.started()
        windows_keys["de"] = capture_keys(windows, "de")
        windows_positions = capture_positions(windows, WINE_DEAD["de"])
        wine.stop(windows)
        check_positions("de", linux_positions, windows_positions)
        set_layout("us")
        for layout, cases in KEY_CASES.items():
            for (keys, expected), on_linux, on_windows in zip(cases, linux_keys[layout], windows_keys[layout]):
                what = f"{layout} {'+'.join(keys)}: Linux {on_linux!r}, Windows {on_windows!r}"
                check(on_linux == on_windows and (expected is None or on_windows == expected), what)

        for dpi in (120, 144):
            check_scaled(wine, board, work, out, windows_dump, dpi)
    finally:
        set_layout("us")
        subprocess.run(["wineserver", "-k"], env=wine.environment_quiet(), stderr=subprocess.DEVNULL)
        wine.environment(96)  # the prefix as the other tests expect it
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(FAILURES)} failed" if FAILURES else "all passed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
