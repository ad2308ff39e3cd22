#!/usr/bin/python3
"""Quitting right after a cue: the real tavrel starts (onboarding done) beside a tray host, its
settings window is opened, a preview in the Sounds tab is pressed, and as soon as the preview's
stream plays on the sound server, or a moment later, the tray menu's "Quit" is chosen. The
controls are found as a screen reader user finds them: the preview is pressed through AT-SPI,
and "Quit" is chosen with the keyboard once it was announced. tavrel must exit with status 0,
every time.

  quit_after_cue.py <tavrel> [--runs N] [--delays SECONDS,...]

Run inside tests/desktop/harness.sh. --delays: the pauses between the stream showing and
"Quit", taken in turn (default 0,0.15,0.3). Prints one line per run that did not exit cleanly,
and a count of the outcomes at the end. Exit status: 0 when every run exited with status 0; 1
when one ended otherwise (by a signal, say); 2 when a run could not reach its quit.
"""

import argparse
import os
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from atspi_window import FocusEvents, descendants, find  # noqa: E402
from road import WAIT_SECONDS, CheckFailed, require, wait_until  # noqa: E402
from x11_desktop import Desktop  # noqa: E402

SCRATCH = os.environ["TAVREL_DESKTOP_TMP"]
SETTINGS_FILE = os.path.join(os.environ["XDG_CONFIG_HOME"], "tavrel", "Tavrel.ini")
DUET = "Duet, Two notes, a quick perfect-fifth interval. Discreet and musical."
EXIT_SECONDS = 15
SPEAKER = "tavrel_speaker"

desktop = Desktop()


def write_settings():
    os.makedirs(os.path.dirname(SETTINGS_FILE), exist_ok=True)
    with open(SETTINGS_FILE, "w") as settings:
        settings.write("[General]\nui.hasCompletedOnboarding=true\n")


def start_tray_host():
    log = open(os.path.join(SCRATCH, "trayer.log"), "w")
    tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--widthtype",
                             "request", "--height", "24"], stdout=log, stderr=subprocess.STDOUT)
    wait_until(desktop.tray_owner, "trayer to own the tray selection")
    return tray


class NewStreams:
    """Playback streams as the sound server announces them ("pactl subscribe"): a short cue is
    never missed, however busy the machine. Only tavrel plays in this session."""

    def __init__(self):
        self.process = subprocess.Popen(["pactl", "subscribe"], stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.count = 0
        self.changes = 0
        threading.Thread(target=self.read, daemon=True).start()
        # The subscription stands once a change made to the speaker is announced.
        wait_until(self.announces_a_change, "pactl to subscribe", interval=0.2)

    def read(self):
        for line in self.process.stdout:
            if "'new' on sink-input" in line:
                self.count += 1
            elif "'change' on sink #" in line:
                self.changes += 1

    def announces_a_change(self):
        for mute in ("1", "0"):
            subprocess.run(["pactl", "set-sink-mute", SPEAKER, mute], check=True,
                           timeout=WAIT_SECONDS)
        return self.changes > 0

    def close(self):
        self.process.kill()
        self.process.wait()


def press(accessible):
    require(accessible.do_action(0), f"AT-SPI could not press {accessible.get_name()!r}")


class Run:
    """One tavrel, from its start to its exit."""

    def __init__(self, tavrel, tray, streams, log_path):
        self.tavrel = tavrel
        self.tray = tray
        self.streams = streams
        self.log_path = log_path
        with open(log_path, "w") as log:
            self.process = subprocess.Popen(
                [tavrel], stdout=log, stderr=subprocess.STDOUT,
                env={**os.environ, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.pid = self.process.pid

    def alive(self):
        require(self.process.poll() is None,
                f"tavrel exited ({self.process.returncode}) before its quit")
        return True

    def tray_icon(self):
        self.alive()
        icons = desktop.embedded_windows(self.pid, self.tray.pid)
        return icons[0] if icons else None

    def open_settings(self):
        subprocess.run([self.tavrel, "tavrel://main"], check=True, timeout=WAIT_SECONDS,
                       capture_output=True)
        wait_until(lambda: self.alive() and desktop.shown_window(self.pid, "Settings"),
                   "the settings window")
        press(wait_until(lambda: find(self.pid, "Sounds", Atspi.Role.PAGE_TAB), "the Sounds tab"))
        row = wait_until(lambda: find(self.pid, DUET, Atspi.Role.RADIO_BUTTON), "the Duet row")
        previews = [child for child in descendants(row) if child.get_name() == "Start"]
        require(len(previews) == 1, f"the Duet row has {len(previews)} Start buttons")
        return previews[0]

    def open_tray_menu(self, icon, focus):
        """A right click on the icon, again until its menu shows; Up moves to its last item,
        "Quit", which a screen reader announces."""
        clicked = [0.0]

        def menu_shown():
            self.alive()
            if len(desktop.shown_windows(self.pid, "Tavrel")) > 1:
                return True
            if time.monotonic() - clicked[0] > 1.5:
                subprocess.run(["xdotool", "mousemove", "--window", str(icon), "4", "4",
                                "click", "3"], check=True, timeout=WAIT_SECONDS)
                clicked[0] = time.monotonic()
            return False
        wait_until(menu_shown, "the tray menu")
        subprocess.run(["xdotool", "key", "Up"], check=True, timeout=WAIT_SECONDS)
        wait_until(lambda: focus.focused(Atspi.Role.MENU_ITEM, "Quit"),
                   "the menu's 'Quit' to be announced")

    def quit_after_cue(self, delay):
        """Presses the preview, waits for its stream and the delay, and chooses Quit."""
        icon = wait_until(self.tray_icon, "the tray icon in the tray host")
        focus = FocusEvents(self.pid)
        try:
            preview = self.open_settings()
            self.open_tray_menu(icon, focus)
        finally:
            focus.close()
        streams_before = self.streams.count
        press(preview)
        wait_until(lambda: self.alive() and self.streams.count > streams_before,
                   "the preview's stream", interval=0.005)
        time.sleep(delay)
        subprocess.run(["xdotool", "key", "Return"], check=True, timeout=WAIT_SECONDS)
        try:
            return self.process.wait(timeout=EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            raise CheckFailed(f"tavrel still runs {EXIT_SECONDS} s after Quit") from None

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def last_words(self, lines=15):
        with open(self.log_path, errors="replace") as log:
            return "".join(f"  tavrel: {line}" for line in log.readlines()[-lines:])


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tavrel")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--delays", default="0,0.15,0.3",
                        type=lambda text: [float(value) for value in text.split(",")])
    return parser.parse_args()


def main():
    arguments = parse_arguments()
    write_settings()
    tray = start_tray_host()
    streams = NewStreams()
    outcomes = {"exited 0": 0, "ended otherwise": 0, "failed before its quit": 0}
    try:
        for number in range(1, arguments.runs + 1):
            delay = arguments.delays[(number - 1) % len(arguments.delays)]
            log_path = os.path.join(SCRATCH, f"tavrel-{number}.log")
            run = Run(arguments.tavrel, tray, streams, log_path)
            try:
                status = run.quit_after_cue(delay)
            except CheckFailed as failure:
                outcomes["failed before its quit"] += 1
                print(f"run {number} (delay {delay} s): FAILED before its quit: {failure}\n"
                      f"{run.last_words()}", file=sys.stderr, flush=True)
                continue
            finally:
                run.stop()
            if status == 0:
                outcomes["exited 0"] += 1
                os.remove(log_path)
                continue
            outcomes["ended otherwise"] += 1
            how = f"signal {-status}" if status < 0 else f"status {status}"
            print(f"run {number} (delay {delay} s): ended by {how}\n{run.last_words()}",
                  file=sys.stderr, flush=True)
    finally:
        streams.close()
        tray.kill()
        tray.wait()
    print(", ".join(f"{name}: {count}" for name, count in outcomes.items()), flush=True)
    if outcomes["ended otherwise"]:
        return 1
    return 2 if outcomes["failed before its quit"] else 0


if __name__ == "__main__":
    sys.exit(main())
