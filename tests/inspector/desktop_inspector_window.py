#!/usr/bin/python3
"""The real tavrel's paste context inspector, driven as a screen reader would (AT-SPI).

Settings -> Text Insertion -> "Inspect..." opens the window, which asks for a text field. A GTK
text window takes the focus; the inspector follows it and shows the field: its rule chip and
its paste preview agree with what the inspector core decodes from the snapshot that "Save"
writes, and the method it used read the fixture's text before the caret. "Copy report" puts a
report on the clipboard that starts with the application's heading. With "Live" off, a second
GTK window takes the focus and "Capture now", pressed from the inspector, captures that field.
Screenshots go to <build>/screenshots/desktop.

  desktop_inspector_window.py <tavrel> <snapshot decoder> <build>

Run through tests/desktop/harness.sh.
"""

import glob
import json
import os
import subprocess
import sys
import time
import traceback

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Atspi, Gdk, Gtk  # noqa: E402

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "desktop", "fixtures")
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
import atspi_window  # noqa: E402
from checks import CheckFailed, require  # noqa: E402
from cursor_reading import read_ready  # noqa: E402

TAVREL, DECODER = sys.argv[1], sys.argv[2]
SHOTS = os.path.join(sys.argv[3], "screenshots", "desktop")
SCRATCH = os.environ["TAVREL_DESKTOP_TMP"]
SNAPSHOTS = os.path.join(os.environ["XDG_DATA_HOME"], "fr.tavrel.vivazid", "PasteContextSnapshots")
FIELD_TEXT = "Dear team,\nthe build is green"
CARET = len(FIELD_TEXT)
SECOND_TEXT = "Second field"
WAIT_SECONDS = 30


def wait_until(predicate, what, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = predicate()
        if found:
            return found
        time.sleep(0.2)
    raise CheckFailed(f"timed out waiting for {what}")


def write_settings():
    path = os.path.join(os.environ["XDG_CONFIG_HOME"], "tavrel", "Tavrel.ini")
    os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
    with open(path, "w") as settings:
        settings.write("[General]\nui.hasCompletedOnboarding=true\n")


def window_id(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                           capture_output=True, text=True, timeout=10)
    return found.stdout.split()[0] if found.returncode == 0 and found.stdout.strip() else None


def press(accessible, what):
    """The accessible's "Press" action (a menu button's first action may open its menu)."""
    names = [accessible.get_action_name(index) for index in range(accessible.get_n_actions())]
    index = next((i for i, name in enumerate(names) if name.lower() == "press"), 0)
    require(accessible.do_action(index), f"AT-SPI could not press {what}")


def keys(window, *names):
    """XTest key presses into the window."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=10)
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True, timeout=10)
        time.sleep(0.3)


def clipboard_text():
    return Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text()


def quoted(text):
    """The inspector's quoting, for the plain texts used here."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def screenshot(window, name):
    os.makedirs(SHOTS, exist_ok=True)
    require(atspi_window.capture_window(window, os.path.join(SHOTS, f"{name}.png")),
            f"could not capture {name}")


def run(tavrel):
    pid = tavrel.pid

    def find(role, name):
        return atspi_window.find(pid, name, role)

    text_insertion = wait_until(lambda: find(Atspi.Role.PAGE_TAB, "Text Insertion"),
                                "the Text Insertion tab")
    press(text_insertion, "the Text Insertion tab")
    press(wait_until(lambda: find(Atspi.Role.PUSH_BUTTON, "Inspect\u2026"), "Inspect..."),
          "Inspect...")
    inspector = wait_until(lambda: window_id("Paste Context Inspector"), "the inspector window")
    wait_until(lambda: find(Atspi.Role.LABEL, "Click into a text field"), "the empty state")
    for name in ["Copy report", "Save"]:
        button = atspi_window.find(pid, name)
        require(button is not None, f"no {name!r} button")
        require(not button.get_state_set().contains(Atspi.StateType.ENABLED),
                f"{name!r} is enabled without a snapshot")
    screenshot(inspector, "inspector-no-snapshot")

    # "Inspect..." again raises the same window instead of opening a second one.
    press(find(Atspi.Role.PUSH_BUTTON, "Inspect\u2026"), "Inspect... again")
    time.sleep(1)
    titles = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                             "^Paste Context Inspector$"], capture_output=True, text=True,
                            timeout=10).stdout.split()
    require(len(titles) == 1, f"{len(titles)} inspector windows")

    fixture = subprocess.Popen(
        ["/usr/bin/python3", os.path.join(FIXTURES, "text_window.py"), "--multiline", "--text",
         FIELD_TEXT, "--caret", str(CARET)], stdout=subprocess.PIPE, text=True)
    try:
        ready = read_ready(fixture, "the GTK text window")
        require(ready["focused"], "the GTK text window did not get the focus")
        # No window manager: set the field's window beside the inspector, not over it.
        field_window = wait_until(lambda: window_id("Tavrel test window"), "the GTK window")
        subprocess.run(["xdotool", "windowmove", field_window, "620", "40"], check=True,
                       timeout=10)
        wait_until(lambda: find_rule_chip(pid), "the content state")
        wait_until(lambda: find(Atspi.Role.LABEL, "Paste preview"), "the paste preview")
        used = atspi_window.find_all(pid, Atspi.Role.LABEL, "USED WHEN PASTING")
        require(len(used) == 1, f"{len(used)} methods are badged as used when pasting")
        time.sleep(0.5)
        screenshot(Gdk.get_default_root_window().get_xid(), "inspector-following-gtk-field")

        copy = find(Atspi.Role.PUSH_BUTTON, "Copy report")
        press(copy, "Copy report")
        wait_until(lambda: find(Atspi.Role.LABEL, "Report copied to the clipboard."),
                   "the copy status")
        report = wait_until(clipboard_text, "the report on the clipboard")
        first = report.splitlines()[0]
        require(first.startswith("## ") and first.endswith(f", pid {fixture.pid})"),
                f"the report's heading is {first!r}")

        # The keyboard saves: Space on "Save" is its main part. The focus is in the inspector
        # now, whose own fields it never captures, so the snapshot stays.
        keys(inspector)
        save = atspi_window.find(pid, "Save")
        require(save.do_action(save.get_n_actions() - 1), "AT-SPI could not focus Save")
        keys(inspector, "space")
        files = wait_until(lambda: glob.glob(os.path.join(SNAPSHOTS, "*.json")), "a snapshot file")
        saved_at = os.stat(files[0]).st_mtime_ns
        # Down opens the menu; its "Save snapshot" writes the same snapshot's file again.
        time.sleep(1.1)
        keys(inspector, "Down")
        item = wait_until(lambda: find(Atspi.Role.MENU_ITEM, "Save snapshot"), "the Save menu")
        require(find(Atspi.Role.MENU_ITEM, "Reveal snapshots folder") is not None,
                "the Save menu lacks 'Reveal snapshots folder'")
        press(item, "Save snapshot")
        wait_until(lambda: os.stat(files[0]).st_mtime_ns != saved_at, "the snapshot saved again")
        require(len(glob.glob(os.path.join(SNAPSHOTS, "*.json"))) == 1,
                "saving the same snapshot twice made two files")
        decoded = subprocess.run([DECODER, files[0]], capture_output=True, text=True, timeout=30)
        require(decoded.returncode == 0, f"the snapshot does not decode: {decoded.stderr}")
        snapshot = json.loads(decoded.stdout)
        print(f"decoded: {json.dumps(snapshot, ensure_ascii=False)}")
        require(snapshot.get("before") == FIELD_TEXT[:CARET],
                f"the used method read {snapshot.get('before')!r}")
        chip = find_rule_chip(pid)
        require(chip.get_name() == snapshot["rule"],
                f"the rule chip says {chip.get_name()!r}, the snapshot {snapshot['rule']!r}")
        preview = "Pasting gives " + quoted(snapshot["productionResult"])
        require(find(Atspi.Role.LABEL, preview) is not None, f"no {preview!r} in the window")
        require(find(Atspi.Role.LABEL, "Saved " + os.path.basename(files[0])) is not None,
                "no save status")
        capture_now_with_live_off(pid, inspector)
    finally:
        fixture.terminate()
        fixture.wait(timeout=10)


def capture_now_with_live_off(pid, inspector):
    """Live off: no tick captures, but the button takes the field the user left for it."""
    live = atspi_window.find(pid, "Live", Atspi.Role.CHECK_BOX)
    require(live is not None, "no 'Live' switch")
    press(live, "Live")
    wait_until(lambda: not live.get_state_set().contains(Atspi.StateType.CHECKED), "Live off")
    second = subprocess.Popen(
        ["/usr/bin/python3", os.path.join(FIXTURES, "text_window.py"), "--text", SECOND_TEXT,
         "--title", "Second test window"], stdout=subprocess.PIPE, text=True)
    try:
        require(read_ready(second, "the second GTK window")["focused"],
                "the second GTK window did not get the focus")
        field_window = wait_until(lambda: window_id("Second test window"), "the second window")
        subprocess.run(["xdotool", "windowmove", field_window, "620", "500"], check=True,
                       timeout=10)
        # Some ticks pass while the field has the focus; then the focus goes into the inspector,
        # as a click on its button takes it there.
        time.sleep(1.5)
        keys(inspector)
        press(atspi_window.find(pid, "Capture now", Atspi.Role.PUSH_BUTTON), "Capture now")
        press(atspi_window.find(pid, "Copy report", Atspi.Role.PUSH_BUTTON), "Copy report")
        heading = f", pid {second.pid})"
        try:
            wait_until(lambda: (clipboard_text() or "").splitlines()[0].endswith(heading),
                       "the report of the second field", seconds=10)
        except CheckFailed:
            first = (clipboard_text() or "").splitlines()[:1]
            raise CheckFailed(f"with Live off, 'Capture now' captured {first!r}, not the "
                              f"field of pid {second.pid}")
        time.sleep(0.5)
        screenshot(inspector, "inspector-capture-now-live-off")
    finally:
        second.terminate()
        second.wait(timeout=10)


def find_rule_chip(pid):
    return atspi_window.find(pid, role=Atspi.Role.LABEL, description="Production rule")


def main():
    Gdk.init([])
    Gtk.init([])
    write_settings()
    log_path = os.path.join(SCRATCH, "tavrel.log")
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    with open(log_path, "w") as log:
        tavrel = subprocess.Popen([TAVREL], stdout=log, stderr=subprocess.STDOUT, env=environment)
    try:
        run(tavrel)
    except CheckFailed as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        with open(log_path, errors="replace") as log:
            print("".join(f"  tavrel: {line}" for line in log.readlines()[-30:]), file=sys.stderr)
        return 1
    finally:
        tavrel.terminate()
        tavrel.wait(timeout=10)
    print("Paste context inspector window: ok")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Exception:
        traceback.print_exc()
        sys.exit(1)
