#!/usr/bin/python3
"""The real tavrel under a window manager (openbox) and an XEmbed tray host (trayer).

Proves from outside the process: the tray icon is embedded while "showMenuBarExtra" is on and
absent when off; the settings window is in the task bar under the regular policy and skips it
under the accessory one, also when the policy changes while it is shown; closing it does not
quit and "tavrel tavrel://main" brings it forward; the tray icon's menu, opened by a right click
and heard through AT-SPI, brings it forward with "Settings"; without a tray host it shows by
itself.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
from atspi_window import FocusEvents  # noqa: E402
from x11_desktop import Desktop, wait_for  # noqa: E402

TAVREL = sys.argv[1]
SCRATCH = os.environ["TAVREL_DESKTOP_TMP"]
SETTINGS_FILE = os.path.join(os.environ["XDG_CONFIG_HOME"], "tavrel", "Tavrel.ini")
SKIP_TASKBAR = "_NET_WM_STATE_SKIP_TASKBAR"
REGULAR = "activation policy \u2192 regular"
ACCESSORY = "activation policy \u2192 accessory"
SURFACING = "launch: surfacing settings window"
STAYING = "launch: foreground not needed, staying in menu bar"

desktop = Desktop()
background = []
current_log = []


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    if current_log:
        with open(current_log[-1]) as log:
            print("".join(f"  tavrel: {line}" for line in log.readlines()[-15:]), file=sys.stderr)
    for process in background:
        if process.poll() is None:
            process.kill()
    sys.exit(1)


def start(name, command, environment=None):
    log = open(os.path.join(SCRATCH, f"{name}.log"), "w")
    process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT,
                               env={**os.environ, **(environment or {})})
    background.append(process)
    return process


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def start_tray_host():
    tray = start("trayer", ["trayer", "--edge", "top", "--align", "right",
                            "--widthtype", "request", "--height", "24"])
    wait_for(desktop.tray_owner, "trayer to own the tray selection", fail)
    return tray


def stop_tray_host(tray):
    stop(tray)
    wait_for(lambda: desktop.tray_owner() is None, "the tray selection to be free", fail)


def write_settings(**values):
    os.makedirs(os.path.dirname(SETTINGS_FILE), exist_ok=True)
    with open(SETTINGS_FILE, "w") as file:
        file.write("[General]\n")
        for key, value in values.items():
            file.write(f"{key.replace('__', '.')}={str(value).lower()}\n")


def set_accessibility(enabled):
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                    "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                    "string:org.a11y.Status", "string:IsEnabled",
                    f"variant:boolean:{'true' if enabled else 'false'}"],
                   check=True, timeout=10, stdout=subprocess.DEVNULL)


class Tavrel:
    """One running tavrel and its log."""

    def __init__(self, name, environment=None):
        self.name = name
        self.process = start(name, [TAVREL], environment)
        self.log_path = os.path.join(SCRATCH, f"{name}.log")
        current_log.append(self.log_path)
        self.seen = 0

    def log_lines(self):
        with open(self.log_path) as log:
            return [line.rstrip("\n") for line in log]

    def wait_for_log(self, text):
        """Waits for a new line ending with text, after those already waited for."""
        def found():
            lines = self.log_lines()
            for index in range(self.seen, len(lines)):
                if lines[index].endswith(text):
                    self.seen = index + 1
                    return True
            return False
        wait_for(found, f"'{text}' in the {self.name} log", fail)

    def policy_lines(self):
        return [line for line in self.log_lines() if "activation policy" in line]

    def settings_window(self):
        return desktop.shown_window(self.process.pid, "Settings")

    def tray_icons(self, tray):
        return desktop.embedded_windows(self.process.pid, tray.pid)

    def open_main(self):
        """A second start with tavrel://main: it hands over and exits 0 at once."""
        started = time.monotonic()
        second = subprocess.run([TAVREL, "tavrel://main"], capture_output=True, text=True,
                                timeout=15)
        if second.returncode != 0:
            fail(f"tavrel tavrel://main exited {second.returncode}: {second.stderr}")
        if time.monotonic() - started > 5:
            fail("tavrel tavrel://main did not exit at once")
        if self.process.poll() is not None:
            fail(f"{self.name}: the running instance stopped")

    def stop(self):
        if self.process.poll() is not None:
            fail(f"{self.name}: tavrel stopped by itself ({self.process.returncode})")
        stop(self.process)


def check_in_taskbar(window, shown):
    """Waits until window is (or is not) in the task bar; it stays managed either way."""
    wait_for(lambda: (SKIP_TASKBAR not in desktop.states(window)) == shown,
             f"the settings window {'in' if shown else 'out of'} the task bar", fail)
    if window not in desktop.client_list():
        fail("the settings window is not a managed client (_NET_CLIENT_LIST)")


def bring_forward(tavrel, other):
    """Focus on another client, then tavrel://main: the settings window becomes active."""
    desktop.activate(other)
    wait_for(lambda: desktop.active_window() == other, "the other window to be active", fail)
    # Qt reports a lost focus only after 400 ms without a new one: stay away longer, so tavrel
    # sees itself become active again, as a user coming back from another application does.
    time.sleep(0.5)
    tavrel.open_main()
    window = wait_for(tavrel.settings_window, "the settings window", fail)
    wait_for(lambda: desktop.active_window() == window, "the settings window to be active",
             fail)
    return window


def set_default_source(name):
    subprocess.run(["pactl", "set-default-source", name], check=True, timeout=10)


def first_launch(tray, other):
    # Onboarding incomplete: regular policy, the window surfaces at launch, tray icon shown.
    # The microphone is missing, so onboarding shows its steps rather than the window-modal
    # completion sheet, which would keep the window from closing.
    set_default_source("tavrel_speaker.monitor")
    tavrel = Tavrel("first-launch")
    icons = wait_for(lambda: tavrel.tray_icons(tray), "the tray icon in the tray host", fail)
    if [desktop.window_name(icon) for icon in icons] != ["Tavrel"]:
        fail(f"the tray holds {[desktop.window_name(icon) for icon in icons]}, not one Tavrel")
    tavrel.wait_for_log(REGULAR)
    tavrel.wait_for_log(SURFACING)
    window = wait_for(tavrel.settings_window, "the settings window", fail)
    check_in_taskbar(window, shown=True)

    desktop.close(window)
    wait_for(lambda: window not in desktop.client_list(), "the settings window to close", fail)
    if tavrel.process.poll() is not None:
        fail("closing the settings window quit tavrel")
    if not tavrel.tray_icons(tray):
        fail("the tray icon went away with the settings window")

    window = bring_forward(tavrel, other)
    check_in_taskbar(window, shown=True)

    # Minimised, then started again from the desktop (a reopen): restored and active.
    desktop.iconify(window)
    wait_for(lambda: "_NET_WM_STATE_HIDDEN" in desktop.states(window), "the window minimised",
             fail)
    reopen = subprocess.run([TAVREL], capture_output=True, text=True, timeout=15)
    if reopen.returncode != 0:
        fail(f"a second tavrel exited {reopen.returncode}: {reopen.stderr}")
    tavrel.wait_for_log("applicationShouldHandleReopen hasVisibleWindows=false")
    wait_for(lambda: "_NET_WM_STATE_HIDDEN" not in desktop.states(window) and
             desktop.active_window() == window, "the minimised window restored and active", fail)
    if tavrel.policy_lines() != [f"fr.tavrel.vivazid.tavrelApp: {REGULAR}"]:
        fail(f"unexpected policy changes: {tavrel.policy_lines()}")
    tavrel.stop()
    set_default_source("tavrel_mic")
    print("first launch (regular policy, tray icon, close, bring forward, reopen): ok")


def menu_bar_resident(tray, other):
    # Onboarding done, microphone and accessibility granted: accessory, no window at launch.
    write_settings(ui__hasCompletedOnboarding=True)
    tavrel = Tavrel("accessory")
    tavrel.wait_for_log(ACCESSORY)
    tavrel.wait_for_log(STAYING)
    wait_for(lambda: tavrel.tray_icons(tray), "the tray icon in the tray host", fail)
    if tavrel.settings_window():
        fail("the settings window opened although the foreground is not needed")

    window = bring_forward(tavrel, other)
    check_in_taskbar(window, shown=False)
    # Closed and shown again: the window manager forgot its state meanwhile.
    desktop.close(window)
    wait_for(lambda: window not in desktop.client_list(), "the settings window to close", fail)
    window = bring_forward(tavrel, other)
    check_in_taskbar(window, shown=False)

    # Accessibility revoked while the window is shown: seen when tavrel becomes active again.
    set_accessibility(False)
    bring_forward(tavrel, other)
    tavrel.wait_for_log(REGULAR)
    check_in_taskbar(window, shown=True)
    set_accessibility(True)
    bring_forward(tavrel, other)
    tavrel.wait_for_log(ACCESSORY)
    check_in_taskbar(window, shown=False)
    wait_for(lambda: desktop.active_window() == window, "the settings window to be active", fail)

    # The tray host goes away: without it the window must stay reachable through the task bar.
    stop_tray_host(tray)
    tavrel.wait_for_log(REGULAR)
    check_in_taskbar(window, shown=True)
    tray = start_tray_host()
    wait_for(lambda: tavrel.tray_icons(tray), "the tray icon back in the new tray host", fail)
    tavrel.wait_for_log(ACCESSORY)
    check_in_taskbar(window, shown=False)
    tavrel.stop()
    print("menu-bar resident (accessory policy, switched while shown, tray host lost): ok")
    return tray


def choose_settings_from_tray_menu(tavrel, icon, focus):
    """A right click on the tray icon opens its menu (a window of its own besides the icon);
    the keyboard moves to "Settings", which a screen reader announces, and Return chooses it."""
    # An icon just embedded may not take clicks yet: click again until the menu shows.
    clicked = [0.0]

    def menu_shown():
        if len(desktop.shown_windows(tavrel.process.pid, "Tavrel")) > 1:
            return True
        if time.monotonic() - clicked[0] > 1.5:
            subprocess.run(["xdotool", "mousemove", "--window", str(icon), "4", "4", "click",
                            "3"], check=True, timeout=10)
            clicked[0] = time.monotonic()
        return False
    wait_for(menu_shown, "the tray menu", fail)
    subprocess.run(["xdotool", "key", "Down"], check=True, timeout=10)
    wait_for(lambda: focus.focused(Atspi.Role.MENU_ITEM, "Settings"),
             "the menu's 'Settings' to be announced", fail)
    subprocess.run(["xdotool", "key", "Return"], check=True, timeout=10)


def tray_menu_opens_settings(tray, other):
    # Menu-bar resident, no window; the tray icon's menu brings the settings window forward.
    write_settings(ui__hasCompletedOnboarding=True)
    tavrel = Tavrel("tray-menu", {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
    tavrel.wait_for_log(STAYING)
    icon = wait_for(lambda: tavrel.tray_icons(tray), "the tray icon in the tray host", fail)[0]
    focus = FocusEvents(tavrel.process.pid)
    for attempt in ("opens", "brings forward"):
        desktop.activate(other)
        wait_for(lambda: desktop.active_window() == other, "the other window to be active", fail)
        if attempt == "opens" and tavrel.settings_window():
            fail("the settings window is shown before Settings was chosen")
        choose_settings_from_tray_menu(tavrel, icon, focus)
        window = wait_for(tavrel.settings_window, f"Settings to {attempt} the window", fail)
        wait_for(lambda: desktop.active_window() == window, "the settings window to be active",
                 fail)
    tavrel.stop()
    print("tray menu (Settings announced, opens and brings forward the settings window): ok")


def menu_bar_extra_off(tray):
    write_settings(ui__hasCompletedOnboarding=True, showMenuBarExtra=False)
    tavrel = Tavrel("no-menu-bar-extra")
    tavrel.wait_for_log(STAYING)
    # The icon would be docked before the launch task; give the tray host time to embed it.
    deadline = time.monotonic() + 1.5
    while time.monotonic() < deadline:
        if tavrel.tray_icons(tray):
            fail("a tray icon is shown although showMenuBarExtra is off")
        time.sleep(0.1)
    tavrel.stop()
    print("menu-bar extra off (no tray icon): ok")


def without_tray_host():
    write_settings(ui__hasCompletedOnboarding=True)
    tavrel = Tavrel("no-tray-host")
    tavrel.wait_for_log(REGULAR)
    tavrel.wait_for_log(SURFACING)
    window = wait_for(tavrel.settings_window, "the settings window", fail)
    check_in_taskbar(window, shown=True)
    tray = start_tray_host()
    wait_for(lambda: tavrel.tray_icons(tray), "the tray icon once a tray host appears", fail)
    tavrel.wait_for_log(ACCESSORY)
    check_in_taskbar(window, shown=False)
    tavrel.stop()
    stop_tray_host(tray)
    print("without a tray host (settings window shown, in the task bar): ok")


def main():
    missing = [f"{program} ({package})" for program, package in
               [("openbox", "openbox"), ("trayer", "trayer")]
               if shutil.which(program) is None]
    if missing:
        fail(f"missing programs: {', '.join(missing)}; scripts/test installs every package")
    start("openbox", ["openbox", "--sm-disable"])
    wait_for(lambda: desktop.window_manager_name() == "Openbox", "openbox to manage", fail)
    other = desktop.open_other_window("Other application", fail)

    tray = start_tray_host()
    first_launch(tray, other)
    tray = menu_bar_resident(tray, other)
    tray_menu_opens_settings(tray, other)
    menu_bar_extra_off(tray)
    stop_tray_host(tray)
    without_tray_host()
    for process in background:
        stop(process)


main()
