#!/usr/bin/python3
"""Proves that every service of the desktop harness answers. Run it through harness.sh."""

import array
import json
import math
import os
import queue
import stat
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402
from checks import CheckFailed, require  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT_WINDOW = os.path.join(HERE, "fixtures", "text_window.py")
SAMPLE_RATE = 16000
WAIT_SECONDS = 20


def run(*command, stdin=None):
    result = subprocess.run(command, input=stdin, capture_output=True, text=True,
                            timeout=WAIT_SECONDS)
    require(result.returncode == 0,
            f"{' '.join(command)} exited with {result.returncode}: {result.stderr.strip()}")
    return result.stdout


def eventually(probe, what, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise CheckFailed(f"timed out waiting for {what}")
        time.sleep(0.1)


class JsonLines:
    """Reads a child's JSON lines on a thread, so waits stay bounded."""

    def __init__(self, stream):
        self.lines = queue.Queue()
        threading.Thread(target=self.pump, args=(stream,), daemon=True).start()

    def pump(self, stream):
        for line in stream:
            self.lines.put(json.loads(line))
        self.lines.put(None)

    def wait_for(self, predicate, what):
        deadline = time.monotonic() + WAIT_SECONDS
        last = None
        while True:
            try:
                report = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise CheckFailed(f"timed out waiting for {what}; last report: {last}") from None
            if report is None:
                raise CheckFailed(f"the window closed before {what}; last report: {last}")
            last = report
            if predicate(report):
                return report


def check_environment():
    for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME",
                 "PULSE_SERVER", "TAVREL_TEST_MIC_FIFO", "TAVREL_DESKTOP_TMP"):
        require(os.environ.get(name), f"{name} is not set")
    for name in ("NO_AT_BRIDGE", "XCTestConfigurationFilePath", "WAYLAND_DISPLAY"):
        require(name not in os.environ, f"{name} is set")
    require(os.environ.get("GTK_MODULES") == "gail:atk-bridge", "GTK_MODULES is wrong")
    runtime = os.stat(os.environ["XDG_RUNTIME_DIR"])
    require(stat.S_IMODE(runtime.st_mode) == 0o700, "XDG_RUNTIME_DIR is not private")
    require(stat.S_ISFIFO(os.stat(os.environ["TAVREL_TEST_MIC_FIFO"]).st_mode),
            "TAVREL_TEST_MIC_FIFO is not a FIFO")
    scratch = os.environ["TAVREL_DESKTOP_TMP"]
    require(os.path.isdir(scratch) and os.access(scratch, os.W_OK), "no scratch folder")


def check_x_server():
    info = run("xdpyinfo")
    require(f"name of display:    {os.environ['DISPLAY']}" in info,
            "xdpyinfo answered for another display")
    require("XTEST" in info, "the X server lacks XTEST")


def session_bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(bus, destination, path, interface, method, parameters=None):
    return bus.call_sync(destination, path, interface, method, parameters, None,
                         Gio.DBusCallFlags.NONE, 5000, None).unpack()


def check_session_bus():
    bus = session_bus()
    (bus_id,) = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                     "org.freedesktop.DBus", "GetId")
    require(len(bus_id) == 32, f"unexpected bus id {bus_id!r}")


def check_accessibility_bus():
    bus = session_bus()
    (enabled,) = call(bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                      "Get", GLib.Variant("(ss)", ("org.a11y.Status", "IsEnabled")))
    require(enabled is True, "org.a11y.Status IsEnabled is not true")
    interface = Gio.Settings.new("org.gnome.desktop.interface")
    require(interface.get_boolean("toolkit-accessibility"), "toolkit-accessibility is off")

    initial = "Bonjour à tous"
    window = subprocess.Popen([TEXT_WINDOW, "--text", initial, "--caret", "8"],
                              stdout=subprocess.PIPE, text=True, encoding="utf-8")
    try:
        reports = JsonLines(window.stdout)
        ready = reports.wait_for(lambda r: r["event"] == "ready", "the window to be ready")
        require(ready["text"] == initial and ready["caret"] == 8, f"window reported {ready}")
        require(ready["focused"], "the window did not take the focus")

        field = eventually(lambda: find_text_field(window.pid), "the text field over AT-SPI")
        require(Atspi.Text.get_text(field, 0, -1) == initial, "AT-SPI read other text")
        require(Atspi.Text.get_caret_offset(field) == 8, "AT-SPI read another caret offset")
        require(field.get_state_set().contains(Atspi.StateType.FOCUSED),
                "AT-SPI does not see the field focused")

        # Written through AT-SPI, confirmed by the window itself.
        inserted = "é "
        require(Atspi.EditableText.insert_text(field, 8, inserted, len(inserted.encode())),
                "AT-SPI refused to insert text")
        reports.wait_for(lambda r: r["text"] == "Bonjour é à tous", "the inserted text")
    finally:
        window.terminate()
        window.wait(timeout=WAIT_SECONDS)


def find_text_field(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        application = desktop.get_child_at_index(index)
        if application is not None and application.get_process_id() == pid:
            return find_descendant(application, lambda a: a.get_role() == Atspi.Role.TEXT)
    return None


def find_descendant(accessible, predicate):
    if predicate(accessible):
        return accessible
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        found = child is not None and find_descendant(child, predicate)
        if found:
            return found
    return None


def tone(frequency, seconds, amplitude=12000):
    samples = array.array("h", (int(amplitude * math.sin(2 * math.pi * frequency * i / SAMPLE_RATE))
                                for i in range(int(seconds * SAMPLE_RATE))))
    if sys.byteorder != "little":
        samples.byteswap()
    return samples.tobytes()


def record(seconds, while_recording):
    recorder = subprocess.Popen(["parecord", "--raw", "--format=s16le", f"--rate={SAMPLE_RATE}",
                                 "--channels=1", "--latency-msec=20"],
                                stdout=subprocess.PIPE)
    wanted = int(seconds * SAMPLE_RATE) * 2
    captured = bytearray()
    try:
        while_recording()
        deadline = time.monotonic() + WAIT_SECONDS
        while len(captured) < wanted and time.monotonic() < deadline:
            chunk = recorder.stdout.read1(wanted - len(captured))
            if not chunk:
                break
            captured += chunk
    finally:
        recorder.terminate()
        # Closed first: a recorder blocked writing into a full pipe would never see the signal.
        recorder.stdout.close()
        recorder.wait(timeout=WAIT_SECONDS)
    samples = array.array("h")
    samples.frombytes(bytes(captured[:len(captured) & ~1]))
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def check_sound_server():
    info = run("pactl", "info")
    require("Default Source: tavrel_mic" in info.splitlines(), "the microphone is not the default")
    sources = run("pactl", "list", "sources").split("\n\n")
    mic = [s for s in sources if "\tName: tavrel_mic" in s]
    require(mic and "\tMonitor of Sink: n/a" in mic[0], "the microphone is a monitor source")

    def speak():
        with open(os.environ["TAVREL_TEST_MIC_FIFO"], "wb") as microphone:
            microphone.write(tone(440, 1.0))

    # Nobody writes at first: the microphone still delivers (silence) at real-time pace.
    samples = record(2.5, lambda: threading.Timer(0.5, speak).start())
    require(len(samples) == int(2.5 * SAMPLE_RATE), f"recorded {len(samples)} samples only")
    loud = [i for i, sample in enumerate(samples) if abs(sample) > 2000]
    require(loud, "the recording is silent")
    require(loud[0] > SAMPLE_RATE // 4, "sound arrived before anything was written")
    heard = samples[loud[0]:loud[-1] + 1]
    seconds = len(heard) / SAMPLE_RATE
    require(0.9 < seconds < 1.1, f"one second of tone lasted {seconds:.2f} s")
    crossings = sum(1 for a, b in zip(heard, heard[1:]) if (a < 0) != (b < 0))
    frequency = crossings / 2 / seconds
    require(abs(frequency - 440) < 10, f"heard {frequency:.0f} Hz instead of 440 Hz")


def check_secret_service():
    attributes = ["service", "fr.tavrel.vivazid", "account", "apiKey.11l"]
    secret = "sk-smoke-ünïcode-0123456789"
    run("secret-tool", "store", "--label=Tavrel smoke test", *attributes, stdin=secret)
    found = run("secret-tool", "lookup", *attributes)
    require(found == secret, "secret-tool lookup returned another value")
    run("secret-tool", "clear", *attributes)
    missing = subprocess.run(["secret-tool", "lookup", *attributes], capture_output=True,
                             timeout=WAIT_SECONDS)
    require(missing.returncode != 0 and not missing.stdout, "the cleared secret is still there")


CHECKS = [
    ("environment", check_environment),
    ("X server", check_x_server),
    ("session bus", check_session_bus),
    ("accessibility bus", check_accessibility_bus),
    ("sound server", check_sound_server),
    ("Secret Service", check_secret_service),
]


def main():
    failed = 0
    for name, check in CHECKS:
        try:
            check()
            print(f"PASS {name}", flush=True)
        except (CheckFailed, OSError, subprocess.SubprocessError, GLib.Error) as error:
            failed += 1
            print(f"FAIL {name}: {error}", flush=True)
    print(f"{len(CHECKS) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
