#!/usr/bin/python3
"""The real tavrel's settings window closes at the first close a window manager sends
(WM_DELETE_WINDOW, openbox's answer to _NET_CLOSE_WINDOW), round after round, whatever became of
its key sheet just before: "Cancel" pressed through AT-SPI and the window closed at once (Qt
acts on such a press only a moment later, so the sheet is still up), the sheet left open, Escape,
the sheet's own close, and "OK" with a key the provider accepts, the window closed at once and
once the key is saved (the sheet and the Model tab's missing-key row gone). The sheet goes with
the window. Each close is logged with the modal window over the window at that moment, if any.
Screen readers read the window as a frame named "Settings".

  desktop_settings_window_close.py <tavrel>

Run through tests/desktop/harness.sh and tests/e2e/netns.sh (the provider imitation accepts the
key).
"""

import os
import shutil
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "settings"))
from atspi_window import application, find  # noqa: E402
from checks import CheckFailed, fail_with_log  # noqa: E402
import prepare_session  # noqa: E402
from road import KEYS, Imitation, wait_until  # noqa: E402
from settings_road import focus_field  # noqa: E402
from x11_desktop import Desktop, wait_for  # noqa: E402

TAVREL = sys.argv[1]
SCRATCH = os.environ["TAVREL_DESKTOP_TMP"]
SHEET = "Set ElevenLabs API key"
SET_KEY = "Set API Key…"
ROUNDS = 12
FORGET_ATTEMPTS = 3
FORGET_SECONDS = 5
# A close that works takes a few milliseconds; one ignored is never taken.
CLOSE_SECONDS = 3.0

desktop = Desktop()
background = []
log_path = os.path.join(SCRATCH, "tavrel.log")


def fail(message):
    fail_with_log(message, log_path, background)


def start(name, command):
    log = open(os.path.join(SCRATCH, f"{name}.log"), "w")
    process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)
    background.append(process)
    return process


def press(pid, name, role):
    accessible = wait_for(lambda: find(pid, name, role), f"{name!r} on screen", fail)
    if not accessible.do_action(0):
        fail(f"AT-SPI could not press {name!r}")


def press_cancel(pid, sheet):
    press(pid, "Cancel", Atspi.Role.PUSH_BUTTON)


def leave_open(pid, sheet):
    pass


def press_escape(pid, sheet):
    wait_for(lambda: desktop.active_window() == sheet, "the sheet to be active", fail)
    subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=10)


def close_sheet_window(pid, sheet):
    desktop.close(sheet)


def press_ok(pid, sheet):
    """Types the key the provider accepts and presses "OK" once the sheet says so."""
    focus_field(pid, sheet, "Enter API key")
    subprocess.run(["xdotool", "type", "--delay", "40", KEYS["elevenlabs"]], check=True,
                   timeout=20)
    wait_for(lambda: find(pid, "Key accepted by ElevenLabs"), "the key accepted", fail)
    press(pid, "OK", Atspi.Role.PUSH_BUTTON)


def press_ok_until_saved(pid, sheet):
    press_ok(pid, sheet)
    wait_for(lambda: find(pid, SET_KEY, Atspi.Role.PUSH_BUTTON) is None,
             "the missing-key row to go once the key is saved", fail)


def forget_key(pid):
    """Removes the stored key until the Model tab, built again, offers to set one: an "OK" that
    Qt acted on just before the close may still be storing its key when the removal comes."""
    for _ in range(FORGET_ATTEMPTS):
        # Exits 1 when there is no key to remove.
        subprocess.run(["secret-tool", "clear", "service", prepare_session.KEYCHAIN_SERVICE,
                        "account", prepare_session.PROVIDERS["elevenlabs"][1]], timeout=20)
        press(pid, "General", Atspi.Role.PAGE_TAB)
        press(pid, "Model", Atspi.Role.PAGE_TAB)
        try:
            wait_until(lambda: find(pid, SET_KEY, Atspi.Role.PUSH_BUTTON),
                       "the Model tab to offer a key", FORGET_SECONDS)
            return
        except CheckFailed:
            continue
    fail(f"the Model tab still has a key after {FORGET_ATTEMPTS} removals")


CLOSE_LOGGED = 'Close request for "Settings" (mainWindow), modal window: '
SHEET_MODAL = f'"{SHEET}" (apiKeyEditorSheetWindow)'

# What happens to the sheet before the window's close, whether the close waits for the sheet to
# be gone, whether a key may be stored afterwards, and the modal window its log line names (None:
# either, as the sheet may still be going).
SHEET_ENDINGS = [
    ("Cancel pressed through AT-SPI", press_cancel, False, False, None),
    ("sheet left open", leave_open, False, False, SHEET_MODAL),
    ("Escape", press_escape, True, False, "none"),
    ("the sheet's own close", close_sheet_window, True, False, "none"),
    ("OK pressed through AT-SPI", press_ok, False, True, None),
    ("OK, once the key is saved", press_ok_until_saved, True, True, "none"),
]


def logged_closes():
    with open(log_path, encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n") for line in log if CLOSE_LOGGED in line]


def close_log_fault(round_name, seen_before, modal):
    """What is wrong with the log line of the round's first close, or None."""
    lines = logged_closes()[seen_before:]
    if not lines:
        return f"{round_name}: no close request logged"
    if modal is not None and not lines[0].endswith(CLOSE_LOGGED + modal):
        return f"{round_name}: logged {lines[0]!r}, not the modal window {modal}"
    return None


def frame_fault(pid):
    """What is wrong with the window as a screen reader finds it among the application's
    children, or None."""
    app = wait_for(lambda: application(pid), "tavrel on the accessibility bus", fail)
    roles = [(child.get_role().value_nick, child.get_name())
             for child in (app.get_child_at_index(i) for i in range(app.get_child_count()))
             if child is not None]
    if ("frame", "Settings") in roles:
        return None
    return f"no frame named 'Settings' among the application's windows: {roles}"


def main():
    if shutil.which("openbox") is None:
        fail("openbox is missing; scripts/test installs every package")
    imitation = Imitation("unused", [], os.path.join(SCRATCH, "imitation.log"))
    background.append(imitation.process)
    start("openbox", ["openbox", "--sm-disable"])
    wait_for(lambda: desktop.window_manager_name() == "Openbox", "openbox to manage", fail)
    # Onboarding done, no key yet: the Model tab offers "Set API Key…".
    prepare_session.write_settings({"ui.hasCompletedOnboarding": "true"})
    tavrel = start("tavrel", [TAVREL])
    pid = tavrel.pid
    window = wait_for(lambda: desktop.shown_window(pid, "Settings"), "the settings window", fail)
    faults = [fault for fault in [frame_fault(pid)] if fault]
    press(pid, "Model", Atspi.Role.PAGE_TAB)
    ignored = []
    for round_number in range(ROUNDS):
        name, end_sheet, wait_sheet_gone, saves_key, modal = SHEET_ENDINGS[round_number %
                                                                            len(SHEET_ENDINGS)]
        press(pid, SET_KEY, Atspi.Role.PUSH_BUTTON)
        sheet = wait_for(lambda: desktop.shown_window(pid, SHEET), "the key sheet", fail)
        end_sheet(pid, sheet)
        if wait_sheet_gone:
            wait_for(lambda: desktop.shown_window(pid, SHEET) is None, f"the sheet to go ({name})",
                     fail)
        seen_before = len(logged_closes())
        desktop.close(window)
        deadline = time.monotonic() + CLOSE_SECONDS
        while desktop.shown_window(pid, "Settings") and time.monotonic() < deadline:
            time.sleep(0.02)
        if desktop.shown_window(pid, "Settings"):
            ignored.append(f"round {round_number + 1} ({name})")
            if desktop.shown_window(pid, SHEET):
                press_cancel(pid, sheet)
                wait_for(lambda: desktop.shown_window(pid, SHEET) is None, "the sheet to go",
                         fail)
            desktop.close(window)
            wait_for(lambda: desktop.shown_window(pid, "Settings") is None,
                     "the settings window to close at a second close", fail)
        if desktop.shown_window(pid, SHEET):
            fail(f"round {round_number + 1} ({name}): the sheet stayed without its window")
        log_fault = close_log_fault(f"round {round_number + 1} ({name})", seen_before, modal)
        if log_fault:
            faults.append(log_fault)
        if tavrel.poll() is not None:
            fail(f"closing the settings window ended tavrel ({tavrel.returncode})")
        # A second start hands over and reopens the window.
        subprocess.run([TAVREL], check=True, timeout=15, capture_output=True)
        window = wait_for(lambda: desktop.shown_window(pid, "Settings"),
                          "the settings window back", fail)
        if saves_key:
            forget_key(pid)
    if ignored:
        faults.append(f"the settings window ignored the close in {len(ignored)} of {ROUNDS} "
                      f"rounds: {', '.join(ignored)}")
    if faults:
        fail("; ".join(faults))
    for process in reversed(background):
        process.terminate()
        process.wait(timeout=10)
    print(f"settings window: a frame, closed at the first close in {ROUNDS} rounds, each close "
          "logged with its modal window: ok")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except CheckFailed as failure:
        fail(str(failure))
