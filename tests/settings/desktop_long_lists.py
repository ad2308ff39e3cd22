#!/usr/bin/python3
"""The Dictionary and Snippets tabs of the real tavrel with lists longer than the window, the
way a screen reader user meets them: AT-SPI reads the rows on screen by name, Tab walks from the
fields into the list and on to rows below the first screen (each announced by its name as it
takes the focus), Shift+Tab walks back, and a text over a limit keeps the field and says the
limit in a line AT-SPI finds by its text. A row's word opened and typed past the limit keeps
its line under the editor as the wheel scrolls the list, and its draft, left open with the focus
elsewhere and the list scrolled away and back, renames that word and no other.
  desktop_long_lists.py <tavrel> <build folder>
Run through tests/desktop/harness.sh and tests/e2e/netns.sh. Screenshots go to
<build>/screenshots/desktop.
"""

import json
import os
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import prepare_session  # noqa: E402
import settings_road  # noqa: E402
from atspi_window import application, descendants, find_all  # noqa: E402
from road import KEYS, require, run, wait_until  # noqa: E402
from settings_road import focus_field, press, run_settings_road, type_into, wait_find  # noqa: E402

TAVREL = sys.argv[1]
SHOTS = os.path.join(sys.argv[2], "screenshots", "desktop")
COUNT = 150
WORDS = [f"Word {number:03}" for number in range(COUNT)]
SNIPPETS = [(f"trigger {number:03}", f"replacement {number:03}") for number in range(COUNT)]
# Rows of the 580-pixel window hold about a dozen; this one is well below the first screen.
FAR_ROW = 30
WORD_LIMIT_LINE = "Words are up to 50 characters."
# Wheel clicks that take a row at the bottom of the list's view well out of it.
WHEEL_CLICKS_AWAY = 12


def screenshot(window_id, name):
    time.sleep(0.3)  # the last repaint reaches the X server
    settings_road.screenshot(SHOTS, window_id, name)


def focused_name(pid):
    """The name of the control that holds the keyboard focus, as a screen reader hears it (a
    container whose focus proxy holds it shows as focused too, but cannot take the focus)."""
    app = application(pid)
    if app is None:
        return None
    try:
        for accessible in descendants(app):
            states = accessible.get_state_set()
            if states.contains(Atspi.StateType.FOCUSED) and states.contains(
                    Atspi.StateType.FOCUSABLE):
                return accessible.get_name()
    except GLib.GError:
        return None
    return None


def key(name):
    run("xdotool", "key", "--clearmodifiers", name)


def over_the_limit(pid, window, field_name, text, line, shot):
    """Types text over a limit: the field keeps it, the line says the limit, and it goes when
    the text is gone."""
    field = type_into(pid, window, field_name, text)
    wait_find(pid, line, None, f"the line {line!r}")
    screenshot(window, shot)
    key("Return")
    time.sleep(0.3)
    require(Atspi.Text.get_text(field, 0, -1) == text, f"Return emptied {field_name!r}")
    key("ctrl+a")
    key("BackSpace")
    wait_until(lambda: settings_road.find(pid, line) is None, f"the line {line!r} to go")


def walk_to(pid, expected, what):
    """Tab until the focus is on expected, hearing each row's name on the way."""
    heard = []
    for _ in range(4 * FAR_ROW + 10):
        key("Tab")
        name = wait_until(lambda: focused_name(pid), "a name for the focused control")
        heard.append(name)
        if name == expected:
            return heard
    require(False, f"Tab never reached {what} {expected!r}; heard {heard[-8:]}")


def extents(accessible):
    return Atspi.Component.get_extents(accessible, Atspi.CoordType.SCREEN)


def wheel(pid, clicks, button):
    """Turns the mouse wheel over the list of words (button 5 scrolls down, 4 up)."""
    box = extents(wait_find(pid, "Words", None, "the list of words"))
    run("xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2))
    for _ in range(clicks):
        run("xdotool", "click", button)
    time.sleep(0.3)


def line_under(pid, editor):
    """Whether the limit line stands right under the editor."""
    line = settings_road.find(pid, WORD_LIMIT_LINE)
    if line is None:
        return False
    box, under = extents(editor), extents(line)
    return under.y == box.y + box.height + 2 and under.x == box.x


def editor_holding(pid, text):
    """The word editor on screen holding text, or None."""
    for accessible in find_all(pid):
        if "EditableText" in accessible.get_interfaces() and \
                Atspi.Text.get_text(accessible, 0, -1) == text:
            return accessible
    return None


def draft_stays_with_its_word(pid, window, word):
    """The focused row's word opened and typed past the limit, the list scrolled under it, the
    focus moved and the list scrolled away and back: the draft renames word and no other."""
    draft = "x" * 60
    key("Return")
    run("xdotool", "type", "--delay", "10", draft)
    editor = wait_until(lambda: editor_holding(pid, draft), "the draft in the word's editor")
    require(editor.get_name() == word, f"the draft opened on {editor.get_name()!r}")
    wait_until(lambda: line_under(pid, editor), "the limit line under the editor")
    screenshot(window, "dictionary-row-limit")
    wheel(pid, 2, "5")
    wait_until(lambda: line_under(pid, editor), "the limit line to follow its row")
    screenshot(window, "dictionary-row-limit-scrolled")
    wheel(pid, WHEEL_CLICKS_AWAY, "5")
    wait_until(lambda: settings_road.find(pid, WORD_LIMIT_LINE) is None,
               "the limit line to go with its row")
    focus_field(pid, window, "Search")
    wheel(pid, WHEEL_CLICKS_AWAY, "4")
    editor = wait_until(lambda: editor_holding(pid, draft), "the draft back on screen")
    require(editor.get_name() == word, f"the draft came back on {editor.get_name()!r}")
    require(Atspi.Component.grab_focus(editor), "AT-SPI could not focus the draft")
    key("ctrl+a")
    run("xdotool", "type", "--delay", "10", "renamed")
    key("Return")
    wait_find(pid, "renamed", None, "the renamed word")
    require(settings_road.find(pid, word) is None, f"{word!r} is still on screen")
    neighbours = [WORDS[WORDS.index(word) + step] for step in (-1, 1)]
    for neighbour in neighbours:
        wait_find(pid, neighbour, None, f"{neighbour!r} unchanged")


def dictionary(pid, window):
    press(wait_find(pid, "Dictionary", Atspi.Role.PAGE_TAB))
    newest = WORDS[-1]
    wait_find(pid, newest, None, "the newest word's row")
    require(settings_road.find(pid, WORDS[0]) is None, "the oldest word is on screen at once")
    over_the_limit(pid, window, "Add a Word", "W" * 51, "Words are up to 50 characters.",
                   "dictionary-limit")
    focus_field(pid, window, "Search")
    far = WORDS[-1 - FAR_ROW]
    heard = walk_to(pid, far, "the word")
    rows = [name for name in heard if name in WORDS]
    require(rows[:3] == WORDS[-1:-4:-1], f"the first rows heard were {rows[:3]}")
    screenshot(window, "dictionary-far-row")
    # Back to the row above, whose Remove button shows again once its row has the focus.
    previous = WORDS[-FAR_ROW]
    key("shift+Tab")
    wait_until(lambda: focused_name(pid) == previous, f"Shift+Tab to reach {previous!r}")
    key("Tab")
    wait_until(lambda: focused_name(pid) == f"Remove {previous}", "its Remove button")
    key("Tab")
    wait_until(lambda: focused_name(pid) == far, "Tab to come back to the far row")
    draft_stays_with_its_word(pid, window, far)


def snippets(pid, window):
    press(wait_find(pid, "Snippets", Atspi.Role.PAGE_TAB))
    first = f"{SNIPPETS[0][0]} → {SNIPPETS[0][1]}"
    wait_find(pid, first, None, "the oldest snippet's row")
    over_the_limit(pid, window, "Trigger", "t" * 101, "Triggers are up to 100 characters.",
                   "snippets-limit")
    focus_field(pid, window, "Replacement")
    trigger, replacement = SNIPPETS[FAR_ROW]
    heard = walk_to(pid, trigger, "the trigger")
    require(heard[-5:-1] == [SNIPPETS[FAR_ROW - 1][0], SNIPPETS[FAR_ROW - 1][1], "Full match",
                             "Remove snippet"], f"the row above was heard as {heard[-5:-1]}")
    key("Tab")
    wait_until(lambda: focused_name(pid) == replacement, "Tab to reach the replacement")
    screenshot(window, "snippets-far-row")


def steps(pid, window, _imitation):
    dictionary(pid, window)
    snippets(pid, window)


def main():
    words = json.dumps(WORDS, separators=(",", ":")).encode("ascii")
    prepare_session.prepare("elevenlabs", KEYS["elevenlabs"], SNIPPETS, {"savedWords": words})
    return run_settings_road(TAVREL, "unused", steps)


if __name__ == "__main__":
    sys.exit(main())
