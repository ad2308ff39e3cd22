"""The one failure type of the desktop tests' checks, and the way a test script ends on one."""

import os
import sys


class CheckFailed(Exception):
    pass


def require(condition, message):
    if not condition:
        raise CheckFailed(message)


def fail_with_log(message, log_path, processes):
    """Ends a desktop test: the failure, the program's last log lines, and the processes it
    started killed."""
    print(f"FAIL: {message}", file=sys.stderr)
    if os.path.exists(log_path):
        with open(log_path) as log:
            print("".join(f"  tavrel: {line}" for line in log.readlines()[-25:]), file=sys.stderr)
    for process in reversed(processes):
        if process and process.poll() is None:
            process.kill()
    sys.exit(1)
