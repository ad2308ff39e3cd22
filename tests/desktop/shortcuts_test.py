#!/usr/bin/python3
"""Global shortcuts on a real X server: grabs, auto-repeat, modifier chords and the keys that
break them, refused grabs and the registration problem they publish.

Run through harness.sh with the shortcut probe's path as the only argument. Keys are pressed
with XTest (xdotool), as a user's keyboard would press them.
"""

import json
import queue
import re
import subprocess
import sys
import threading
import time
from checks import CheckFailed, require

WAIT_SECONDS = 10
QUIET_SECONDS = 0.6
HELD_SECONDS = 1.0


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, timeout=WAIT_SECONDS)


def hold(keys, seconds=HELD_SECONDS):
    """Holds a key combination long enough for the server to auto-repeat it many times."""
    xdotool("keydown", keys)
    time.sleep(seconds)
    xdotool("keyup", keys)


class Probe:
    """One shortcut probe process: its JSON event lines and its log lines, read on threads."""

    def __init__(self, program, *arguments):
        self.process = subprocess.Popen([program, *arguments], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.events = queue.Queue()
        self.log = []
        threading.Thread(target=self.read_events, daemon=True).start()
        threading.Thread(target=self.read_log, daemon=True).start()
        ready = self.next_event()
        require(ready.get("event") == "ready", f"expected ready, got {ready}")
        self.problem = ready["problem"]

    def read_events(self):
        for line in self.process.stdout:
            self.events.put(json.loads(line))
        self.events.put(None)

    def read_log(self):
        for line in self.process.stderr:
            self.log.append(line.rstrip("\n"))
            print(f"probe: {line}", end="", file=sys.stderr)

    def next_event(self):
        try:
            got = self.events.get(timeout=WAIT_SECONDS)
        except queue.Empty:
            raise CheckFailed("timed out waiting for an event") from None
        require(got is not None, "the probe ended")
        return got

    def expect(self, *wanted):
        for event in wanted:
            got = self.next_event()
            require(got == event, f"expected {event}, got {got}")

    def expect_quiet(self):
        """Nothing more arrives: repeats and stray keys reach no shortcut."""
        try:
            got = self.events.get(timeout=QUIET_SECONDS)
        except queue.Empty:
            return
        raise CheckFailed(f"unexpected event {got}")

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def stop(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def press(name):
    return {"event": "press", "shortcut": name}


def release(name):
    return {"event": "release", "shortcut": name}


def broken(name):
    return {"event": "broken", "shortcut": name}


def check_held_key_shortcut_fires_once(probe):
    hold("alt+space")
    probe.expect(press("toggle"))
    probe.expect_quiet()


def check_modifier_chord(probe):
    xdotool("keydown", "ctrl")
    probe.expect_quiet()
    xdotool("keydown", "alt")
    probe.expect(press("hold"))
    # Lock keys neither break, press nor release the chord (each pressed twice: back as before).
    xdotool("key", "Caps_Lock", "Num_Lock", "Caps_Lock", "Num_Lock")
    probe.expect_quiet()
    # Another key breaks the held chord, once per hold; it neither presses nor releases it.
    xdotool("key", "a")
    probe.expect(broken("hold"))
    xdotool("key", "b")
    probe.expect_quiet()
    xdotool("keydown", "shift")
    probe.expect(release("hold"))
    xdotool("keyup", "shift")
    probe.expect(press("hold"))
    xdotool("key", "a")
    probe.expect(broken("hold"))
    xdotool("keyup", "alt")
    probe.expect(release("hold"))
    xdotool("keyup", "ctrl")
    probe.expect_quiet()
    # Keys pressed while the chord is not held break nothing.
    xdotool("keydown", "ctrl")
    xdotool("key", "a")
    xdotool("keyup", "ctrl")
    probe.expect_quiet()


def check_chord_inside_a_shortcut_is_broken(probe):
    # As one gesture, the way a desktop's Control+Alt+T reaches the server.
    xdotool("key", "ctrl+alt+t")
    probe.expect(press("hold"), broken("hold"), release("hold"))
    probe.expect_quiet()
    # A key already down when the chord completes breaks it too.
    xdotool("keydown", "t")
    xdotool("keydown", "ctrl", "alt")
    probe.expect(press("hold"), broken("hold"))
    xdotool("keyup", "alt", "ctrl", "t")
    probe.expect(release("hold"))


def check_lock_keys_do_not_matter(probe):
    xdotool("key", "Caps_Lock", "Num_Lock")
    try:
        xdotool("key", "alt+space")
        probe.expect(press("toggle"))
        hold("ctrl+alt", 0.3)
        probe.expect(press("hold"), release("hold"))
    finally:
        xdotool("key", "Caps_Lock", "Num_Lock")


def check_registration_follows_the_shortcut(program, first):
    second = Probe(program, "--retry", "12:9")
    try:
        require(second.problem != "", "the refused grab is not published")
        second.send("save toggle 49:4")  # Control-Space is free
        second.expect({"event": "registration", "problem": ""},
                      {"event": "changed", "shortcut": "toggle"})
        second.send("save toggle 49:2")  # Alt+Space again, still held by the first probe
        second.expect({"event": "registration", "problem": second.problem},
                      {"event": "changed", "shortcut": "toggle"})
    finally:
        second.stop()


def check_changed_shortcut_rearms_with_releases(probe):
    # Hold to speak becomes Control-Shift-K: a key shortcut reporting releases.
    probe.send("save hold 40:12")
    probe.expect({"event": "changed", "shortcut": "hold"})
    hold("ctrl+shift+k")
    probe.expect(press("hold"), release("hold"))
    probe.expect_quiet()
    hold("ctrl+alt", 0.3)  # the chord is no longer armed
    probe.expect_quiet()


def check_refused_grab_is_logged_and_others_work(program, first):
    second = Probe(program, "--retry", "12:9")  # Super-Shift-Q; toggle is Alt+Space too
    try:
        require(second.problem == "The Toggle Recording shortcut Alt+Space could not be "
                                  "registered. Choose another shortcut.",
                f"the refused grab is not published: {second.problem!r}")
        require(first.problem == "", f"the first probe reports a problem: {first.problem!r}")
        pattern = re.compile(r"Failed to register hot key \((\d+)\): -9878$")
        deadline = time.monotonic() + WAIT_SECONDS
        while not any(pattern.search(line) for line in second.log):
            require(time.monotonic() < deadline,
                    f"no registration failure logged; log: {second.log}")
            time.sleep(0.1)
        require(any("CarbonHotKeyMonitor" in line for line in second.log if pattern.search(line)),
                "the failure is not logged under the hot-key monitor's category")
        xdotool("key", "super+shift+q")
        second.expect(press("retry"))
        xdotool("key", "alt+space")
        first.expect(press("toggle"))
        second.expect_quiet()
    finally:
        second.stop()


def main():
    program = sys.argv[1]
    # Fast auto-repeat, so a held key repeats dozens of times.
    subprocess.run(["xset", "r", "on"], check=True)
    subprocess.run(["xset", "r", "rate", "100", "50"], check=True)
    probe = Probe(program, "--retry", "2:9")  # Super-Shift-D beside the two defaults
    try:
        check_held_key_shortcut_fires_once(probe)
        check_modifier_chord(probe)
        xdotool("key", "super+shift+d")
        probe.expect(press("retry"))
        check_lock_keys_do_not_matter(probe)
        check_chord_inside_a_shortcut_is_broken(probe)
        check_refused_grab_is_logged_and_others_work(program, probe)
        check_registration_follows_the_shortcut(program, probe)
        check_changed_shortcut_rearms_with_releases(probe)
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        probe.stop()
    print("global shortcuts: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
