#!/usr/bin/python3
"""Times the whole dictation road with the real, unchanged tavrel, run after run, and prints
the median and 95th percentile of each figure:

  - idle footprint once start-up has settled: resident memory (RSS, and PSS, which shares out
    the libraries) and CPU seconds (user + system) over 10 s of idling, also as the threads'
    scheduler run time, since an idle tavrel hardly ever reaches a clock tick;
  - shortcut press to the first captured audio reaching tavrel (and, on the way, to the
    recording stream being opened), and to the start cue heard on the speaker, which sounds
    once the input is ready;
  - second press to the stop cue heard on the speaker;
  - second press to the text inserted in a GTK field (or, with --target xterm, at an xterm
    prompt, which shows nothing to AT-SPI, while the settings window held the focus last), the
    provider imitation answering at once (and, on the way, to the imitation's answer).

Run it through the desktop harness and the providers' network namespace, from a build that has
the capture probe:

  tests/desktop/harness.sh -- tests/e2e/netns.sh -- bench/bench_dictation_road.py \\
      build/src/app/tavrel build/bench/tavrel_bench_capture_probe.so [--runs 10] \\
      [--provider elevenlabs|mistral] [--target gtk|xterm] [--breakdown] \\
      [--baseline OTHER_TAVREL]

--breakdown also prints the steps between the second press and the inserted text, from the
"[Span]" lines that tavrel writes at debug level (their durations, and when each ended after the
second press), beside the moments seen from outside. --baseline alternates the runs between
another tavrel (an earlier build) and the one given, and prints both side by side, so that a
change is measured under the same load.

Every run is a fresh start: settings and key written, imitation and tavrel started, idle
measured, one toggle dictation into a window holding "Hello world.". Presses are XTest key
events sent from here; the first captured audio is stamped inside tavrel by the preloaded probe
(bench/capture_probe.cpp, which only watches libpulse calls); the insertion is the field's own
report; a cue is heard when its first loud sample reaches a recorder of the speaker's monitor
(tests/desktop/speaker.py, late by that recorder's few milliseconds in every run). All times are
CLOCK_MONOTONIC. The percentile interpolates linearly between ranks, so
with few runs it lies close to the slowest run.
"""

import argparse
import ctypes
import os
import re
import statistics
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "bench"))

from road import Road, require, speech_pcm, wait_until  # noqa: E402
from speaker import SoundOnsets  # noqa: E402
from side_by_side import print_side_by_side  # noqa: E402

BEFORE = "Hello world."
SPOKEN = "Thanks for the update."
TRANSCRIPT = "Thanks for the update"
# The text after the insertion per target: xterm shows nothing before the cursor, so the
# transcript goes in unadapted.
AFTER = {"gtk": BEFORE + " Thanks for the update", "xterm": BEFORE + TRANSCRIPT}
TRANSCRIPTION_PATHS = {"elevenlabs": "/v1/speech-to-text", "mistral": "/v1/audio/transcriptions"}
# The default toggle shortcut, Alt+Space, as X key names.
TOGGLE_KEYS = ("Alt_L", "space")
IDLE_SECONDS = 10.0
# Start-up has settled once a second passes with less CPU time than this.
SETTLED_CPU_SECONDS = 0.02
SETTLE_LIMIT_SECONDS = 30.0
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# "[Span] <step>: <duration> ms (end <CLOCK_MONOTONIC seconds>)", written at debug level.
SPAN_LINE = re.compile(r"\[Span\] (?P<step>[^:]+): (?P<ms>[0-9.]+) ms \(end (?P<end>[0-9.]+)\)")
# Every debug line of tavrel's own categories, whatever the Qt default.
DEBUG_LOGGING_RULES = "fr.tavrel.vivazid.*.debug=true"


class Keyboard:
    """XTest key events sent straight from this process, so a press has a precise time."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtest = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                 ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        require(self.display, "cannot open the X display")

    def close(self):
        self.x11.XCloseDisplay(self.display)

    def code(self, name):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        require(code, f"no key code for {name}")
        return code

    def key(self, code, down):
        self.xtest.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)

    def press_chord(self, names):
        """Presses the keys in order and releases them; returns when the last one went down."""
        codes = [self.code(name) for name in names]
        for code in codes[:-1]:
            self.key(code, True)
        self.x11.XSync(self.display, 0)
        self.key(codes[-1], True)
        pressed = time.monotonic()
        self.x11.XFlush(self.display)
        for code in reversed(codes):
            self.key(code, False)
        self.x11.XSync(self.display, 0)
        return pressed


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        # Fields after the command name, which is in parentheses and may hold spaces.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


def run_time_seconds(pid):
    """Time on a CPU of the threads alive now, in nanosecond steps: finer than the clock ticks
    of cpu_seconds, which an idle process hardly ever reaches."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as schedstat:
                total += int(schedstat.read().split()[0])
        except FileNotFoundError:
            pass  # The thread ended meanwhile.
    return total / 1e9


def memory_mib(pid):
    """Resident and proportional set sizes, in MiB."""
    def kib(path, name):
        with open(path) as status:
            for line in status:
                if line.startswith(name + ":"):
                    return int(line.split()[1])
        raise RuntimeError(f"no {name} in {path}")
    return (kib(f"/proc/{pid}/status", "VmRSS") / 1024,
            kib(f"/proc/{pid}/smaps_rollup", "Pss") / 1024)


def wait_settled(pid):
    deadline = time.monotonic() + SETTLE_LIMIT_SECONDS
    before = cpu_seconds(pid)
    while True:
        time.sleep(1.0)
        now = cpu_seconds(pid)
        if now - before < SETTLED_CPU_SECONDS:
            return
        require(time.monotonic() < deadline,
                f"tavrel kept busy for {SETTLE_LIMIT_SECONDS:.0f} s after starting")
        before = now


class CaptureLog:
    """The probe's lines: ("open" | "audio", CLOCK_MONOTONIC seconds)."""

    def __init__(self, path):
        self.path = path
        open(path, "w").close()

    def events(self):
        with open(self.path) as log:
            return [(event, int(nanoseconds) / 1e9)
                    for event, nanoseconds in (line.split() for line in log if line.strip())]

    def wait(self, wanted, after):
        def found():
            return next((t for event, t in self.events() if event == wanted and t >= after),
                        None)
        return wait_until(found, f"the probe's {wanted!r} line")


def spans_after(log_text, after):
    """The steps that ended after `after`: (step, duration ms, end ms after `after`)."""
    spans = []
    for match in SPAN_LINE.finditer(log_text):
        end = float(match["end"])
        if end >= after:
            spans.append((match["step"], float(match["ms"]), (end - after) * 1000))
    return spans


def one_run(arguments, tavrel, keyboard, pcm, capture):
    environment = {"LD_PRELOAD": os.path.abspath(arguments.probe),
                   "TAVREL_BENCH_CAPTURE_LOG": capture.path}
    if arguments.breakdown:
        environment["QT_LOGGING_RULES"] = DEBUG_LOGGING_RULES
    with Road(tavrel, arguments.provider, TRANSCRIPT, environment=environment) as road:
        pid = road.tavrel.process.pid
        with open(f"/proc/{pid}/comm") as comm:
            require(comm.read().strip() == "tavrel", "the process measured is not tavrel")
        wait_settled(pid)
        rss, pss = memory_mib(pid)
        before = cpu_seconds(pid), run_time_seconds(pid)
        time.sleep(IDLE_SECONDS)
        idle_cpu = cpu_seconds(pid) - before[0]
        idle_run_time = run_time_seconds(pid) - before[1]

        field = (road.open_terminal(BEFORE) if arguments.target == "xterm"
                 else road.open_field(BEFORE))
        speaker = SoundOnsets()
        try:
            started = keyboard.press_chord(TOGGLE_KEYS)
            opened = capture.wait("open", started)
            first_audio = capture.wait("audio", started)
            start_cue = wait_until(lambda: speaker.first_after(started), "the start cue")
            road.speak(pcm)
            stopped = keyboard.press_chord(TOGGLE_KEYS)
            stop_cue = wait_until(lambda: speaker.first_after(stopped), "the stop cue")
        finally:
            speaker.close()
        answered = road.imitation.wait_answer(TRANSCRIPTION_PATHS[arguments.provider])
        require(answered["status"] == 200, f"the imitation answered {answered}")
        inserted = field.wait_text(AFTER[arguments.target])["received"]
        if arguments.breakdown:
            # The steps after the insertion (the history write, say) are logged a little later.
            time.sleep(0.5)
            spans = spans_after(road.tavrel.log_text(), stopped)
        else:
            spans = []
        return spans, {
            "idle RSS (MiB)": rss,
            "idle PSS (MiB)": pss,
            f"idle CPU over {IDLE_SECONDS:.0f} s, utime+stime (s)": idle_cpu,
            f"idle CPU over {IDLE_SECONDS:.0f} s, threads' run time (ms)": idle_run_time * 1000,
            "press to recording opened (ms)": (opened - started) * 1000,
            "press to first captured audio (ms)": (first_audio - started) * 1000,
            "press to start cue heard (ms)": (start_cue - started) * 1000,
            "second press to stop cue heard (ms)": (stop_cue - stopped) * 1000,
            "second press to provider answer (ms)": (answered["t"] - stopped) * 1000,
            "second press to text inserted (ms)": (inserted - stopped) * 1000,
        }


def report_breakdown(builds):
    """Median duration and end (ms after the second press) of every step, in the order the
    steps end, with the moments seen from outside among them."""
    print("\nsteps after the second press: median duration / median end, in ms")
    for label, spans_per_run, runs in builds:
        steps = {}
        for spans, run in zip(spans_per_run, runs):
            for step, duration, end in spans:
                steps.setdefault(step, []).append((duration, end))
            steps.setdefault("= provider answer (seen by the imitation)", []).append(
                (0.0, run["second press to provider answer (ms)"]))
            steps.setdefault("= text inserted (reported by the field)", []).append(
                (0.0, run["second press to text inserted (ms)"]))
        ordered = sorted(steps.items(),
                         key=lambda item: statistics.median(end for _, end in item[1]))
        width = max(len(step) for step in steps)
        print(f"  {label}:")
        for step, values in ordered:
            duration = statistics.median(d for d, _ in values)
            end = statistics.median(e for _, e in values)
            print(f"    {step:{width}}  {duration:8.2f}  {end:8.2f}   ({len(values)} runs)")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tavrel", help="the tavrel program")
    parser.add_argument("probe", help="tavrel_bench_capture_probe.so")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--provider", choices=sorted(TRANSCRIPTION_PATHS), default="elevenlabs")
    parser.add_argument("--target", choices=sorted(AFTER), default="gtk",
                        help="where the text goes")
    parser.add_argument("--breakdown", action="store_true",
                        help="also print the steps between the second press and the text")
    parser.add_argument("--baseline", metavar="OTHER_TAVREL",
                        help="another tavrel, run alternately and reported beside this one")
    return parser.parse_args()


def main():
    arguments = parse_arguments()
    pcm = speech_pcm(SPOKEN)
    capture = CaptureLog(os.path.join(os.environ["TAVREL_DESKTOP_TMP"], "capture-probe.log"))
    keyboard = Keyboard()
    builds = [("this", arguments.tavrel)]
    if arguments.baseline:
        builds.insert(0, ("baseline", arguments.baseline))
    runs = {label: [] for label, _ in builds}
    spans = {label: [] for label, _ in builds}
    try:
        for number in range(1, arguments.runs + 1):
            for label, tavrel in builds:
                open(capture.path, "w").close()
                run_spans, run = one_run(arguments, tavrel, keyboard, pcm, capture)
                print(f"run {number} ({label}): " + ", ".join(f"{name} {value:.2f}"
                                                              for name, value in run.items()),
                      file=sys.stderr, flush=True)
                runs[label].append(run)
                spans[label].append(run_spans)
    finally:
        keyboard.close()
    print_side_by_side(f"dictation road, {arguments.provider}, into {arguments.target}",
                       [(label, runs[label]) for label, _ in builds])
    if arguments.breakdown:
        report_breakdown([(label, spans[label], runs[label]) for label, _ in builds])
    return 0


if __name__ == "__main__":
    sys.exit(main())
