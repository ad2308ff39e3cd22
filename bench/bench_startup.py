#!/usr/bin/python3
"""Times tavrel's start-up, run after run, and prints the median and 95th percentile of:

  - wall time from exec to the shortcuts armed and the tray icon shown (tavrel's own debug line
    "[Span] start-up: shortcuts armed, tray icon shown", stamped in CLOCK_MONOTONIC like this
    script's clock);
  - the CPU time (user + system) tavrel had used by then;
  - the CPU time it had used once start-up settled (a second with less than 20 ms of CPU), and
    that wall time.

Run it through the desktop harness, which gives it an X server, the buses and a keyring; a tray
(trayer) is started here when it is installed, so tavrel starts as it does on a desktop with a
panel, in the tray, after onboarding:

  tests/desktop/harness.sh -- bench/bench_startup.py build/src/app/tavrel [--runs 10] \\
      [--baseline OTHER_TAVREL]

--baseline alternates the runs between another tavrel (an earlier build that writes the same
line) and the one given, and prints both side by side, so that a change is measured under the
same load.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "bench"))

import prepare_session  # noqa: E402
from road import require, stop_process  # noqa: E402
from side_by_side import print_side_by_side  # noqa: E402

STARTED_LINE = re.compile(r"\[Span\] start-up: shortcuts armed, tray icon shown: "
                          r"[0-9.]+ ms \(end (?P<end>[0-9.]+)\)")
WAIT_SECONDS = 20
POLL_SECONDS = 0.002
SETTLED_CPU_SECONDS = 0.02
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def one_run(tavrel, log_path):
    environment = dict(os.environ)
    environment.pop("XCTestConfigurationFilePath", None)
    environment["QT_LOGGING_RULES"] = "fr.tavrel.vivazid.*.debug=true"
    with open(log_path, "w") as log:
        started = time.monotonic()
        process = subprocess.Popen([tavrel], stdout=log, stderr=subprocess.STDOUT,
                                   env=environment)
    try:
        deadline = started + WAIT_SECONDS
        while True:
            with open(log_path, errors="replace") as log:
                found = STARTED_LINE.search(log.read())
            if found:
                cpu_at_start = cpu_seconds(process.pid)
                break
            require(process.poll() is None, f"tavrel exited ({process.returncode}) early")
            require(time.monotonic() < deadline, "tavrel never said it had started")
            time.sleep(POLL_SECONDS)
        before = cpu_seconds(process.pid)
        while True:
            time.sleep(1.0)
            now = cpu_seconds(process.pid)
            if now - before < SETTLED_CPU_SECONDS:
                break
            require(time.monotonic() < deadline, "tavrel kept busy after starting")
            before = now
        settled_wall = time.monotonic() - 1.0 - started
        return {
            "exec to shortcuts armed and tray icon (ms)": (float(found["end"]) - started) * 1000,
            "CPU by then (s)": cpu_at_start,
            "CPU once settled (s)": before,
            "wall until settled, within 1 s (s)": settled_wall,
        }
    finally:
        stop_process(process)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tavrel")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--baseline", metavar="OTHER_TAVREL")
    arguments = parser.parse_args()

    scratch = os.environ["TAVREL_DESKTOP_TMP"]
    prepare_session.prepare("elevenlabs", "test-elevenlabs-key")
    tray = None
    if shutil.which("trayer"):
        tray = subprocess.Popen(["trayer", "--edge", "top", "--align", "right"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.0)
    builds = [("this", arguments.tavrel)]
    if arguments.baseline:
        builds.insert(0, ("baseline", arguments.baseline))
    runs = {label: [] for label, _ in builds}
    try:
        for number in range(1, arguments.runs + 1):
            for label, tavrel in builds:
                run = one_run(tavrel, os.path.join(scratch, f"tavrel-{label}.log"))
                print(f"run {number} ({label}): " + ", ".join(f"{name} {value:.3f}"
                                                              for name, value in run.items()),
                      file=sys.stderr, flush=True)
                runs[label].append(run)
    finally:
        if tray:
            stop_process(tray)
    print_side_by_side("start-up", [(label, runs[label]) for label, _ in builds], decimals=3)
    return 0


if __name__ == "__main__":
    sys.exit(main())
