#!/usr/bin/python3
"""Records a new toggle shortcut in the real tavrel's General tab with XTest key presses.

Alt+Space (the default) starts a dictation while nothing records. Clicking the row's key caps
releases the global shortcuts, so Alt+Space then reaches the window instead of starting a
dictation; Ctrl+Shift+D is recorded next. Afterwards Ctrl+Shift+D starts a dictation and
Alt+Space no longer does. A screenshot of the tab goes to <build>/screenshots/desktop.

  desktop_general_tab.py <tavrel> <build>

Run through tests/desktop/harness.sh and tests/e2e/netns.sh.
"""

import os
import subprocess
import sys
import time
import traceback

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Atspi, Gdk  # noqa: E402

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "desktop"))
from atspi_window import capture_window, find  # noqa: E402
from road import CheckFailed, Road, recording_streams, require, run, wait_until  # noqa: E402

TAVREL = sys.argv[1]
SHOTS = os.path.join(sys.argv[2], "screenshots", "desktop")
# Long enough for a grabbed shortcut to have started the microphone.
NO_RECORDING_SECONDS = 2.0


def set_accessibility(enabled):
    run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
        f"variant:boolean:{'true' if enabled else 'false'}")


def key_caps(pid, row):
    """The push button of the row's key caps (its name is the shortcut, its description the
    row's label)."""
    return find(pid, role=Atspi.Role.PUSH_BUTTON, description=row)


def settings_window():
    return run("xdotool", "search", "--onlyvisible", "--name", "^Settings$").split()[0]


def type_keys(window, chord):
    """XTest presses into the focused settings window (not sent events: those are marked)."""
    run("xdotool", "windowfocus", "--sync", window)
    run("xdotool", "key", "--clearmodifiers", chord)


def require_no_recording(what):
    deadline = time.monotonic() + NO_RECORDING_SECONDS
    while time.monotonic() < deadline:
        require(not recording_streams(), what)
        time.sleep(0.05)


def dictation_starts(road, window, chord):
    type_keys(window, chord)
    road.wait_recording()
    run("xdotool", "key", "Escape")
    road.wait_recording(False)


def record(road, window, chord, shown):
    caps = wait_until(lambda: key_caps(road.tavrel.process.pid, "Toggle Recording"),
                      "the Toggle Recording key caps")
    require(caps.do_action(0), "AT-SPI could not press the key caps")
    # The runtime lets go of its grabs in a task of its own.
    time.sleep(0.5)
    type_keys(window, chord)
    wait_until(lambda: (key_caps(road.tavrel.process.pid, "Toggle Recording").get_name()
                        == shown), f"the row to show {shown}")


def screenshot(window):
    os.makedirs(SHOTS, exist_ok=True)
    require(capture_window(window, os.path.join(SHOTS, "general-tab.png")),
            "could not capture the settings window")


def main():
    Gdk.init([])
    set_accessibility(True)
    with Road(TAVREL, "elevenlabs", "unused",
              environment={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}) as road:
        window = settings_window()
        dictation_starts(road, window, "alt+space")

        # While the row records, Alt+Space is the window's: no dictation, and it is recorded.
        record(road, window, "alt+space", "Alt+Space")
        require_no_recording("Alt+Space started a dictation while the row recorded")

        record(road, window, "ctrl+shift+d", "Ctrl+Shift+D")
        time.sleep(0.5)
        screenshot(window)

        dictation_starts(road, window, "ctrl+shift+d")
        type_keys(window, "alt+space")
        require_no_recording("the old shortcut still starts a dictation")
    print("General tab, shortcut recording: ok")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
    except Exception:
        traceback.print_exc()
        sys.exit(1)
