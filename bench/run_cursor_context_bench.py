#!/usr/bin/python3
"""Runs a cursor-context benchmark in a GTK text view of 10,000 lines, in a Chromium textarea of
100,000 characters and in Chromium contenteditables of 1,000 and 10,000 paragraphs, the cursor
at the end of each: one read as a paste makes it (bench_cursor_context) or one inspector capture
(bench_inspector_capture). Run it through the desktop harness:

  tests/desktop/harness.sh -- bench/run_cursor_context_bench.py build/bench/bench_cursor_context [RUNS]
  tests/desktop/harness.sh -- bench/run_cursor_context_bench.py build/bench/bench_inspector_capture 10
"""

import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "tests", "desktop", "fixtures")
READY_LINE_TIMEOUT = 120


def gtk_lines(count):
    return "\n".join(f"{number:05d} text" for number in range(1, count + 1))


def prose(length):
    words = "the quick brown fox jumps over the lazy dog and keeps on running".split()
    lines, line, total = [], [], 0
    index = 0
    while total < length:
        word = words[index % len(words)]
        index += 1
        line.append(word)
        if len(" ".join(line)) >= 72:
            lines.append(" ".join(line))
            total += len(lines[-1]) + 1
            line = []
    return "\n".join(lines)[:length]


def paragraphs(count):
    return "\n".join(f"Paragraph {number} says what a paragraph of a letter says."
                     for number in range(1, count + 1))


def measure(bench, runs, label, command):
    fixture = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    try:
        ready = json.loads(fixture.stdout.readline() or "null")
        if not ready or not ready.get("focused"):
            print(f"{label}: the window did not get the focus ({ready!r})")
            return 1
        text = ready["text"]
        print(f"{label}: {len(text)} characters, {text.count(chr(10)) + 1} lines, "
              f"caret {ready['caret']}")
        result = subprocess.run([bench, str(runs)], capture_output=True, text=True,
                                timeout=READY_LINE_TIMEOUT)
        for line in result.stdout.splitlines():
            print(f"  {line}")
        return result.returncode
    finally:
        fixture.terminate()
        fixture.wait(timeout=READY_LINE_TIMEOUT)


def main():
    bench = sys.argv[1]
    runs = sys.argv[2] if len(sys.argv) > 2 else "20"
    status = measure(bench, runs, "GTK text view",
                     ["/usr/bin/python3", os.path.join(FIXTURES, "text_window.py"),
                      "--multiline", "--text", gtk_lines(10000)])
    status |= measure(bench, runs, "Chromium textarea",
                      ["/usr/bin/python3", os.path.join(FIXTURES, "chromium_page.py"),
                       "--kind", "textarea", "--text", prose(100000)])
    for count in (1000, 10000):
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt") as text:
            text.write(paragraphs(count))
            text.flush()
            status |= measure(bench, runs, f"Chromium contenteditable of {count:,} paragraphs",
                              ["/usr/bin/python3", os.path.join(FIXTURES, "chromium_page.py"),
                               "--kind", "contenteditable", "--text-file", text.name])
    return status


if __name__ == "__main__":
    sys.exit(main())
