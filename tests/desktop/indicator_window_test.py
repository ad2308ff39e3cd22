#!/usr/bin/python3
"""The indicator's window on a real X server, seen from outside through screenshots and what a
window manager reads of it.

  shape:   without a compositor, the pixels just outside the bubble's rounded outline show the
           GTK window below it, unchanged, and no shadow; a compositor starting while the bubble
           is shown makes it translucent with a shadow, and stopping makes it shaped again.
  openbox: under openbox, the window carries the sticky and above states and stays out of the
           task bar; it stays visible after a workspace switch and above a full-screen GTK
           window, while the focus stays in the GTK field.

Run through harness.sh with the indicator probe's path and the case's name. The screenshots stay
in $HOME/screenshots.
"""

import os
import shutil
import subprocess
import sys
import time

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "app"))
from indicator_test import TEXT_WINDOW, CheckFailed, JsonProcess, require, run  # noqa: E402
from x11_desktop import Desktop, wait_for  # noqa: E402

SCREENSHOTS = os.path.join(os.environ.get("HOME", "."), "screenshots")
# How far from each corner of its frame, along the diagonal, a bubble's outline leaves the
# window below visible: the pill's 11.5-point corners and the text card's 18-point ones.
CORNER_REACH = {"pill": 2, "card": 4}
# The most a soft shadow darkens the window below it.
SHADOW_DARKENING = 64


def fail(message):
    raise CheckFailed(message)


class Screenshot:
    def __init__(self, name):
        root = Gdk.get_default_root_window()
        self.pixbuf = Gdk.pixbuf_get_from_window(root, 0, 0, root.get_width(), root.get_height())
        require(self.pixbuf is not None, "cannot read the screen")
        os.makedirs(SCREENSHOTS, exist_ok=True)
        self.path = os.path.join(SCREENSHOTS, name + ".png")
        self.pixbuf.savev(self.path, "png", [], [])
        self.pixels = self.pixbuf.get_pixels()
        self.stride = self.pixbuf.get_rowstride()
        self.channels = self.pixbuf.get_n_channels()

    def at(self, x, y):
        start = y * self.stride + x * self.channels
        return tuple(self.pixels[start:start + 3])


def corner_points(frame, reach):
    x, y, width, height = frame
    right, bottom = x + width - 1, y + height - 1
    points = []
    for step in range(reach + 1):
        points += [(x + step, y + step), (right - step, y + step),
                   (x + step, bottom - step), (right - step, bottom - step)]
    return points


def bubble_point(frame):
    """Inside the bubble near its left edge, away from the text and symbols in its middle."""
    return frame[0] + 8, frame[1] + frame[3] // 2


def darkness(colour):
    return sum(colour) / 3


def check_corners_show_below(before, shot, frame, reach, what, shadow=0):
    """The window below shows at the corners, unchanged or darkened by at most shadow."""
    for point in corner_points(frame, reach):
        shown, below = shot.at(*point), before.at(*point)
        require(all(b - shadow <= s <= b for s, b in zip(shown, below)),
                f"{what}: at {point} the screen shows {shown} instead of the window below, "
                f"{below} (see {shot.path})")
    inside = bubble_point(frame)
    require(darkness(shot.at(*inside)) < 20, f"{what}: no black bubble at {inside} ({shot.path})")


def shadow_point(frame):
    """Just below the bubble's bottom edge, in the middle."""
    return frame[0] + frame[2] // 2, frame[1] + frame[3] + 2


def open_field(title):
    field = JsonProcess("field", [TEXT_WINDOW, "--text", "hello", "--title", title])
    ready = field.next()
    require(ready.get("event") == "ready" and ready.get("focused"),
            f"the field window did not get the focus: {ready}")
    return field, int(run("xdotool", "getwindowfocus"))


def start_probe(probe_program):
    probe = JsonProcess("probe", [probe_program])
    require(probe.next().get("event") == "ready", "the probe did not start")
    return probe


def wait_for_report(probe, predicate, what):
    deadline = time.monotonic() + 15
    while True:
        state = probe.send("report")
        if predicate(state):
            return state
        require(time.monotonic() < deadline, f"timed out waiting for {what}: {state}")
        time.sleep(0.2)


def shape_case(probe_program, processes):
    field, field_window = open_field("Tavrel field under the bubble")
    processes.append(field)
    # The field's window lies under the whole top of the screen, where the bubble shows.
    run("xdotool", "windowsize", str(field_window), "1280", "300")
    time.sleep(0.5)
    before = Screenshot("shape-before")
    probe = start_probe(probe_program)
    processes.append(probe)

    for kind, command, name in [("pill", "listening", "shape-listening"),
                                ("card", "status - No recording to retry", "shape-error")]:
        state = probe.send(command)
        require(not state["composited"] and state["windowFrame"] == state["frame"],
                f"{command}: {state}")
        time.sleep(0.4)
        shot = Screenshot(name)
        check_corners_show_below(before, shot, state["frame"], CORNER_REACH[kind], command)
        point = shadow_point(state["frame"])
        require(shot.at(*point) == before.at(*point),
                f"{command}: a shadow without a compositor at {point} ({shot.path})")
    require(run("xdotool", "getwindowfocus") == str(field_window), "the focus left the field")

    compositor = subprocess.Popen(["xcompmgr"], stderr=subprocess.PIPE)
    processes.append(compositor)
    state = wait_for_report(probe, lambda s: s["composited"], "the compositor to be seen")
    require(state["frame"] != state["windowFrame"] and state["visible"],
            f"the window did not make room for its shadow: {state}")
    time.sleep(0.5)
    shot = Screenshot("shape-composited")
    check_corners_show_below(before, shot, state["frame"], CORNER_REACH["card"], "composited",
                             shadow=SHADOW_DARKENING)
    point = shadow_point(state["frame"])
    require(darkness(shot.at(*point)) < darkness(before.at(*point)) - 10,
            f"no shadow below the bubble at {point}: {shot.at(*point)} ({shot.path})")

    # A panel created while the compositor runs is translucent from its first showing.
    late = start_probe(probe_program)
    processes.append(late)
    state = late.send("preparing")
    require(state["composited"] and state["frame"] != state["windowFrame"],
            f"a compositor that was already running went unseen: {state}")
    late.stop()

    compositor.terminate()
    compositor.wait(timeout=15)
    state = wait_for_report(probe, lambda s: not s["composited"], "the compositor to be gone")
    require(state["frame"] == state["windowFrame"], f"the shadow's room stayed: {state}")
    time.sleep(0.5)
    shot = Screenshot("shape-after-compositor")
    check_corners_show_below(before, shot, state["frame"], CORNER_REACH["card"],
                             "after the compositor stopped")


def set_full_screen(desktop, window):
    desktop._client_message(window, "_NET_WM_STATE",
                            [1, desktop.atom("_NET_WM_STATE_FULLSCREEN"), 0, 1])
    wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" in desktop.states(window),
             "the field's window to be full screen", fail)


def cardinal(desktop, window, name):
    value = desktop._property(desktop.display.create_resource_object("window", window), name,
                              0)  # AnyPropertyType
    return list(value) if value is not None else None


def window_types(desktop, window):
    value = desktop._property(desktop.display.create_resource_object("window", window),
                              "_NET_WM_WINDOW_TYPE", 4)  # XA_ATOM
    return [desktop.display.get_atom_name(a) for a in value] if value is not None else []


def stacked_above(desktop, window, other):
    """Whether window lies above the top-level (frame) that holds other."""
    order = [child.id for child in desktop.root.query_tree().children]

    def top_level(candidate):
        while True:
            tree = desktop.display.create_resource_object("window", candidate).query_tree()
            if tree.parent.id == desktop.root.id:
                return candidate
            candidate = tree.parent.id

    return order.index(window) > order.index(top_level(other))


def viewable(desktop, window):
    return desktop._viewable(desktop.display.create_resource_object("window", window))


def check_overlay_window(desktop, window, what):
    states = desktop.states(window)
    for state in ["_NET_WM_STATE_STICKY", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR",
                  "_NET_WM_STATE_SKIP_PAGER"]:
        require(state in states, f"{what}: {state} missing from {sorted(states)}")
    require(cardinal(desktop, window, "_NET_WM_DESKTOP") == [0xFFFFFFFF],
            f"{what}: not on every desktop: {cardinal(desktop, window, '_NET_WM_DESKTOP')}")
    require(window_types(desktop, window)[:1] == ["_NET_WM_WINDOW_TYPE_NOTIFICATION"],
            f"{what}: window types {window_types(desktop, window)}")
    require(window not in desktop.client_list(), f"{what}: the panel is in the task bar")


def check_bubble_on_screen(state, name, what):
    shot = Screenshot(name)
    inside = bubble_point(state["frame"])
    require(darkness(shot.at(*inside)) < 20, f"{what}: the bubble is not on top ({shot.path})")


def openbox_case(probe_program, processes):
    if shutil.which("openbox") is None:
        fail("openbox is missing; scripts/test installs every package")
    desktop = Desktop()
    processes.append(subprocess.Popen(["openbox", "--sm-disable"]))
    wait_for(lambda: desktop.window_manager_name() == "Openbox", "openbox to manage", fail)
    # A grey desktop, so that a black bubble is told from the bare screen.
    run("xsetroot", "-solid", "#808080")
    field, field_window = open_field("Tavrel full-screen field")
    processes.append(field)
    probe = start_probe(probe_program)
    processes.append(probe)

    state = probe.send("preparing")
    window = int(state["window"])
    check_overlay_window(desktop, window, "shown")
    require(run("xdotool", "getwindowfocus") == str(field_window), "the focus left the field")

    set_full_screen(desktop, field_window)
    time.sleep(0.5)
    require(stacked_above(desktop, window, field_window),
            "the full-screen window covers the bubble")
    check_bubble_on_screen(state, "openbox-over-full-screen", "over a full-screen window")
    state = probe.send("status - No recording to retry")
    require(stacked_above(desktop, window, field_window),
            "a presentation left the bubble below the full-screen window")
    check_bubble_on_screen(state, "openbox-error-over-full-screen", "error over full screen")
    require(run("xdotool", "getwindowfocus") == str(field_window), "the focus left the field")

    # Keystrokes typed while the bubble is up still land in the field.
    for line in field.drain():
        require(line.get("focused", True), f"the field lost the focus: {line}")
    run("xdotool", "type", "--delay", "20", " world")
    deadline = time.monotonic() + 15
    while True:
        line = field.next(max(0.1, deadline - time.monotonic()))
        require(line.get("focused", True), f"the field lost the focus: {line}")
        if line.get("text") == "hello world":
            break

    # Shown again later, it is still what it was.
    probe.send("hide")
    state = probe.send("listening")
    check_overlay_window(desktop, window, "shown again")

    # The field's window stays behind on the first workspace, and the focus with it.
    run("xdotool", "set_desktop", "1")
    wait_for(lambda: cardinal(desktop, desktop.root.id, "_NET_CURRENT_DESKTOP") == [1],
             "the switch to the second workspace", fail)
    wait_for(lambda: not viewable(desktop, field_window), "the field's window to go", fail)
    require(viewable(desktop, window), "the bubble went with the workspace")
    check_bubble_on_screen(state, "openbox-second-workspace", "on another workspace")
    run("xdotool", "set_desktop", "0")
    wait_for(lambda: viewable(desktop, field_window), "the field's window to come back", fail)


def stop(process):
    if isinstance(process, JsonProcess):
        process.stop()
        return
    if process.poll() is None:
        process.terminate()
    try:
        process.wait(timeout=15)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def main():
    probe_program, case = sys.argv[1], sys.argv[2]
    cases = {"shape": shape_case, "openbox": openbox_case}
    require(case in cases, f"unknown case {case}")
    Gdk.init([])
    processes = []
    try:
        cases[case](probe_program, processes)
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        for process in reversed(processes):
            stop(process)
    print(f"PASS: the indicator's window, case {case}; screenshots in {SCREENSHOTS}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
