#!/usr/bin/python3
"""The real tavrel on a desktop: a second start hands its URLs to the running one and exits."""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))

from instance_socket_flood import desktop_descriptor_limit, hold_connections  # noqa: E402

TAVREL = sys.argv[1]


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(predicate, what, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.1)
    fail(f"timed out waiting for {what}")


def settings_window_shown():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Settings$"],
                           capture_output=True, text=True)
    return found.returncode == 0 and found.stdout.strip() != ""


def second_start_hands_over(arguments, expected, log_text):
    before = log_text().count(expected)
    started = time.monotonic()
    second = subprocess.run([TAVREL, *arguments], capture_output=True, text=True, timeout=15)
    if second.returncode != 0:
        fail(f"second start {arguments} exited {second.returncode}: {second.stderr}")
    if time.monotonic() - started > 5:
        fail("second start did not exit at once")
    wait_for(lambda: log_text().count(expected) > before,
             f"'{expected}' in the first instance's log once more")


def main():
    log_path = os.path.join(os.environ["TAVREL_DESKTOP_TMP"], "first.log")
    with open(log_path, "w") as log:
        first = subprocess.Popen([TAVREL], stdout=log, stderr=subprocess.STDOUT,
                                 preexec_fn=desktop_descriptor_limit)
    log_text = lambda: open(log_path).read()
    try:
        # No tray host on a bare X server: the settings window must come up by itself.
        wait_for(settings_window_shown, "the settings window")
        for arguments, expected in [
            (["tavrel://main"], "incoming url=tavrel://main"),
            (["tavrel://auth/callback?token=SECRET-TOKEN"], "auth callback handled="),
            ([], "applicationShouldHandleReopen hasVisibleWindows=true"),
        ]:
            second_start_hands_over(arguments, expected, log_text)
        # A flood of held connections neither takes the socket away nor starts a second
        # full instance.
        held = hold_connections(2000)
        second_start_hands_over(["tavrel://main"], "incoming url=tavrel://main", log_text)
        for connection in held:
            connection.close()
        second_start_hands_over(["tavrel://main"], "incoming url=tavrel://main", log_text)
        if "SECRET-TOKEN" in log_text():
            fail("a URL query reached the log")
        if first.poll() is not None:
            fail("the first instance stopped")
    finally:
        first.terminate()
        first.wait(timeout=10)
    print("single instance hand-over: ok")


main()
