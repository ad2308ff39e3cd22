#!/usr/bin/python3
"""Reads the text before the cursor of real fields, as a paste would: GTK 3 and GTK 4 fields,
Qt 6 widgets, a Firefox ESR text area and terminal emulators. Run it through harness.sh with the probe's path and the
Qt text window's path as its arguments.

Each case states the rule the field falls under, the method that reads it and the text before
the cursor Tavrel must read; the fixture reports its own content and caret. A target without
an accessible text (xterm) must read as no focused element, so the paste goes in unchanged.
A last case reads a GTK field while the keyboard is grabbed, as it is when a global shortcut's
key goes down: GTK then reports nothing as focused, but its field still holds the focus.
"""

import json
import os
import subprocess
import sys

from cursor_reading import (probe_reading, read_ready, read_report, reading_failures,
                            run_cases)

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")
PYTHON = "/usr/bin/python3"
WAIT_SECONDS = 20


def fixture_commands(qt_text_window):
    return {
        "GTK 3": [PYTHON, os.path.join(FIXTURES, "text_window.py")],
        "GTK 4": [PYTHON, os.path.join(FIXTURES, "gtk4_text_window.py")],
        "Qt 6": [qt_text_window],
        "xfce4-terminal": [PYTHON, os.path.join(FIXTURES, "terminal_window.py"),
                           "--terminal", "xfce4-terminal"],
        "xterm": [PYTHON, os.path.join(FIXTURES, "terminal_window.py"), "--terminal", "xterm"],
        "Firefox ESR": [PYTHON, os.path.join(FIXTURES, "chromium_page.py"), "--browser",
                        "firefox", "--kind", "textarea"],
        "Firefox ESR rich text": [PYTHON, os.path.join(FIXTURES, "chromium_page.py"),
                                  "--browser", "firefox", "--kind", "contenteditable"],
    }


# The terminal's screen holds the prompt before what the program received.
PROMPT = "$ "

CASES = [
    # (name, fixture, fixture arguments, rule, method, text before the cursor, application
    #  identity or None for any)
    ("GTK text field", "GTK 3", ["--text", "Hello world. next", "--caret", "13"],
     "Default", "nativeValue", "Hello world. ", None),
    ("GTK text view", "GTK 3",
     ["--multiline", "--text", "First line\nSecond line\nThird", "--caret", "24"],
     "Default", "nativeValue", "First line\nSecond line\nT", None),
    ("GTK text view, cursor at a line start", "GTK 3",
     ["--multiline", "--text", "One\nTwo", "--caret", "4"],
     "Default", "nativeValue", "One\n", None),
    ("GTK 4 text field", "GTK 4", ["--text", "Hello world. next", "--caret", "13"],
     "Default", "nativeValue", "Hello world. ", None),
    ("GTK 4 text view", "GTK 4",
     ["--multiline", "--text", "First line\nSecond line\nThird", "--caret", "24"],
     "Default", "nativeValue", "First line\nSecond line\nT", None),
    ("Qt 6 QLineEdit", "Qt 6", ["--text", "Hello wörld. next", "--caret", "13"],
     "Default", "nativeValue", "Hello wörld. ", None),
    ("Qt 6 QTextEdit", "Qt 6",
     ["--multiline", "--text", "First line\nSecond line\nThird", "--caret", "24"],
     "Default", "nativeValue", "First line\nSecond line\nT", None),
    # Qt counts offsets in UTF-16 units, GTK and Gecko in characters: an emoji before the caret
    # shows whether each is read in its own units.
    ("Qt 6 QLineEdit, emoji before the caret", "Qt 6",
     ["--text", "\U0001F600 a \U0001F600 b. next", "--caret", "9"],
     "Default", "nativeValue", "\U0001F600 a \U0001F600 b. ", None),
    ("Qt 6 QTextEdit, emoji before the caret", "Qt 6",
     ["--multiline", "--text", "\U0001F600 one\n\U0001F600\U0001F600 two three", "--caret", "13"],
     "Default", "nativeValue", "\U0001F600 one\n\U0001F600\U0001F600 two ", None),
    ("GTK text field, emoji before the caret", "GTK 3",
     ["--text", "\U0001F600 a \U0001F600 b. next", "--caret", "9"],
     "Default", "nativeValue", "\U0001F600 a \U0001F600 b. ", None),
    ("Firefox ESR textarea, emoji before the caret", "Firefox ESR",
     ["--text", "Hi \U0001F600 you and me", "--caret", "8"],
     "Default", "nativeValue", "Hi \U0001F600 you", None),
    ("Firefox ESR contenteditable, caret inside the second paragraph", "Firefox ESR rich text",
     ["--text", "First paragraph.\nSecond one here", "--caret", "27"],
     "Default", "nativeValue", "First paragraph.\nSecond one", None),
    ("xfce4-terminal", "xfce4-terminal", ["--text", "Hello world."],
     "Default", "nativeValue", PROMPT + "Hello world.", "xfce4-terminal"),
    ("xterm", "xterm", ["--text", "Hello world."], None, None, None, None),
]


def make_run_case(commands):
    def run_case(probe, name, fixture, arguments, rule, method, expected, identity):
        window = subprocess.Popen([*commands[fixture], *arguments], stdout=subprocess.PIPE,
                                  text=True)
        try:
            ready = read_ready(window, name)
            if not ready["focused"]:
                raise SystemExit(f"{name}: the fixture did not get the focus")
            reading = probe_reading(probe, name, WAIT_SECONDS)
            if expected is None:
                return [] if reading.get("focused") is False else [
                    f"{name}: an element read as focused: {reading}"]
            # The fixture's own account of what stands before its caret.
            assert expected.endswith(ready["text"][:ready["caret"]]), (name, ready)
            failures = reading_failures(reading, rule, method, expected, "good")
            if identity and reading.get("bundleIdentifier") != identity:
                failures.append(f"application {reading.get('bundleIdentifier')!r}, "
                                f"expected {identity!r}")
            return [f"{name}: {failure}" for failure in failures]
        finally:
            window.terminate()
            window.wait(timeout=WAIT_SECONDS)
    return run_case


def grabbed_reading(probe, window, name):
    """The probe's reading of the focus, taken while it holds the keyboard grabbed and after the
    fixture has reported losing the focus to the grab."""
    reader = subprocess.Popen([probe, "--during-keyboard-grab"], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True)
    try:
        if reader.stdout.readline() != "grabbed\n":
            raise SystemExit(f"{name}: the probe could not grab the keyboard")
        read_report(window, name, lambda report: not report["focused"], "it lost the focus")
        output, _ = reader.communicate("read\n", timeout=WAIT_SECONDS)
    finally:
        reader.kill()
        reader.wait()
    reading = json.loads(output.strip().splitlines()[-1])
    print(f"{name}: {json.dumps(reading, ensure_ascii=False)}")
    return reading


def read_during_keyboard_grab(probe):
    name = "GTK text field during a keyboard grab"
    window = subprocess.Popen([PYTHON, os.path.join(FIXTURES, "text_window.py"), "--text",
                               "Hello world."], stdout=subprocess.PIPE, text=True)
    try:
        if not read_ready(window, name)["focused"]:
            return [f"{name}: the fixture did not get the focus"]
        reading = grabbed_reading(probe, window, name)
        failures = reading_failures(reading, "Default", "nativeValue", "Hello world.", "good")
        return [f"{name}: {failure}" for failure in failures]
    finally:
        window.terminate()
        window.wait(timeout=WAIT_SECONDS)


if __name__ == "__main__":
    status = run_cases(sys.argv[1], CASES, make_run_case(fixture_commands(sys.argv[2])))
    grab_failures = read_during_keyboard_grab(sys.argv[1])
    for failure in grab_failures:
        print(f"FAIL {failure}", file=sys.stderr)
    sys.exit(1 if status or grab_failures else 0)
