#!/usr/bin/python3
"""The real tavrel when another client already holds its toggle shortcut, Alt+Space.

Read from outside the process: the tray icon's tooltip, as a StatusNotifierItem host reads it
over the session bus, and the settings window, as a screen reader reads it (AT-SPI). The test
owns the bus's StatusNotifierWatcher, so Qt shows the icon there instead of in an XEmbed tray;
another X client grabs Alt+Space as a window manager does for its window menu. Without that grab
the tooltip is plain; with it, the tooltip, the onboarding completion sheet and the General
tab's Toggle Recording row say the shortcut could not be registered and invite choosing another,
and the hold chord still works. Once the other client lets go, recording in the row and pressing
Escape arms the shortcuts again: the row and the tooltip drop the warning. A screenshot of the
tab with the warning goes to <build>/screenshots/desktop.

  desktop_refused_shortcut.py <tavrel> <build>
"""

import os
import re
import signal
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
from Xlib import X, XK, display  # noqa: E402
from gi.repository import Atspi, Gdk, Gio, GLib  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
import atspi_window  # noqa: E402
from x11_desktop import Desktop, wait_for  # noqa: E402

TAVREL = sys.argv[1]
SHOTS = os.path.join(sys.argv[2], "screenshots", "desktop")
SCRATCH = os.environ["TAVREL_DESKTOP_TMP"]
PROBLEM = ("The Toggle Recording shortcut Alt+Space could not be registered. "
           "Choose another shortcut.")
SHEET_PROBLEM = PROBLEM + " Shortcuts are set in Settings \u2192 General."
ROW_PROBLEM = ("Alt+Space could not be registered. Another program may be using it; "
               "choose another shortcut.")
WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
  </interface>
</node>
"""


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    for name in ("plain", "refused"):
        path = os.path.join(SCRATCH, f"{name}.log")
        if os.path.exists(path):
            with open(path, errors="replace") as log:
                print("".join(f"  {name}: {line}" for line in log.readlines()[-15:]),
                      file=sys.stderr)
    sys.exit(1)


class StatusNotifierWatcher:
    """The session bus's tray host registry: it records each item that registers."""

    def __init__(self):
        self.items = []
        self.lock = threading.Lock()
        self.context = GLib.MainContext.new()
        self.owned = threading.Event()
        threading.Thread(target=self.run, daemon=True).start()
        if not self.owned.wait(15):
            fail("could not own org.kde.StatusNotifierWatcher")

    def run(self):
        self.context.push_thread_default()
        connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        interface = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
        connection.register_object("/StatusNotifierWatcher", interface, self.call,
                                   self.property, None)
        Gio.bus_own_name_on_connection(connection, "org.kde.StatusNotifierWatcher",
                                       Gio.BusNameOwnerFlags.NONE,
                                       lambda *_: self.owned.set(), None)
        GLib.MainLoop(self.context).run()

    def call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == "RegisterStatusNotifierItem":
            service = parameters.unpack()[0]
            item = (sender, service) if service.startswith("/") else (service,
                                                                       "/StatusNotifierItem")
            with self.lock:
                self.items.append(item)
        invocation.return_value(None)

    def property(self, connection, sender, path, interface, name):
        with self.lock:
            items = [f"{service}{path}" for service, path in self.items]
        return {"RegisteredStatusNotifierItems": GLib.Variant("as", items),
                "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
                "ProtocolVersion": GLib.Variant("i", 0)}[name]

    def take_item(self):
        with self.lock:
            return self.items.pop(0) if self.items else None


def tooltip(item):
    """The item's ToolTip title, read over the bus."""
    service, path = item
    result = subprocess.run(["gdbus", "call", "--session", "--dest", service, "--object-path",
                             path, "--method", "org.freedesktop.DBus.Properties.Get",
                             "org.kde.StatusNotifierItem", "ToolTip"],
                            capture_output=True, text=True, timeout=15)
    if result.returncode != 0:
        fail(f"reading the tooltip failed: {result.stderr.strip()}")
    value = GLib.Variant.parse(None, result.stdout.strip(), None, None).unpack()[0]
    return value[2]  # (icon name, pixmaps, title, description)


class Tavrel:
    def __init__(self, name):
        self.log_path = os.path.join(SCRATCH, f"{name}.log")
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen([TAVREL], stdout=log, stderr=subprocess.STDOUT)

    def log_text(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def stop(self):
        if self.process.poll() is not None:
            fail(f"tavrel stopped by itself ({self.process.returncode})")
        self.process.send_signal(signal.SIGTERM)
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def grab_alt_space():
    """Another client takes Alt+Space with every lock variant, as a window manager does."""
    grabber = display.Display()
    root = grabber.screen().root
    space = grabber.keysym_to_keycode(XK.string_to_keysym("space"))
    for locks in (0, X.LockMask, X.Mod2Mask, X.LockMask | X.Mod2Mask):
        root.grab_key(space, X.Mod1Mask | locks, False, X.GrabModeAsync, X.GrabModeAsync)
    grabber.sync()
    return grabber


def registered_item(watcher):
    return wait_for(watcher.take_item, "tavrel's tray item to register", fail)


def check_plain_tooltip(watcher):
    tavrel = Tavrel("plain")
    item = registered_item(watcher)
    wait_for(lambda: tooltip(item) == "Tavrel", "the plain tooltip", fail)
    if "Failed to register hot key" in tavrel.log_text():
        fail("a shortcut was refused although nothing else holds it")
    tavrel.stop()
    print("every shortcut registered: tooltip 'Tavrel': ok")


def check_refused_toggle(watcher):
    grabber = grab_alt_space()
    tavrel = Tavrel("refused")
    item = registered_item(watcher)
    wait_for(lambda: tooltip(item) == f"Tavrel\n{PROBLEM}", "the tooltip to report Alt+Space",
             fail)
    if not re.search(r"Failed to register hot key \(\d+\): -9878", tavrel.log_text()):
        fail("the refused grab was not logged")
    # The other shortcuts work on: the hold chord starts a recording.
    subprocess.run(["xdotool", "keydown", "ctrl", "alt"], check=True, timeout=15)
    try:
        wait_for(recording, "the hold chord to start recording", fail)
    finally:
        subprocess.run(["xdotool", "keyup", "alt", "ctrl"], check=True, timeout=15)
    wait_for(lambda: not recording(), "the recording to end with the chord", fail)
    print("Alt+Space held by another client: the tooltip says so: ok")

    window = check_settings_window(tavrel)
    # The other client lets go; recording in the row and pressing Escape re-arms the shortcuts.
    grabber.close()
    press(wait_for(lambda: toggle_key_caps(tavrel), "the Toggle Recording key caps", fail))
    time.sleep(0.5)
    subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], check=True, timeout=15)
    subprocess.run(["xdotool", "key", "Escape"], check=True, timeout=15)
    wait_for(lambda: not find(tavrel, Atspi.Role.LABEL, ROW_PROBLEM),
             "the row to drop its warning", fail)
    wait_for(lambda: tooltip(item) == "Tavrel", "the tooltip to drop its warning", fail)
    if toggle_key_caps(tavrel).get_description() != "Toggle Recording":
        fail("the key caps still describe a refusal")
    tavrel.stop()
    print("Alt+Space free again and re-armed: the row and the tooltip follow: ok")


def find(tavrel, role, name):
    return atspi_window.find(tavrel.process.pid, name, role)


def press(accessible):
    if not accessible.do_action(0):
        fail(f"AT-SPI could not press '{accessible.get_name()}'")


def toggle_key_caps(tavrel):
    for caps in atspi_window.find_all(tavrel.process.pid, Atspi.Role.PUSH_BUTTON):
        if caps.get_description().startswith("Toggle Recording"):
            return caps
    return None


def check_settings_window(tavrel):
    """The completion sheet, then the General tab, read as a screen reader reads them."""
    wait_for(lambda: find(tavrel, Atspi.Role.LABEL, SHEET_PROBLEM),
             "the completion sheet to report Alt+Space", fail, 30)
    press(find(tavrel, Atspi.Role.PUSH_BUTTON, "Continue"))
    wait_for(lambda: find(tavrel, Atspi.Role.PAGE_TAB, "General"), "the tabs", fail)
    wait_for(lambda: find(tavrel, Atspi.Role.LABEL, ROW_PROBLEM),
             "the Toggle Recording row to report Alt+Space", fail)
    caps = toggle_key_caps(tavrel)
    if caps is None or caps.get_name() != "Alt+Space" or \
            caps.get_description() != f"Toggle Recording. {ROW_PROBLEM}":
        fail("the key caps do not carry the refusal for a screen reader")
    desktop = Desktop()
    window = wait_for(lambda: desktop.shown_window(tavrel.process.pid, "Settings"),
                      "the settings window", fail)
    os.makedirs(SHOTS, exist_ok=True)
    time.sleep(0.3)
    if not atspi_window.capture_window(window, os.path.join(SHOTS, "general-tab-refused.png")):
        fail("could not capture the settings window")
    print("Alt+Space held by another client: the sheet and the General tab say so: ok")
    return window


def recording():
    output = subprocess.run(["pactl", "list", "short", "source-outputs"], capture_output=True,
                            text=True, timeout=15).stdout
    return output.strip() != ""


def main():
    Gdk.init([])
    watcher = StatusNotifierWatcher()
    check_plain_tooltip(watcher)
    check_refused_toggle(watcher)
    return 0


if __name__ == "__main__":
    sys.exit(main())
