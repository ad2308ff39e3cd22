#!/usr/bin/python3
"""A first start of the real tavrel with an empty home, read and driven as a screen reader would.

Onboarding shows first. The microphone is missing (the default source only monitors the
speaker), so "Grant microphone" is the one grant button; pressing it and then giving the sound
server a real microphone completes the step without any event in the window (the window polls).
Switching accessibility off brings "Grant accessibility" back; the keyboard reaches and presses
it. The completion sheet comes, Return presses "Continue", and the seven sidebar rows appear.
Screenshots of each state go to <build>/screenshots/desktop; their paths are printed.
"""

import os
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Atspi, Gdk  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "app"))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
import atspi_window  # noqa: E402
from checks import fail_with_log  # noqa: E402
from x11_desktop import Desktop, wait_for  # noqa: E402

TAVREL = sys.argv[1]
SHOTS = os.path.join(sys.argv[2], "screenshots", "desktop")
SCRATCH = os.environ["TAVREL_DESKTOP_TMP"]
SETTINGS_FILE = os.path.join(os.environ["XDG_CONFIG_HOME"], "tavrel", "Tavrel.ini")
MICROPHONE = "tavrel_mic"
MONITOR = "tavrel_speaker.monitor"
TABS = ["General", "Model", "Text Insertion", "Dictionary", "Snippets", "Sounds", "Account"]

desktop = Desktop()
tavrel = None
log_path = os.path.join(SCRATCH, "tavrel.log")


def fail(message):
    fail_with_log(message, log_path, [tavrel])


def pactl(*arguments):
    subprocess.run(["pactl", *arguments], check=True, timeout=10)


def set_accessibility(enabled):
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                    "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                    "string:org.a11y.Status", "string:IsEnabled",
                    f"variant:boolean:{'true' if enabled else 'false'}"],
                   check=True, timeout=10, stdout=subprocess.DEVNULL)


def log_has(text, after=0):
    with open(log_path) as log:
        return any(line.rstrip("\n").endswith(text) for line in log.readlines()[after:])


def log_length():
    with open(log_path) as log:
        return len(log.readlines())


# -- AT-SPI ----------------------------------------------------------------------------------

def find_all(role, name=None):
    return atspi_window.find_all(tavrel.pid, role, name)


def find(role, name):
    return atspi_window.find(tavrel.pid, name, role)


def press(accessible):
    if not accessible.do_action(0):
        fail(f"AT-SPI could not press '{accessible.get_name()}'")


# -- X -----------------------------------------------------------------------------------------

def screenshot(window_id, name):
    os.makedirs(SHOTS, exist_ok=True)
    if not atspi_window.capture_window(window_id, os.path.join(SHOTS, f"{name}.png")):
        fail(f"could not capture the window for {name}")


def keys(window_id, *names):
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window_id)], check=True, timeout=10)
    for name in names:
        subprocess.run(["xdotool", "key", "--window", str(window_id), "--clearmodifiers", name],
                       check=True, timeout=10)
        time.sleep(0.2)


def main():
    global tavrel
    Gdk.init([])
    pactl("set-default-source", MONITOR)
    tavrel = subprocess.Popen([TAVREL], stdout=open(log_path, "w"), stderr=subprocess.STDOUT)

    # Onboarding, read through AT-SPI.
    wait_for(lambda: find(Atspi.Role.LABEL, "Welcome to Tavrel"), "the onboarding view", fail, 30)
    window = wait_for(lambda: desktop.shown_window(tavrel.pid, "Settings"),
                      "the settings window", fail)
    for text in ["Two quick steps and you'll be dictating.", "Allow microphone access",
                 "Allow accessibility access",
                 "Once you're set up, Tavrel lives in your system tray."]:
        if not find(Atspi.Role.LABEL, text):
            fail(f"onboarding lacks '{text}'")
    grant = wait_for(lambda: find(Atspi.Role.PUSH_BUTTON, "Grant microphone"),
                     "the 'Grant microphone' button", fail)
    if find(Atspi.Role.PUSH_BUTTON, "Grant accessibility"):
        fail("the accessibility step offers its button while it is granted")
    if find_all(Atspi.Role.PAGE_TAB, "General"):
        fail("the sidebar exists during onboarding")
    screenshot(window, "onboarding")

    # "Grant microphone" with a denied microphone opens the sound settings, if there are any.
    press(grant)
    time.sleep(0.5)
    if tavrel.poll() is not None:
        fail("tavrel ended after 'Grant microphone'")

    # A real microphone appears: the window notices by itself and the sheet follows.
    pactl("set-default-source", MICROPHONE)
    wait_for(lambda: not find(Atspi.Role.PUSH_BUTTON, "Grant microphone"),
             "the microphone step to complete", fail)
    wait_for(lambda: find(Atspi.Role.PUSH_BUTTON, "Continue"), "the completion sheet", fail)
    sheet = wait_for(lambda: desktop.shown_window(tavrel.pid, "Onboarding complete!"),
                     "the sheet's window", fail)
    screenshot(sheet, "onboarding-complete")
    if not find(Atspi.Role.LABEL, "Onboarding complete!"):
        fail("the sheet lacks its title")

    # Accessibility switched off: the sheet goes and the accessibility step asks again. The
    # screen reader is off now too, so the keyboard presses the button.
    seen = log_length()
    set_accessibility(False)
    wait_for(lambda: log_has("micGranted=true axGranted=false", seen), "the lost trust", fail)
    wait_for(lambda: not desktop.shown_window(tavrel.pid, "Onboarding complete!"),
             "the sheet to close", fail)
    screenshot(window, "onboarding-accessibility-missing")
    seen = log_length()
    keys(window, "Tab", "space")
    wait_for(lambda: log_has("micGranted=true axGranted=true", seen),
             "'Grant accessibility' to restore trust", fail)

    # Return presses "Continue".
    sheet = wait_for(lambda: desktop.shown_window(tavrel.pid, "Onboarding complete!"),
                     "the sheet again", fail)
    wait_for(lambda: find(Atspi.Role.PUSH_BUTTON, "Continue"), "the sheet through AT-SPI", fail)
    keys(sheet, "Return")
    wait_for(lambda: find(Atspi.Role.PAGE_TAB, "General"), "the sidebar", fail)
    with open(SETTINGS_FILE) as settings:
        if "ui.hasCompletedOnboarding=true" not in settings.read():
            fail("'Continue' did not store the completion")

    rows = [row.get_name() for row in find_all(Atspi.Role.PAGE_TAB)]
    if rows != TABS:
        fail(f"the sidebar rows are {rows}")
    general = find(Atspi.Role.PAGE_TAB, "General")
    if not general.get_state_set().contains(Atspi.StateType.SELECTED):
        fail("General is not the selected tab")
    press(find(Atspi.Role.PAGE_TAB, "Model"))
    wait_for(lambda: find(Atspi.Role.LABEL, "Model"), "the Model tab's title", fail)
    if find(Atspi.Role.PAGE_TAB, "General").get_state_set().contains(Atspi.StateType.SELECTED):
        fail("General stays selected after Model was pressed")
    screenshot(window, "tabs")

    tavrel.send_signal(signal.SIGTERM)
    tavrel.wait(timeout=10)
    print("PASS")


if __name__ == "__main__":
    main()
