#!/usr/bin/python3
"""Reads the text before the cursor of real GTK fields, as a paste would. Run it through
harness.sh with the probe's path as its argument.

Each case states the rule the field falls under, the method that reads it and the text before
the cursor Tavrel must read; the fixture reports its own content and caret.
"""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT_WINDOW = os.path.join(HERE, "fixtures", "text_window.py")
WAIT_SECONDS = 20

CASES = [
    # (name, fixture arguments, rule, method, text before the cursor)
    ("GTK text field", ["--text", "Hello world. next", "--caret", "13"],
     "Default", "nativeValue", "Hello world. "),
    ("GTK text view", ["--multiline", "--text", "First line\nSecond line\nThird", "--caret", "24"],
     "Default", "nativeValue", "First line\nSecond line\nT"),
    ("GTK text view, cursor at a line start",
     ["--multiline", "--text", "One\nTwo", "--caret", "4"],
     "Default", "nativeValue", "One\n"),
]


def read_ready(window):
    while True:
        line = window.stdout.readline()
        if not line:
            raise SystemExit("the text window closed before it was ready")
        report = json.loads(line)
        if report["event"] == "ready":
            return report


def run_case(probe, name, arguments, rule, method, expected):
    window = subprocess.Popen(["/usr/bin/python3", TEXT_WINDOW, *arguments],
                              stdout=subprocess.PIPE, text=True)
    try:
        ready = read_ready(window)
        if not ready["focused"]:
            raise SystemExit(f"{name}: the fixture did not get the focus")
        # The fixture's own account of what stands before its caret.
        assert ready["text"][:ready["caret"]] == expected, (name, ready)
        result = subprocess.run([probe], capture_output=True, text=True, timeout=WAIT_SECONDS)
        reading = json.loads(result.stdout.strip().splitlines()[-1])
        print(f"{name}: {json.dumps(reading, ensure_ascii=False)}")
        failures = []
        if reading.get("rule") != rule:
            failures.append(f"rule {reading.get('rule')!r}, expected {rule!r}")
        if reading.get("method") != method:
            failures.append(f"method {reading.get('method')!r}, expected {method!r}")
        if reading.get("before") != expected:
            failures.append(f"text before {reading.get('before')!r}, expected {expected!r}")
        if reading.get("quality") != "good":
            failures.append(f"quality {reading.get('quality')!r}")
        if not reading.get("bundleIdentifier"):
            failures.append("no application identity")
        return [f"{name}: {failure}" for failure in failures]
    finally:
        window.terminate()
        window.wait(timeout=WAIT_SECONDS)


def main():
    probe = sys.argv[1]
    failures = []
    for case in CASES:
        failures += run_case(probe, *case)
    for failure in failures:
        print(f"FAIL {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
