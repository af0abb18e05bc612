#!/usr/bin/env python3
"""Inside the kernel test's VM: the Windows build's window under Wine, on the guest's own X
server, with boards emulated on the kernel (kernel_test.cpp makes them and checks their memory).

    wine_window_check.py EXE DUMP FOLDER

Starts the window with one board attached, waits until it has read it and lists its serial,
writes FOLDER/ready; kernel_test.cpp then plugs in a second board, which the window must say
has connected; then Fetch, a key typed into the first key button (real X keycodes through
XTest) and Store; FOLDER/done ends it. One "PASS name" or "FAIL name<tab>why" line per check
on standard output.
"""
import os
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import window_wine_test as w  # noqa: E402  the Wine window test's dump reader, clicks and keys

LIMIT = 240  # seconds: a whole Windows window starts slowly under emulation


def main():
    exe, dump, folder = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    env = dict(os.environ, RVX51_DUMP_CONTROLS=w.windows_path(dump))
    window = w.Window("Windows window", ["wine", exe], env, dump)
    ok = True

    def check(condition, name, why=""):
        nonlocal ok
        print(("PASS " if condition else "FAIL ") + name + ("" if condition or not why else "\t" + why), flush=True)
        ok = ok and condition
        return condition

    try:
        start = time.monotonic()
        d = window.wait(lambda d: d.status() != "" and d.extra.get("client"), "start-up", LIMIT)
        check(d.status() == w.STARTED and d.named("Selection")["label"].strip() == "WIN-W001",
              f"wine window: started with a board, reads it and lists its serial ({time.monotonic() - start:.1f} s)",
              f"status {d.status()!r}, list {d.named('Selection')['label']!r}")
        (folder / "ready").touch()
        d = window.wait(lambda d: d.status().strip() == "Board WIN-W002 connected", "the second board", LIMIT)
        check(d.named("Selection")["label"].strip() == "WIN-W001",
              "wine window: a board plugged in while it runs is listed, the first stays selected")

        w.click(d.screen_point(d.named("WxButton3")))  # Fetch
        d = window.wait(lambda d: d.status() == w.STARTED, "Fetch", 60)
        button = w.first_enabled_key_button(w.show_page(window, d, w.PAGES[0]))
        before = button["label"]
        w.click(d.screen_point(button))
        time.sleep(0.5)
        w.Keyboard().chord(w.KEY["shift"], w.KEY["a"])
        d = window.wait(lambda d: d.named(button["name"])["label"] != before, "the key typed", 30)
        check(d.named(button["name"])["label"] == " shft+A", "wine window: a key typed into " + button["name"],
              repr(d.named(button["name"])["label"]))
        w.click(d.screen_point(d.named("WxButton1")))  # Store
        d = window.wait(lambda d: d.status() == " Configuration download complete", "Store", 60)
        check(True, "wine window: Store")
    except AssertionError as error:
        d = window.dump()
        seen = f"; status {d.status()!r}, list {d.named('Selection')['label']!r}" if d and d.rows else ""
        check(False, "wine window", str(error) + seen)
    finally:
        (folder / "done").touch()
        window.process.kill()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
