#!/usr/bin/python3
"""The real tavrel's Text Insertion tab, read and driven through AT-SPI: the tab opens with an
empty history, the smart-paste toggle writes its setting both ways, a dictation into the GTK text
window adds that window's application to the history while the tab is shown, and "Clear History"
empties it again.
  desktop_text_insertion_tab.py <tavrel> <build folder>
Run through tests/desktop/harness.sh and tests/e2e/netns.sh. Screenshots go to
<build>/screenshots/desktop; their paths are printed.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "desktop"))

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Atspi, Gdk  # noqa: E402

import prepare_session  # noqa: E402
import settings_road  # noqa: E402
from atspi_window import find, find_all  # noqa: E402
from road import CheckFailed, Road, require, show_logs, speech_pcm, wait_until  # noqa: E402
from settings_road import press, wait_find, window_named  # noqa: E402

TAVREL = sys.argv[1]
SHOTS = os.path.join(sys.argv[2], "screenshots", "desktop")
SPOKEN = "Thanks for the update."
BEFORE = "Hello world."
AFTER = BEFORE + " Thanks for the update."
EMPTY = "Vivazid into an app with this on, and it shows up here."
TOGGLE = "Match surrounding text when pasting"
SMART_PASTE_KEY = "experimental.smartPasteFormatting"


def screenshot(window_id, name):
    settings_road.screenshot(SHOTS, window_id, name)


def stored_smart_paste():
    with open(prepare_session.settings_path()) as settings:
        for line in settings:
            if line.startswith(SMART_PASTE_KEY + "="):
                return line.strip().split("=", 1)[1]
    return None


def paste_summaries(pid):
    """The history rows' summary lines: they name the paste count."""
    return [label.get_name() for label in find_all(pid, Atspi.Role.LABEL)
            if " paste" in label.get_name() and "\u00b7" in label.get_name()]


def check_toggle(pid):
    toggle = wait_find(pid, TOGGLE, Atspi.Role.CHECK_BOX, "the smart-paste toggle")
    require(toggle.get_state_set().contains(Atspi.StateType.CHECKED),
            "smart paste formatting is not on by default")
    press(toggle)
    wait_until(lambda: stored_smart_paste() == "false", "the toggle to store false")
    press(toggle)
    wait_until(lambda: stored_smart_paste() == "true", "the toggle to store true again")
    inspect = wait_find(pid, "Inspect\u2026", Atspi.Role.PUSH_BUTTON, "the Inspect… button")
    require(inspect is not None, "no Inspect… button")


def dictate(road):
    field = road.open_field(BEFORE)
    road.press_toggle()
    road.wait_recording()
    road.speak(speech_pcm(SPOKEN))
    road.press_toggle()
    field.wait_text(AFTER)


def main():
    Gdk.init([])
    try:
        with Road(TAVREL, "elevenlabs", SPOKEN) as road:
            pid = road.tavrel.process.pid
            window = wait_until(lambda: window_named("Settings"), "tavrel's settings window")
            press(wait_find(pid, "Text Insertion", Atspi.Role.PAGE_TAB))
            wait_find(pid, EMPTY, Atspi.Role.LABEL, "the empty history")
            require(find(pid, "Clear History", Atspi.Role.PUSH_BUTTON) is None,
                    "'Clear History' shows with an empty history")
            time.sleep(0.5)
            screenshot(window, "text-insertion-tab-empty")
            check_toggle(pid)

            dictate(road)
            summaries = wait_until(lambda: paste_summaries(pid), "a history row after the paste")
            require(len(summaries) == 1, f"history rows after one paste: {summaries}")
            require(summaries[0].startswith("1 paste") or " of 1 paste fully read" in summaries[0],
                    f"the row does not count one paste: {summaries[0]!r}")
            require(find(pid, EMPTY, Atspi.Role.LABEL) is None, "the empty text stays")
            print(f"history row: {summaries[0]!r}")
            time.sleep(0.5)
            screenshot(window, "text-insertion-tab-history")

            press(wait_find(pid, "Clear History", Atspi.Role.PUSH_BUTTON))
            wait_find(pid, EMPTY, Atspi.Role.LABEL, "the empty text after clearing")
            require(not paste_summaries(pid), "rows stay after 'Clear History'")
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        show_logs()
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
