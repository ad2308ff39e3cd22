#!/usr/bin/python3
"""Words, snippets and cues set through the real tavrel's settings window, the way a screen
reader user would (AT-SPI finds every control by its name, the keyboard types), then one
dictation uses them: the snippet added in the Snippets tab is applied in the GTK field, and the
word added in the Dictionary tab goes to the provider as a key term. In the Sounds tab, choosing
Bell stores it, and Bell's "Start" preview is heard on the speaker without changing the choice.
  desktop_dictionary_snippets_sounds.py <tavrel> <build folder>
Run through tests/desktop/harness.sh and tests/e2e/netns.sh. Screenshots of the Snippets,
Dictionary and Sounds tabs go to <build>/screenshots/desktop; their paths are printed.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

import prepare_session  # noqa: E402
import settings_road  # noqa: E402
from atspi_window import descendants  # noqa: E402
from road import KEYS, require, run, wait_until  # noqa: E402
from settings_road import dictate, press, run_settings_road, type_into, wait_find  # noqa: E402
from speaker import loudest_sample_during  # noqa: E402

TAVREL = sys.argv[1]
SHOTS = os.path.join(sys.argv[2], "screenshots", "desktop")
SPOKEN = "Thanks for the update, see you at the sync with Tavrel."
TRIGGER = "the sync"
REPLACEMENT = "the Monday meeting"
WORD = "Tavrel"
BEFORE = "Hello world."
AFTER = BEFORE + " Thanks for the update, see you at the Monday meeting with Tavrel."
BELL = "Bell, A gentle bell-like ping with natural decay."
# Far louder than the silence of the virtual speaker.
HEARD_PEAK = 1000


def screenshot(window_id, name):
    time.sleep(0.3)  # the last repaint reaches the X server
    settings_road.screenshot(SHOTS, window_id, name)


def stored_settings():
    with open(prepare_session.settings_path()) as settings:
        return settings.read()


# -- the tabs ----------------------------------------------------------------------------------

def add_snippet(pid, window):
    press(wait_find(pid, "Snippets", Atspi.Role.PAGE_TAB))
    wait_find(pid, "No snippets yet", None, "the empty Snippets tab")
    type_into(pid, window, "Trigger", TRIGGER)
    type_into(pid, window, "Replacement", REPLACEMENT)
    press(wait_find(pid, "Add", Atspi.Role.PUSH_BUTTON))
    wait_find(pid, f"{TRIGGER} → {REPLACEMENT}", None, "the new snippet's row")
    wait_until(lambda: TRIGGER in stored_settings(), "the snippet in the settings file")
    screenshot(window, "snippets-tab-added")


def add_word(pid, window):
    press(wait_find(pid, "Dictionary", Atspi.Role.PAGE_TAB))
    wait_find(pid, "No words yet", None, "the empty Dictionary tab")
    type_into(pid, window, "Add a Word", WORD)
    run("xdotool", "key", "Return")
    wait_find(pid, WORD, None, "the new word's row")
    wait_until(lambda: WORD in stored_settings(), "the word in the settings file")
    screenshot(window, "dictionary-tab-added")


def choose_bell_and_preview(pid, window):
    press(wait_find(pid, "Sounds", Atspi.Role.PAGE_TAB))
    bell = wait_find(pid, BELL, Atspi.Role.RADIO_BUTTON, "the Bell row")
    checked = [row.get_name().split(",")[0] for row in descendants(bell.get_parent())
               if row.get_role() == Atspi.Role.RADIO_BUTTON
               and row.get_state_set().contains(Atspi.StateType.CHECKED)]
    require(checked == ["Duet"], f"rows shown as chosen before a choice: {checked}")
    press(bell)
    wait_until(lambda: "sound.effectKind=bell" in stored_settings(), "bell in the settings file")
    wait_until(lambda: bell.get_state_set().contains(Atspi.StateType.CHECKED),
               "the Bell row to show as chosen")
    screenshot(window, "sounds-tab-bell")

    start = [child for child in descendants(bell) if child.get_name() == "Start"]
    require(len(start) == 1, f"the Bell row has {len(start)} Start buttons")
    # The speaker's sink may hold a second of sound before it plays any.
    peak = loudest_sample_during(lambda: press(start[0]), listen_after=3.0)
    require(peak > HEARD_PEAK, f"Bell's start preview was not heard (peak {peak})")
    require("sound.effectKind=bell" in stored_settings(), "the preview changed the choice")


def steps(pid, window, imitation):
    add_snippet(pid, window)
    add_word(pid, window)
    choose_bell_and_preview(pid, window)
    answer = dictate(imitation, SPOKEN, BEFORE, AFTER, "/v1/speech-to-text")
    keyterms = answer["fields"].get("keyterms")
    require(keyterms == [WORD], f"the key terms sent were {keyterms}")


def main():
    # A user who finished onboarding, with an ElevenLabs key and no words or snippets yet.
    prepare_session.prepare("elevenlabs", KEYS["elevenlabs"])
    return run_settings_road(TAVREL, SPOKEN, steps)


if __name__ == "__main__":
    sys.exit(main())
