"""Driving the real tavrel's settings window as a screen reader user would, inside the desktop
harness and the end-to-end tests' private network: AT-SPI finds the controls by name and presses
them, the keyboard types, xdotool finds the windows, and each step may take a picture.

    sys.exit(run_settings_road(tavrel, shots, transcript, steps))

steps(pid, window, imitation) runs with tavrel up and its settings window shown.
"""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Atspi, Gdk  # noqa: E402

from atspi_window import capture_window, find  # noqa: E402
from road import (CheckFailed, Field, Imitation, Tavrel, recording_streams, require,  # noqa: E402
                  run, speech_pcm, wait_until)


def wait_find(pid, name, role=None, what=None):
    return wait_until(lambda: find(pid, name, role), what or f"{name!r} on screen")


def press(accessible):
    require(accessible.do_action(0), f"AT-SPI could not press {accessible.get_name()!r}")


def focus_field(pid, window, name):
    """Gives the named field the focus through AT-SPI, as a screen reader user moves there."""
    field = wait_find(pid, name, None, f"the field {name!r}")
    run("xdotool", "windowfocus", "--sync", str(window))
    require(Atspi.Component.grab_focus(field), f"AT-SPI could not focus {name!r}")
    wait_until(lambda: field.get_state_set().contains(Atspi.StateType.FOCUSED),
               f"the focus in {name!r}")
    return field


def type_into(pid, window, name, text):
    """Focuses the named field, then types text with the keyboard; gives the field."""
    field = focus_field(pid, window, name)
    run("xdotool", "type", "--delay", "40", text)
    wait_until(lambda: Atspi.Text.get_text(field, 0, -1) == text, f"{text!r} in {name!r}")
    return field


def window_named(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                           capture_output=True, text=True, timeout=20)
    ids = found.stdout.split()
    return int(ids[-1]) if found.returncode == 0 and ids else None


def screenshot(shots, window_id, name):
    os.makedirs(shots, exist_ok=True)
    require(capture_window(window_id, os.path.join(shots, f"{name}.png")),
            f"could not capture the window for {name}")


def run_settings_road(program, transcript, steps):
    """Starts the provider imitation (answering transcript) and tavrel, waits for the settings
    window and runs steps; prints PASS, or the failure with tavrel's last log lines. Gives the
    exit status."""
    Gdk.init([])
    scratch = os.environ["TAVREL_DESKTOP_TMP"]
    imitation = Imitation(transcript, [], os.path.join(scratch, "imitation.log"))
    tavrel = None
    try:
        tavrel = Tavrel(program, os.path.join(scratch, "tavrel.log"))
        window = wait_until(lambda: window_named("Settings"), "tavrel's settings window")
        steps(tavrel.process.pid, window, imitation)
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        if tavrel:
            print("".join(f"  tavrel: {line}" for line in tavrel.log_text().splitlines(True)[-30:]),
                  file=sys.stderr)
        return 1
    finally:
        if tavrel:
            tavrel.stop()
        imitation.stop()
    print("PASS")
    return 0


def dictate(imitation, spoken, before, after, path):
    """One dictation with the toggle shortcut into a new GTK field holding before; gives the
    imitation's answer on path once the field holds after."""
    pcm = speech_pcm(spoken)
    field = Field(before, os.path.join(os.environ["TAVREL_DESKTOP_TMP"], "field.log"))
    try:
        run("xdotool", "key", "--clearmodifiers", "alt+space")
        wait_until(recording_streams, "tavrel to start recording")
        with open(os.environ["TAVREL_TEST_MIC_FIFO"], "wb") as microphone:
            microphone.write(pcm)
        time.sleep(len(pcm) / 32000 + 0.2)
        run("xdotool", "key", "--clearmodifiers", "alt+space")
        answer = imitation.wait_answer(path)
        require(answer["status"] == 200, f"the provider answered {answer}")
        field.wait_text(after)
        return answer
    finally:
        field.stop()
