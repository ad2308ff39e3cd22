#!/usr/bin/python3
"""One new user's road to a saved key, then the settings window's close: a first start,
onboarding's "Continue", the Model tab, "Set API Key…", a key typed through the accessibility
layer, "OK" once the provider accepted it, and, once the sheet and the missing-key row are gone,
WM_DELETE_WINDOW sent to the settings window. Passes when the window closes at that first close.

  close_after_saved_key.py <tavrel> [--window-manager none|openbox] [--listen] [--logs DIR]

--listen registers accessibility event listeners, as a screen reader does. A lost close is
diagnosed: the outcome line says whether tavrel logged the request and whether a later X event
let it through; the threads' stacks go to the logs. Run through tests/desktop/harness.sh and
tests/e2e/netns.sh (the provider imitation accepts the key). Exit status: 0 closed, 1 the close
was lost, 2 the road itself failed.
"""

import argparse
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
from atspi_window import find  # noqa: E402
from checks import CheckFailed  # noqa: E402
from road import KEYS, Imitation, wait_until  # noqa: E402
from x11_desktop import Desktop  # noqa: E402

SHEET = "Set ElevenLabs API key"
SET_KEY = "Set API Key…"
# Each step of the road may be slow on a busy machine; the close, once sent, is not a step.
STEP_SECONDS = 90
CLOSE_SECONDS = 5.0
LOST = 1
ROAD_FAILED = 2

desktop = Desktop()
background = []
log_folder = os.environ["TAVREL_DESKTOP_TMP"]


def start(name, command):
    log = open(os.path.join(log_folder, f"{name}.log"), "w")
    process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT)
    background.append(process)
    return process


def step(predicate, what):
    return wait_until(predicate, what, STEP_SECONDS)


def press(pid, name, role):
    accessible = step(lambda: find(pid, name, role), f"{name!r} on screen")
    if not accessible.do_action(0):
        raise CheckFailed(f"AT-SPI could not press {name!r}")


def type_key(pid):
    """Focuses the key field through AT-SPI and types the key as synthesized key presses."""
    field = step(lambda: find(pid, "Enter API key"), "the key field")
    if not Atspi.Component.grab_focus(field):
        raise CheckFailed("AT-SPI could not focus the key field")
    step(lambda: field.get_state_set().contains(Atspi.StateType.FOCUSED),
         "the focus in the key field")
    Atspi.generate_keyboard_event(0, KEYS["elevenlabs"], Atspi.KeySynthType.STRING)
    step(lambda: find(pid, "Key accepted by ElevenLabs"), "the key accepted")


def road(tavrel, window_manager):
    """Gives None when the window closed at the first close, else what became of the close."""
    if window_manager == "openbox":
        start("openbox", ["openbox", "--sm-disable"])
        step(lambda: desktop.window_manager_name() == "Openbox", "openbox to manage")
    imitation = Imitation("unused", [], os.path.join(log_folder, "imitation.log"))
    background.append(imitation.process)
    process = start("tavrel", [tavrel])
    pid = process.pid
    step(lambda: desktop.shown_window(pid, "Settings"), "the settings window")
    press(pid, "Continue", Atspi.Role.PUSH_BUTTON)
    press(pid, "Model", Atspi.Role.PAGE_TAB)
    press(pid, SET_KEY, Atspi.Role.PUSH_BUTTON)
    step(lambda: desktop.shown_window(pid, SHEET), "the key sheet")
    type_key(pid)
    press(pid, "OK", Atspi.Role.PUSH_BUTTON)
    step(lambda: desktop.shown_window(pid, SHEET) is None, "the sheet to go")
    step(lambda: find(pid, SET_KEY, Atspi.Role.PUSH_BUTTON) is None,
         "the missing-key row to go once the key is saved")
    # Looked up now: a window that was closed and shown again has a new X window.
    window = desktop.shown_window(pid, "Settings")
    desktop.delete_window(window)
    deadline = time.monotonic() + CLOSE_SECONDS
    while desktop.shown_window(pid, "Settings") and time.monotonic() < deadline:
        time.sleep(0.02)
    if process.poll() is not None:
        raise CheckFailed(f"tavrel ended ({process.returncode})")
    if desktop.shown_window(pid, "Settings") is None:
        return None
    return diagnosis(pid, window)


def diagnosis(pid, window):
    """What became of a lost close: whether tavrel logged the request (it arrived, and a modal
    window may have held it), the threads' stacks (saved beside the logs), and whether an X event
    of another kind sent to the window afterwards lets the close through (a main loop that missed
    the close's wake-up)."""
    with open(os.path.join(log_folder, "tavrel.log"), encoding="utf-8", errors="replace") as log:
        requests = [line.strip() for line in log if "Close request for" in line]
    if shutil.which("gdb"):
        stacks = subprocess.run(
            ["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt 40"],
            capture_output=True, text=True, timeout=120)
        with open(os.path.join(log_folder, "stacks.txt"), "w") as out:
            out.write(stacks.stdout + stacks.stderr)
    x_window = desktop.display.create_resource_object("window", window)
    x_window.change_property(desktop.atom("TAVREL_NUDGE"), desktop.atom("CARDINAL"), 32, [1])
    desktop.display.flush()
    deadline = time.monotonic() + CLOSE_SECONDS
    while desktop.shown_window(pid, "Settings") and time.monotonic() < deadline:
        time.sleep(0.02)
    released = desktop.shown_window(pid, "Settings") is None
    after = ("an X event sent afterwards let it through" if released else
             "still open after an X event sent afterwards")
    return f"logged: {requests[-1] if requests else 'no close request'}; {after}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tavrel")
    parser.add_argument("--window-manager", choices=["none", "openbox"], default="none")
    parser.add_argument("--logs", help="where the programs' logs go (default: the scratch folder)")
    parser.add_argument("--listen", action="store_true",
                        help="listen to accessibility events, as a screen reader does")
    arguments = parser.parse_args()
    if arguments.listen:
        # Our own calls to the bus take the events in.
        listener = Atspi.EventListener.new(lambda _: None)
        for kind in ["object:", "window:", "focus:"]:
            listener.register(kind)
    global log_folder
    if arguments.logs:
        os.makedirs(arguments.logs, exist_ok=True)
        log_folder = arguments.logs
    try:
        lost = road(arguments.tavrel, arguments.window_manager)
        print(f"LOST: the window stayed open {CLOSE_SECONDS:.0f} s after its close ({lost})"
              if lost else "closed at the first close")
        status = LOST if lost else 0
    except CheckFailed as failure:
        print(f"road failed: {failure}")
        status = ROAD_FAILED
    for process in reversed(background):
        process.kill()
        process.wait(timeout=10)
    return status


if __name__ == "__main__":
    sys.exit(main())
