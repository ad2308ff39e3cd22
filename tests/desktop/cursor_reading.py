"""What the cursor-context desktop tests share: waiting for a fixture to say it is ready,
running the probe, and comparing its reading with what a case expects."""

import json
import subprocess
import sys


def read_report(fixture, what, wanted, waiting_for):
    """The fixture's first report from now on that is wanted."""
    while True:
        line = fixture.stdout.readline()
        if not line:
            raise SystemExit(f"{what} closed before {waiting_for}")
        report = json.loads(line)
        if wanted(report):
            return report


def read_ready(fixture, what):
    return read_report(fixture, what, lambda report: report["event"] == "ready", "it was ready")


def probe_reading(probe, name, seconds):
    result = subprocess.run([probe], capture_output=True, text=True, timeout=seconds)
    reading = json.loads(result.stdout.strip().splitlines()[-1])
    print(f"{name}: {json.dumps(reading, ensure_ascii=False)}")
    return reading


def reading_failures(reading, rule, method, expected, quality):
    failures = []
    if reading.get("rule") != rule:
        failures.append(f"rule {reading.get('rule')!r}, expected {rule!r}")
    if reading.get("method") != method:
        failures.append(f"method {reading.get('method')!r}, expected {method!r}")
    if reading.get("before") != expected:
        failures.append(f"text before {reading.get('before')!r}, expected {expected!r}")
    if reading.get("quality") != quality:
        failures.append(f"quality {reading.get('quality')!r}, expected {quality!r}")
    if not reading.get("bundleIdentifier"):
        failures.append("no application identity")
    return failures


def run_cases(probe, cases, run_case):
    """Runs every case, reports each failure, and gives the exit status."""
    failures = []
    for case in cases:
        failures += run_case(probe, *case)
    for failure in failures:
        print(f"FAIL {failure}", file=sys.stderr)
    return 1 if failures else 0
