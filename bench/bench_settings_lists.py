#!/usr/bin/python3
"""The Dictionary and Snippets tabs of the real tavrel with long lists, as a user opens and types
in them, measured in tavrel's own CPU time (all its threads, from /proc/PID/task/*/schedstat):

  - opening the tab (its page tab pressed through AT-SPI) until tavrel is idle again;
  - each of five keystrokes typed into "Search" (Dictionary) or "Trigger" (Snippets) until idle,
    the median of the five;
  - tavrel's resident memory with the tab open, less the same with the tab open and empty.

Each figure comes from a fresh tavrel whose settings file holds the words or snippets
(--count, 5,000 by default; ASCII pseudo-words). Targets: opening under 100 ms, a keystroke
under 16 ms, under 20 MB over the empty tab. Run it through the desktop harness:

  tests/desktop/harness.sh -- bench/bench_settings_lists.py build/release/src/app/tavrel \\
      [--runs 3] [--count 5000] [--baseline OTHER_TAVREL]

--baseline alternates the runs between another tavrel (an earlier build) and the one given and
prints both side by side, so that a change is measured under the same load.
"""

import argparse
import json
import os
import random
import statistics
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "tests", "desktop"))
sys.path.insert(0, os.path.join(ROOT, "tests", "settings"))
sys.path.insert(0, os.path.join(ROOT, "bench"))

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import prepare_session  # noqa: E402
from atspi_window import application  # noqa: E402
from bench_dictation_road import memory_mib, run_time_seconds  # noqa: E402
from road import Tavrel, require, run, wait_until  # noqa: E402
from settings_road import window_named  # noqa: E402
from side_by_side import print_side_by_side  # noqa: E402

SYLLABLES = ["ka", "lo", "mi", "ne", "ru", "ta", "be", "so", "vi", "da", "pe", "xu", "gor",
             "lin", "tes"]
KEYSTROKES = 5
SETTLE_SECONDS = 0.3
SETTLE_CPU_SECONDS = 0.002
POLL_SECONDS = 0.01
WAIT_SECONDS = 180
# The lists' own subtrees are not walked: the old tab has one accessible row per entry.
LISTS = {"Words", "Snippets"}
# Each tab and the field typed into.
TABS = {"Dictionary": "Search", "Snippets": "Trigger"}


def pseudo_words(count):
    generator = random.Random(36)
    words, seen = [], set()
    while len(words) < count:
        word = "".join(generator.choice(SYLLABLES) for _ in range(generator.randint(2, 5)))
        if word not in seen:
            seen.add(word)
            words.append(word.capitalize() if generator.random() < 0.3 else word)
    return words


def prepare(tab, count):
    words = pseudo_words(count)
    prepare_session.store_key("apiKey.11l", "test-elevenlabs-key")
    values = {
        "ui.hasCompletedOnboarding": "true",
        "transcription.provider": prepare_session.ini_text("scribe_v2"),
    }
    if tab == "Dictionary" and words:
        values["savedWords"] = prepare_session.ini_data(
            json.dumps(words, separators=(",", ":")).encode("ascii"))
    if tab == "Snippets" and words:
        snippets = [{"key": word, "value": f"the text that {word} stands for",
                     "fullMatch": False} for word in words]
        values["savedSnippets"] = prepare_session.ini_data(
            json.dumps(snippets, separators=(",", ":")).encode("ascii"))
    prepare_session.write_settings(values)
    # Typed: the start of a word from the middle of the list, so each key narrows the matches.
    return (words[len(words) // 2] if words else "taloka")[:KEYSTROKES].lower()


def settle(pid):
    """Waits until tavrel used under 2 ms of CPU in 0.3 s; gives its CPU time then (s)."""
    deadline = time.monotonic() + WAIT_SECONDS
    window = [(time.monotonic(), run_time_seconds(pid))]
    while True:
        time.sleep(POLL_SECONDS)
        now = (time.monotonic(), run_time_seconds(pid))
        window.append(now)
        while window[0][0] < now[0] - SETTLE_SECONDS:
            window.pop(0)
        if now[0] - window[0][0] >= SETTLE_SECONDS * 0.9 and now[1] - window[0][1] < SETTLE_CPU_SECONDS:
            return window[0][1]
        require(time.monotonic() < deadline, "tavrel never became idle")


def find_outside_lists(pid, name, role=None):
    """The named accessible, without walking into the lists' rows."""
    pending = [application(pid)]
    while pending:
        accessible = pending.pop()
        if accessible is None:
            continue
        if accessible.get_name() == name and role in (None, accessible.get_role()):
            return accessible
        if accessible.get_name() in LISTS:
            continue
        pending.extend(accessible.get_child_at_index(index)
                       for index in range(accessible.get_child_count()))
    return None


def press(accessible):
    """Presses through AT-SPI; a tavrel busy past the call's time-out still gets the press."""
    try:
        require(accessible.do_action(0), f"AT-SPI could not press {accessible.get_name()!r}")
    except GLib.GError:
        pass


def text_of(field):
    """The field's text; nothing while tavrel is too busy to answer."""
    try:
        return Atspi.Text.get_text(field, 0, -1)
    except GLib.GError:
        return None


def one_run(program, tab, count, log_path):
    """Opens the tab in a fresh tavrel holding count entries and types into its field."""
    typed = prepare(tab, count)
    tavrel = Tavrel(program, log_path)
    try:
        pid = tavrel.process.pid
        window = wait_until(lambda: window_named("Settings"), "tavrel's settings window", WAIT_SECONDS)
        page_tab = wait_until(lambda: find_outside_lists(pid, tab, Atspi.Role.PAGE_TAB),
                              f"the {tab} page tab", WAIT_SECONDS)
        before = settle(pid)
        press(page_tab)
        opened = settle(pid)
        resident = memory_mib(pid)[0]
        field = wait_until(lambda: find_outside_lists(pid, TABS[tab]),
                           f"the field {TABS[tab]!r}", WAIT_SECONDS)
        run("xdotool", "windowfocus", "--sync", str(window))
        require(Atspi.Component.grab_focus(field), f"AT-SPI could not focus {TABS[tab]!r}")
        keystrokes = []
        start = settle(pid)
        for character in typed:
            run("xdotool", "key", "--delay", "0", character)
            end = settle(pid)
            keystrokes.append((end - start) * 1000)
            start = end
        wait_until(lambda: text_of(field) == typed, f"{typed!r} in the field", WAIT_SECONDS)
        return {"open": (opened - before) * 1000, "keystroke": statistics.median(keystrokes),
                "resident": resident}
    finally:
        tavrel.stop()


def measure(program, label, count):
    scratch = os.environ["TAVREL_DESKTOP_TMP"]
    figures = {}
    for tab in TABS:
        empty = one_run(program, tab, 0, os.path.join(scratch, f"tavrel-{label}.log"))
        full = one_run(program, tab, count, os.path.join(scratch, f"tavrel-{label}.log"))
        figures[f"{tab}: open the tab, CPU (ms)"] = full["open"]
        figures[f"{tab}: one keystroke in {TABS[tab]}, CPU (ms)"] = full["keystroke"]
        figures[f"{tab}: resident over the empty tab (MB)"] = full["resident"] - empty["resident"]
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tavrel")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--count", type=int, default=5000)
    parser.add_argument("--baseline", metavar="OTHER_TAVREL")
    arguments = parser.parse_args()

    builds = [("this", arguments.tavrel)]
    if arguments.baseline:
        builds.insert(0, ("baseline", arguments.baseline))
    runs = {label: [] for label, _ in builds}
    for number in range(1, arguments.runs + 1):
        for label, program in builds:
            figures = measure(program, label, arguments.count)
            print(f"run {number} ({label}): " + ", ".join(f"{name} {value:.1f}"
                                                          for name, value in figures.items()),
                  file=sys.stderr, flush=True)
            runs[label].append(figures)
    print_side_by_side(f"{arguments.count} words and {arguments.count} snippets",
                       [(label, runs[label]) for label, _ in builds], decimals=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
