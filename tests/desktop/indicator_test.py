#!/usr/bin/python3
"""The dictation indicator on a real X server: it never takes the focus from the field being
dictated into, keystrokes keep reaching that field, and the bubble sits at the top of the screen
that holds the active window.

Run through harness.sh with the indicator probe's path as the only argument.
"""

import ctypes
import json
import os
import queue
import subprocess
import sys
import threading
import time
from checks import CheckFailed, require

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT_WINDOW = os.path.join(HERE, "fixtures", "text_window.py")
WAIT_SECONDS = 15


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True, timeout=WAIT_SECONDS)
    require(result.returncode == 0,
            f"{' '.join(command)} exited with {result.returncode}: {result.stderr.strip()}")
    return result.stdout.strip()


class JsonProcess:
    """A child that speaks JSON lines on standard output, read on a thread."""

    def __init__(self, name, command):
        self.name = name
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self.pump, daemon=True).start()
        threading.Thread(target=self.echo_log, daemon=True).start()

    def pump(self):
        for line in self.process.stdout:
            self.lines.put(json.loads(line))
        self.lines.put(None)

    def echo_log(self):
        for line in self.process.stderr:
            print(f"{self.name}: {line}", end="", file=sys.stderr)

    def next(self, seconds=WAIT_SECONDS):
        try:
            line = self.lines.get(timeout=seconds)
        except queue.Empty:
            raise CheckFailed(f"{self.name}: nothing arrived within {seconds} s") from None
        require(line is not None, f"{self.name} ended")
        return line

    def drain(self):
        """Every line that has arrived so far."""
        lines = []
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                return lines
            require(line is not None, f"{self.name} ended")
            lines.append(line)

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        return self.next()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            self.process.wait(timeout=WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def set_active_window(window):
    """Publishes _NET_ACTIVE_WINDOW on the root window, as a window manager would."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    require(display, "cannot open the X display")
    atom = xlib.XInternAtom(display, b"_NET_ACTIVE_WINDOW", 0)
    value = (ctypes.c_ulong * 1)(window)
    xa_window, prop_mode_replace = 33, 0
    xlib.XChangeProperty(display, xlib.XDefaultRootWindow(display), atom, xa_window, 32,
                         prop_mode_replace, value, 1)
    xlib.XCloseDisplay(display)


def window_frame(window):
    """x, y, width, height of a window as xdotool sees it."""
    values = {}
    for line in run("xdotool", "getwindowgeometry", "--shell", str(window)).splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value)
    return [values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]]


def centre_x(frame):
    return frame[0] + frame[2] / 2


def check_focus_stays(field, probe, field_window):
    for command in ["preparing", "listening", "level 0.7", "status - Processing",
                    "status - No recording to retry", "status - cancel"]:
        state = probe.send(command)
        require(state["visible"], f"{command}: the indicator is not shown")
        require(run("xdotool", "getwindowfocus") == str(field_window),
                f"{command}: the focus moved to {run('xdotool', 'getwindowfocus')}")
    for line in field.drain():
        require(line.get("focused", True), f"the field lost the focus: {line}")
    # Keystrokes typed while the bubble is up still land in the field.
    run("xdotool", "type", "--delay", "20", " world")
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        line = field.next(max(0.1, deadline - time.monotonic()))
        require(line.get("focused", True), f"the field lost the focus: {line}")
        if line.get("text") == "hello world":
            break


def check_delayed_hide(probe):
    state = probe.send("status 1.0 Pasted")
    require(state["visible"] and state["frame"][2:] == [55, 23], f"Pasted: {state}")
    time.sleep(1.0)
    state = probe.send("report")
    require(not state["visible"], f"still shown after its hide delay: {state}")
    state = probe.send("level 0.5")
    require(not state["visible"], f"a level update showed the hidden indicator: {state}")


def check_placement(probe, field_window):
    state = probe.send("preparing")
    screen = state["screens"][0]
    require(state["frame"][1] == screen[1] + 20, f"not 20 points below the top: {state}")
    require(abs(centre_x(state["frame"]) - centre_x(screen)) <= 1, f"not centred: {state}")

    set_active_window(field_window)
    state = probe.send("report")
    require(state["active"] == window_frame(field_window),
            f"active window read as {state['active']}, xdotool says {window_frame(field_window)}")

    # Two monitors side by side; the field's window moves to the right one.
    # The left monitor takes over the server's one output, so its own monitor goes away.
    run("xrandr", "--setmonitor", "LEFT", "640/169x1024/271+0+0", "screen")
    run("xrandr", "--setmonitor", "RIGHT", "640/169x1024/271+640+0", "none")
    run("xdotool", "mousemove", "100", "500")
    run("xdotool", "windowmove", str(field_window), "800", "300")
    time.sleep(0.5)
    probe.send("hide")
    state = probe.send("preparing")
    require(abs(centre_x(state["frame"]) - 960) <= 1,
            f"not on the monitor of the active window: {state}")
    run("xdotool", "windowmove", str(field_window), "100", "300")
    time.sleep(0.5)
    state = probe.send("status - Processing")
    require(abs(centre_x(state["frame"]) - 320) <= 1,
            f"did not follow the active window to the left monitor: {state}")


def main():
    probe_program = sys.argv[1]
    field = JsonProcess("field", [TEXT_WINDOW, "--text", "hello"])
    probe = None
    try:
        ready = field.next()
        require(ready.get("event") == "ready" and ready.get("focused"),
                f"the field window did not get the focus: {ready}")
        field_window = int(run("xdotool", "getwindowfocus"))
        probe = JsonProcess("probe", [probe_program])
        require(probe.next().get("event") == "ready", "the probe did not start")
        check_focus_stays(field, probe, field_window)
        check_delayed_hide(probe)
        check_placement(probe, field_window)
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        if probe:
            probe.stop()
        field.stop()
    print("PASS: the indicator keeps the focus away and follows the active window's screen")
    return 0


if __name__ == "__main__":
    sys.exit(main())
