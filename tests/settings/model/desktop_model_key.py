#!/usr/bin/python3
"""A new user's road to a first dictation with Mistral AI, through the real tavrel's settings
window only: the Model tab's picker chooses Voxtral 3, "Set API Key…" opens the key sheet, a
pasted key holding a line break and control characters is refused there and never sent, a key
the provider refuses shows the rejected state and is never stored, the provider's key shows the
accepted state, "OK" stores it in the Secret Service (found by secret-tool under the service
"fr.tavrel.vivazid"), and a dictation then goes through Mistral AI with it.
  desktop_model_key.py <tavrel> <build folder>
Run through tests/desktop/harness.sh and tests/e2e/netns.sh. Screenshots of the Model tab, the
sheet and the Account tab go to <build>/screenshots/desktop; their paths are printed.
"""

import functools
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "app"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "desktop"))

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

import prepare_session  # noqa: E402
from atspi_window import find  # noqa: E402
from road import KEYS, require, run, wait_until  # noqa: E402
from settings_road import (dictate, press, run_settings_road, wait_find,  # noqa: E402
                           window_named)
import settings_road  # noqa: E402

TAVREL = sys.argv[1]
screenshot = functools.partial(settings_road.screenshot,
                               os.path.join(sys.argv[2], "screenshots", "desktop"))
SERVICE = "fr.tavrel.vivazid"
ACCOUNT = "apiKey.mistral"
SPOKEN = "Thanks for the update."
BEFORE = "Hello world."
AFTER = BEFORE + " Thanks for the update."
# Copied with terminal colours and a line break: sent as it is, it would add a header.
INJECTING_KEY = "key\x01\x07\x1b[31m\x7f\r\nX-Injected: yes\tend"
REFUSED = "The key holds a line break or another invisible character."
# Owns the clipboard, holding argv[1], until it is ended.
CLIPBOARD_OWNER = """
import sys
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk
Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).set_text(sys.argv[1], -1)
print("ready", flush=True)
Gtk.main()
"""


def type_into(window_id, text):
    run("xdotool", "windowfocus", "--sync", str(window_id))
    run("xdotool", "type", "--delay", "40", text)


def paste_into(window_id, text, pasted):
    """Pastes text with Control+V while a GTK process holds it on the clipboard, until pasted()
    says the window took it."""
    owner = subprocess.Popen(["/usr/bin/python3", "-c", CLIPBOARD_OWNER, text],
                             stdout=subprocess.PIPE, text=True)
    try:
        require(owner.stdout.readline().strip() == "ready", "the clipboard owner did not start")
        run("xdotool", "windowfocus", "--sync", str(window_id))
        run("xdotool", "key", "--clearmodifiers", "ctrl+v")
        wait_until(pasted, "the pasted key")
    finally:
        owner.terminate()
        owner.wait()


def stored_key():
    found = subprocess.run(["secret-tool", "lookup", "service", SERVICE, "account", ACCOUNT],
                           capture_output=True, text=True, timeout=20)
    return found.stdout if found.returncode == 0 else None


def key_checks(imitation):
    imitation.drain()
    return [line for line in imitation.seen
            if line["event"] == "request" and line.get("path") == "/v1/models"]


# -- the road ----------------------------------------------------------------------------------

def choose_voxtral(pid, window):
    press(wait_find(pid, "Model", Atspi.Role.PAGE_TAB))
    picker = wait_find(pid, "Scribe v2", Atspi.Role.PUSH_BUTTON, "the model picker")
    wait_find(pid, "Set API Key…", Atspi.Role.PUSH_BUTTON, "the missing-key row")
    screenshot(window, "model-tab")
    press(picker)
    # The list opens with the current model focused; the keyboard picks the next one.
    time.sleep(0.5)
    screenshot(window, "model-list-open")
    run("xdotool", "key", "Down")
    run("xdotool", "key", "Return")
    wait_find(pid, "No Mistral AI API key", Atspi.Role.LABEL, "the Mistral AI warning")
    with open(prepare_session.settings_path()) as settings:
        require("transcription.provider=voxtral_mini" in settings.read(),
                "the pick did not store voxtral_mini")
    screenshot(window, "model-tab-voxtral")


def refuse_unsendable_key(pid, sheet, imitation):
    """A pasted key holding a line break and control characters: "OK" stays off, the sheet says
    why, and Return neither sends nor stores it; emptied, the field drops the refusal."""
    before = len(key_checks(imitation))
    ok = find(pid, "OK", Atspi.Role.PUSH_BUTTON)
    paste_into(sheet, INJECTING_KEY,
               lambda: find(pid, REFUSED, Atspi.Role.LABEL) or ok.get_state_set().contains(
                   Atspi.StateType.ENABLED))
    require(not ok.get_state_set().contains(Atspi.StateType.ENABLED),
            "OK can confirm a key holding a line break")
    require(find(pid, REFUSED, Atspi.Role.LABEL), "the sheet does not say why the key is refused")
    time.sleep(0.5)
    screenshot(sheet, "api-key-sheet-refused")
    run("xdotool", "key", "Return")
    time.sleep(1)
    require(len(key_checks(imitation)) == before, "the refused key was sent to the provider")
    require(stored_key() is None, "the refused key was stored")
    run("xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace")
    wait_until(lambda: find(pid, REFUSED, Atspi.Role.LABEL) is None, "the refusal to go")


def enter_key(pid, imitation):
    press(wait_find(pid, "Set API Key…", Atspi.Role.PUSH_BUTTON))
    sheet = wait_until(lambda: window_named("Set Mistral AI API key"), "the key sheet")
    wait_find(pid, "Enter API key", None, "the key field")
    screenshot(sheet, "api-key-sheet-empty")

    refuse_unsendable_key(pid, sheet, imitation)

    before = len(key_checks(imitation))
    type_into(sheet, "wrong-key")
    wait_find(pid, "Key rejected by Mistral AI", None, "the rejected state")
    require(len(key_checks(imitation)) - before == 1,
            f"fast typing sent {len(key_checks(imitation)) - before} key checks")
    require(stored_key() is None, "the refused key was stored while typing")
    screenshot(sheet, "api-key-sheet-rejected")

    run("xdotool", "key", "--clearmodifiers", "ctrl+a", "BackSpace")
    type_into(sheet, "  " + KEYS["mistral"] + " ")
    wait_find(pid, "Key accepted by Mistral AI", None, "the accepted state")
    screenshot(sheet, "api-key-sheet-accepted")
    require(stored_key() is None, "a key was stored before OK")
    run("xdotool", "key", "Return")
    wait_until(lambda: stored_key() == KEYS["mistral"], "the trimmed key in the Secret Service")
    wait_until(lambda: window_named("Set Mistral AI API key") is None, "the sheet to close")
    wait_until(lambda: find(pid, "No Mistral AI API key", Atspi.Role.LABEL) is None,
               "the warning to go")


def show_account(pid, window):
    press(wait_find(pid, "Account", Atspi.Role.PAGE_TAB))
    wait_find(pid, "Continue with Google", Atspi.Role.PUSH_BUTTON, "the signed-out card")
    wait_find(pid, "Update key", Atspi.Role.PUSH_BUTTON, "the Mistral AI key row")
    time.sleep(0.5)
    screenshot(window, "account-tab")


def steps(pid, window, imitation):
    choose_voxtral(pid, window)
    enter_key(pid, imitation)
    show_account(pid, window)
    dictate(imitation, SPOKEN, BEFORE, AFTER, "/v1/audio/transcriptions")


def main():
    # A user who finished onboarding and has no key yet.
    prepare_session.write_settings({"ui.hasCompletedOnboarding": "true"})
    return run_settings_road(TAVREL, SPOKEN, steps)


if __name__ == "__main__":
    sys.exit(main())
