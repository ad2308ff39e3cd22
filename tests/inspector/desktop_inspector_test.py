#!/usr/bin/python3
"""Captures real text fields with the inspector model and checks the saved snapshot files
against what the fixtures report of themselves. Run it through harness.sh with the capture
program's path as its first argument; "--chromium" runs the Chromium cases instead of the GTK
ones.
"""

import json
import os
import stat
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "desktop", "fixtures")
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
from cursor_reading import read_ready  # noqa: E402

READY_SECONDS = 60
CAPTURE_SECONDS = 40
METHOD_NAMES = [
    "AXValue + AXSelectedTextRange", "Children tree walk", "TextMarker paragraphs",
    "TextMarker selection", "CFRange line by line", "TextMarker line by index",
    "TextMarker line walk", "Empty field",
]
LONG_TEXT = "\n".join(f"line {number:03d} of the long text" for number in range(40))

GTK_CASES = [
    # (name, fixture command, role, whether the field hides its text)
    ("GTK text view",
     ["text_window.py", "--multiline", "--text", "First line\nSecond line\nThird", "--caret",
      "24"], "AXTextArea", False),
    ("GTK text view, more than 500 characters before the caret",
     ["text_window.py", "--multiline", "--text", LONG_TEXT, "--caret", str(len(LONG_TEXT) - 3)],
     "AXTextArea", False),
    ("GTK password entry",
     ["text_window.py", "--password", "--text", "hunter2secret", "--caret", "6"],
     "AXTextField", True),
]
CHROMIUM_CASES = [
    ("Chromium textarea",
     ["chromium_page.py", "--kind", "textarea", "--text", "Dear team,\nthe build is green. next",
      "--caret", "31"], "AXTextArea", False),
]


def mode_of(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def snapshot_failures(report, ready, role, hidden, fixture_pid):
    failures = []
    path = os.path.join(report["folder"], report["fileName"])
    if report.get("status") != "Saved " + report["fileName"]:
        failures.append(f"status {report.get('status')!r}")
    if mode_of(report["folder"]) != 0o700 or mode_of(path) != 0o600:
        failures.append(f"modes {oct(mode_of(report['folder']))} {oct(mode_of(path))}")
    with open(path, encoding="utf-8") as file:
        raw = file.read()
    snapshot = json.loads(raw)
    if [strategy["name"] for strategy in snapshot["strategies"]] != METHOD_NAMES:
        failures.append(f"strategies {snapshot['strategies']!r}")
    if snapshot["element"].get("role") != role:
        failures.append(f"role {snapshot['element'].get('role')!r}, expected {role!r}")
    if not snapshot["app"].get("bundleIdentifier"):
        failures.append("no application identity")
    if fixture_pid is not None and snapshot["app"]["pid"] != fixture_pid:
        failures.append(f"pid {snapshot['app']['pid']}, expected {fixture_pid}")
    if snapshot["tree"]["id"] != "root":
        failures.append("no tree")
    native = snapshot["strategies"][0]
    text, caret = ready["text"], ready["caret"]
    if hidden:
        if not snapshot.get("isPasswordField"):
            failures.append("the password field is not marked")
        if text in raw or "hunter" in raw:
            failures.append("the password's text was saved")
        if any("textBeforeCursor" in strategy for strategy in snapshot["strategies"]):
            failures.append("a method read the password field")
        return failures
    # The fixtures' texts are single code points per character, so characters cut alike.
    if native.get("textBeforeCursor") != text[:caret][-500:]:
        failures.append(f"text before {native.get('textBeforeCursor')!r}")
    if native.get("textAfterCursor") != text[caret:][:120]:
        failures.append(f"text after {native.get('textAfterCursor')!r}")
    if snapshot["element"].get("selectedRange", {}).get("location") != len(
            text[:caret].encode("utf-16-le")) // 2:
        failures.append(f"selected range {snapshot['element'].get('selectedRange')!r}")
    if snapshot.get("isCutShort"):
        failures.append("the capture was cut short")
    return failures


def run_case(capture, name, command, role, hidden, chromium):
    fixture = subprocess.Popen(["/usr/bin/python3", os.path.join(FIXTURES, command[0]),
                                *command[1:]], stdout=subprocess.PIPE, text=True)
    try:
        ready = read_ready(fixture, name)
        if not ready["focused"]:
            return [f"{name}: the fixture did not get the focus"]
        result = subprocess.run([capture], capture_output=True, text=True,
                                timeout=CAPTURE_SECONDS)
        report = json.loads(result.stdout.strip().splitlines()[-1])
        print(f"{name}: {json.dumps(report)}")
        if not report.get("captured"):
            return [f"{name}: nothing captured ({report!r})"]
        failures = snapshot_failures(report, ready, role, hidden,
                                     None if chromium else fixture.pid)
        return [f"{name}: {failure}" for failure in failures]
    finally:
        fixture.terminate()
        try:
            fixture.wait(timeout=READY_SECONDS)
        except subprocess.TimeoutExpired:
            fixture.kill()
            fixture.wait()


def reveal_failures(capture):
    """The snapshots folder is shown through the session's file manager."""
    manager = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "file_manager_imitation.py")],
                               stdout=subprocess.PIPE, text=True)
    try:
        read_ready(manager, "the file manager imitation")
        result = subprocess.run([capture, "--reveal"], capture_output=True, text=True,
                                timeout=CAPTURE_SECONDS)
        folder = json.loads(result.stdout.strip().splitlines()[-1])["folder"]
        manager.terminate()
        calls = [json.loads(line) for line in manager.stdout.read().splitlines()]
        print(f"reveal: {folder} {calls!r}")
        failures = []
        if calls != [{"event": "ShowItems", "uris": ["file://" + folder], "startupId": ""}]:
            failures.append(f"reveal: the file manager was asked {calls!r}")
        if not os.path.isdir(folder) or mode_of(folder) != 0o700:
            failures.append("reveal: the folder was not created user-only")
        return failures
    finally:
        manager.terminate()
        manager.wait(timeout=READY_SECONDS)


def main():
    capture = sys.argv[1]
    chromium = "--chromium" in sys.argv[2:]
    failures = [] if chromium else reveal_failures(capture)
    for case in CHROMIUM_CASES if chromium else GTK_CASES:
        failures += run_case(capture, *case, chromium)
    for failure in failures:
        print(f"FAIL {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
