"""Pieces of a whole dictation on the desktop of tests/desktop/harness.sh, inside
tests/e2e/netns.sh: the real tavrel, the provider imitation, the text window fixture, the
microphone and the keyboard. Every wait is bounded and polls what a program reports.

    with Road(tavrel_path, provider="elevenlabs", transcript="...") as road:
        field = road.open_field("Hello world.")
        road.press_toggle(); road.wait_recording(); road.speak(pcm); road.press_toggle()
        road.wait_text(field, "...")

Used by the end-to-end test and the benchmark.
"""

import json
import os
import queue
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))

import prepare_session  # noqa: E402
from checks import CheckFailed, require  # noqa: E402, F401

TEXT_WINDOW = os.path.join(HERE, "..", "desktop", "fixtures", "text_window.py")
TERMINAL_WINDOW = os.path.join(HERE, "..", "desktop", "fixtures", "terminal_window.py")
IMITATION = os.path.join(HERE, "provider_imitation.py")
WAIT_SECONDS = 20
POLL_SECONDS = 0.05
KEYS = {"elevenlabs": "test-elevenlabs-key", "mistral": "test-mistral-key"}
# The default shortcuts on X11.
TOGGLE_KEYS = "alt+space"
HOLD_KEYS = ["ctrl", "alt"]


def wait_until(predicate, what, seconds=WAIT_SECONDS, interval=POLL_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise CheckFailed(f"timed out after {seconds} s waiting for {what}")
        time.sleep(interval)


def stop_process(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run(*command, seconds=WAIT_SECONDS):
    result = subprocess.run(command, capture_output=True, text=True, timeout=seconds)
    require(result.returncode == 0,
            f"{' '.join(command)} exited with {result.returncode}: {result.stderr.strip()}")
    return result.stdout.strip()


def speech_pcm(text):
    """Spoken text as the microphone takes it: raw 16 kHz mono s16le."""
    wav = subprocess.run(["espeak-ng", "--stdout", text], capture_output=True, check=True,
                         timeout=WAIT_SECONDS).stdout
    return subprocess.run(["sox", "-t", "wav", "-", "-r", "16000", "-c", "1", "-b", "16",
                           "-e", "signed", "-t", "raw", "-"], input=wav, capture_output=True,
                          check=True, timeout=WAIT_SECONDS).stdout


class JsonLines:
    """A child that reports JSON lines on standard output, read on a thread. Each line read
    gets "received": when it arrived (monotonic seconds). Standard error goes to log_path, the
    lines also to log_path + ".jsonl"."""

    def __init__(self, name, command, log_path):
        self.name = name
        self.log = open(log_path, "w")
        self.journal = open(log_path + ".jsonl", "w")
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=self.log,
                                        text=True, bufsize=1)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self.pump, daemon=True).start()

    def pump(self):
        for line in self.process.stdout:
            received = time.monotonic()
            self.journal.write(line)
            self.journal.flush()
            self.lines.put({**json.loads(line), "received": received})
        self.lines.put(None)

    def next(self, seconds=WAIT_SECONDS):
        try:
            line = self.lines.get(timeout=max(0.0, seconds))
        except queue.Empty:
            raise CheckFailed(f"{self.name}: nothing arrived within {seconds:.1f} s") from None
        if line is None:
            raise CheckFailed(f"{self.name} ended (exit {self.process.wait()}); "
                              f"its last words: {self.last_words()!r}")
        self.seen.append(line)
        return line

    def wait_for(self, predicate, what, seconds=WAIT_SECONDS):
        """The first line from now on that satisfies predicate."""
        deadline = time.monotonic() + seconds
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise CheckFailed(f"{self.name}: timed out after {seconds} s waiting for {what}")
            try:
                line = self.next(remaining)
            except CheckFailed as failure:
                raise CheckFailed(f"{failure} (waiting for {what})") from None
            if predicate(line):
                return line

    def drain(self):
        lines = []
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                return lines
            if line is None:
                return lines
            self.seen.append(line)
            lines.append(line)

    def stop(self):
        stop_process(self.process)
        self.log.close()

    def last_words(self, characters=2000):
        """The end of what the child wrote on standard error."""
        self.log.flush()
        with open(self.log.name, errors="replace") as log:
            return log.read()[-characters:].strip()


class Field(JsonLines):
    """The GTK text window fixture; its reports are the truth about its text.

    A window that ends before it is ready (on a busy machine: a thread or a pipe it could not
    get as it started) is started again: the fixture is the test's instrument, not its
    subject. What it said as it ended goes to standard error."""

    STARTS = 3

    def __init__(self, text, log_path, fixture=(TEXT_WINDOW,)):
        for start in range(1, self.STARTS + 1):
            super().__init__("field", [*fixture, "--text", text], log_path)
            try:
                ready = self.next()
                break
            except CheckFailed as failure:
                if self.process.poll() is None or start == self.STARTS:
                    raise
                print(f"start {start} of the text window failed, starting it again: {failure}",
                      file=sys.stderr, flush=True)
                self.stop()
        require(ready.get("event") == "ready" and ready.get("focused"),
                f"the text window did not get the focus: {ready}")
        self.text = ready["text"]

    def wait_text(self, expected, seconds=WAIT_SECONDS):
        def arrived(line):
            self.text = line.get("text", self.text)
            return self.text == expected
        try:
            return self.wait_for(arrived, f"the text {expected!r}", seconds)
        except CheckFailed as failure:
            raise CheckFailed(f"{failure}; the field holds {self.text!r}") from None

    def settle(self):
        """Takes in whatever arrived; returns the current text."""
        for line in self.drain():
            self.text = line.get("text", self.text)
        return self.text


class Imitation(JsonLines):
    def __init__(self, transcript, answers, log_path, echo_key=False):
        super().__init__("imitation", [IMITATION, "--transcript", transcript,
                                       "--elevenlabs-key", KEYS["elevenlabs"],
                                       "--mistral-key", KEYS["mistral"],
                                       "--answers", ",".join(str(a) for a in answers)]
                         + (["--echo-key"] if echo_key else []),
                         log_path)
        self.wait_for(lambda line: line["event"] == "ready", "the imitation to listen")

    def wait_answer(self, path, seconds=WAIT_SECONDS):
        return self.wait_for(lambda line: line["event"] == "answered" and line["path"] == path,
                             f"an answer on {path}", seconds)


class Tavrel:
    """The real binary, its output kept in a log file that waits read."""

    def __init__(self, program, log_path, extra_environment=None, preexec_fn=None):
        self.log_path = log_path
        environment = dict(os.environ)
        # Without the switch the real program runs; its log lines are what the test reads.
        environment.pop("XCTestConfigurationFilePath", None)
        environment.update(extra_environment or {})
        with open(log_path, "w") as log:
            self.process = subprocess.Popen([program], stdout=log, stderr=subprocess.STDOUT,
                                            env=environment, preexec_fn=preexec_fn)

    def log_text(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def wait_log(self, text, seconds=WAIT_SECONDS):
        def seen():
            require(self.process.poll() is None,
                    f"tavrel exited ({self.process.returncode}) before logging {text!r}")
            return text in self.log_text()
        wait_until(seen, f"{text!r} in tavrel's log", seconds)

    def stop(self):
        stop_process(self.process)


def recording_streams():
    """Clients recording from the virtual microphone right now."""
    output = run("pactl", "list", "short", "source-outputs")
    return [line for line in output.splitlines() if line.strip()]


def settings_window_shown():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Settings$"],
                           capture_output=True, text=True, timeout=WAIT_SECONDS)
    return found.returncode == 0 and found.stdout.strip() != ""


class Road:
    """One prepared session: key and settings, the provider imitation and a running tavrel.

    provider: "elevenlabs" or "mistral"; answers: statuses the imitation gives the coming
    transcription requests before 200s; key: the stored key (the imitation's own by default);
    snippets: (trigger, replacement) pairs; settings: further settings (prepare_session's
    extra); environment: variables added to tavrel's own; preexec_fn: run in tavrel's process
    before it starts (e.g. to set its limits); echo_key: the imitation's queued answers repeat
    the key they were sent."""

    def __init__(self, tavrel, provider, transcript, answers=(), key=None, snippets=(),
                 settings=None, environment=None, preexec_fn=None, echo_key=False):
        self.scratch = os.environ["TAVREL_DESKTOP_TMP"]
        self.provider = provider
        self.fields = []
        self.imitation = None
        self.tavrel = None
        prepare_session.prepare(provider, key if key is not None else KEYS[provider], snippets,
                                settings)
        try:
            self.imitation = Imitation(transcript, answers, self.path("imitation.log"), echo_key)
            self.tavrel = Tavrel(tavrel, self.path("tavrel.log"), environment, preexec_fn)
            # No tray on a bare X server: the settings window comes up; once it has, it no
            # longer competes for the focus, and the shortcuts have long been grabbed.
            wait_until(settings_window_shown, "tavrel's settings window")
        except BaseException:
            self.close()
            raise

    def path(self, name):
        return os.path.join(self.scratch, name)

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()

    def close(self):
        for field in self.fields:
            field.stop()
        if self.tavrel:
            self.tavrel.stop()
        if self.imitation:
            self.imitation.stop()

    def open_field(self, text):
        field = Field(text, self.path(f"field{len(self.fields)}.log"))
        self.fields.append(field)
        return field

    def open_terminal(self, text, terminal="xterm"):
        """A terminal emulator's prompt holding text; it reports as the text window does."""
        field = Field(text, self.path(f"field{len(self.fields)}.log"),
                      (TERMINAL_WINDOW, "--terminal", terminal))
        self.fields.append(field)
        return field

    # -- keyboard (XTest) ------------------------------------------------------------------

    def press_toggle(self):
        run("xdotool", "key", "--clearmodifiers", TOGGLE_KEYS)

    def press_escape(self):
        run("xdotool", "key", "Escape")

    def press_keys(self, keys):
        """One gesture, e.g. "ctrl+alt+t": all down in order, then all up."""
        run("xdotool", "key", keys)

    def key_down(self, *keys):
        run("xdotool", "keydown", *keys)

    def key_up(self, *keys):
        run("xdotool", "keyup", *keys)

    def hold_chord(self):
        run("xdotool", "keydown", *HOLD_KEYS)

    def release_chord(self):
        run("xdotool", "keyup", *reversed(HOLD_KEYS))

    # -- microphone ------------------------------------------------------------------------

    def wait_recording(self, recording=True, seconds=WAIT_SECONDS):
        wait_until(lambda: bool(recording_streams()) == recording,
                   "tavrel to start recording" if recording else "the recording to stop",
                   seconds)

    def speak(self, pcm):
        """Plays pcm into the microphone; returns once it has been heard (real time)."""
        started = time.monotonic()
        with open(os.environ["TAVREL_TEST_MIC_FIFO"], "wb") as microphone:
            microphone.write(pcm)
        # The write returns while the last ~2 s are still queued for playing.
        heard_by = started + len(pcm) / 32000 + 0.2
        while time.monotonic() < heard_by:
            time.sleep(POLL_SECONDS)


def show_logs():
    """Prints the last lines of the session's logs to standard error, for a failed check."""
    scratch = os.environ.get("TAVREL_DESKTOP_TMP", "")
    for name in ("tavrel.log", "imitation.log", "imitation.log.jsonl", "field0.log",
                 "field0.log.jsonl"):
        path = os.path.join(scratch, name)
        if os.path.exists(path):
            with open(path, errors="replace") as log:
                lines = log.read().splitlines()[-40:]
            print(f"--- last lines of {name}:", file=sys.stderr)
            for line in lines:
                print(f"  {line}", file=sys.stderr)
