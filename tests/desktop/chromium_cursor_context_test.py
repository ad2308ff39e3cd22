#!/usr/bin/python3
"""Reads the text before the cursor of editors in a real Chromium page, as a paste would. Run it
through harness.sh with the probe's path as its argument.

Each case states the rule the editor falls under, the method that reads it and the text before
the cursor Tavrel must read; the page reports its own content and caret, and the case checks
the expected text against that account.
"""

import os
import subprocess
import sys

from cursor_reading import probe_reading, read_ready, reading_failures, run_cases

HERE = os.path.dirname(os.path.abspath(__file__))
CHROMIUM_PAGE = os.path.join(HERE, "fixtures", "chromium_page.py")
# Chromium needs seconds to start and to expose its page; the fixture bounds its own wait.
READY_SECONDS = 60
PROBE_SECONDS = 30
WEBSITE = "127.0.0.1"


def before_caret(ready):
    return ready["text"][:ready["caret"]]


def paragraph_before_caret(ready):
    return before_caret(ready).split("\n")[-1]


# A document long enough that reading all of it would pass the read's deadline.
LONG_DOCUMENT = "\n".join(f"Paragraph {number} of a long document." for number in range(3000))

CASES = [
    # (name, fixture arguments, rule, method, text before the cursor, quality, the part of
    #  the page's own account that the text before the cursor must equal)
    ("Chromium textarea",
     ["--kind", "textarea", "--text", "Dear team,\nthe build is green. next", "--caret", "31"],
     "Default", "nativeValue", "Dear team,\nthe build is green. ", "good", before_caret),
    ("Chromium contenteditable with paragraphs, caret inside the last paragraph",
     ["--kind", "contenteditable", "--text", "First paragraph.\nSecond one here", "--caret",
      "27"],
     "Chromium rich text editor", "textMarkerParagraphs", "Second one", "good",
     paragraph_before_caret),
    ("Chromium contenteditable, caret at the end of an earlier paragraph",
     ["--kind", "contenteditable", "--text", "Alpha beta\nGamma", "--caret", "10"],
     "Chromium rich text editor", "textMarkerParagraphs", "Alpha beta", "good",
     paragraph_before_caret),
    ("Chromium contenteditable, caret on an empty paragraph after text",
     ["--kind", "contenteditable", "--text", "Hello there.\n", "--caret", "13"],
     "Chromium rich text editor", "textMarkerParagraphs", "Hello there.\n", "good",
     before_caret),
    ("Chromium contenteditable, caret after two blank paragraphs",
     ["--kind", "contenteditable", "--text", "Intro\n\n", "--caret", "7"],
     "Chromium rich text editor", "textMarkerParagraphs", "Intro\n\n", "good", before_caret),
    ("Chromium textarea, a character outside the Basic Multilingual Plane before the caret",
     ["--kind", "textarea", "--text", "Hi \U0001F600 you and me", "--caret", "8"],
     "Default", "nativeValue", "Hi \U0001F600 you", "good", before_caret),
    ("Chromium contenteditable, a character outside the Basic Multilingual Plane",
     ["--kind", "contenteditable", "--text", "Line one\nCaf\u00e9 \U0001F600 ok and", "--caret",
      "18"],
     "Chromium rich text editor", "textMarkerParagraphs", "Caf\u00e9 \U0001F600 ok", "good",
     paragraph_before_caret),
    ("Chromium contenteditable of 3,000 paragraphs, caret inside the last but one",
     ["--kind", "contenteditable", "--text", LONG_DOCUMENT + "\nThe end.", "--caret",
      str(len(LONG_DOCUMENT) - 10)],
     "Chromium rich text editor", "textMarkerParagraphs", "Paragraph 2999 of a long",
     "good", paragraph_before_caret),
    ("Quill-style blank editor",
     ["--kind", "quill"],
     "Empty Quill editor", "emptyField", "", "good", before_caret),
    ("Monaco-style text area, screen-reader mode (lines in the text area)",
     ["--kind", "monaco", "--text", "def main():\n    return 1", "--caret", "19"],
     "Default", "nativeValue", "def main():\n    ret", "good", before_caret),
    ("Monaco-style text area without screen-reader mode (one line)",
     ["--kind", "monaco", "--text", "let x = 1;", "--caret", "8"],
     "Default", "nativeValue", "let x = ", "partial", before_caret),
]


def run_case(probe, name, arguments, rule, method, expected, quality, account):
    page = subprocess.Popen(["/usr/bin/python3", CHROMIUM_PAGE, *arguments],
                            stdout=subprocess.PIPE, text=True)
    try:
        ready = read_ready(page, "the Chromium page")
        if not ready["focused"]:
            return [f"{name}: the page's editor did not get the focus"]
        if account(ready) != expected:
            return [f"{name}: the page reports {ready!r}, which does not give {expected!r}"]
        reading = probe_reading(probe, name, PROBE_SECONDS)
        failures = reading_failures(reading, rule, method, expected, quality)
        if reading.get("website") != WEBSITE:
            failures.append(f"web site {reading.get('website')!r}, expected {WEBSITE!r}")
        if not (reading.get("nodeId") or "").isdigit():
            failures.append(f"Chromium node id {reading.get('nodeId')!r}, expected a number")
        return [f"{name}: {failure}" for failure in failures]
    finally:
        page.terminate()
        try:
            page.wait(timeout=READY_SECONDS)
        except subprocess.TimeoutExpired:
            page.kill()
            page.wait()


if __name__ == "__main__":
    sys.exit(run_cases(sys.argv[1], CASES, run_case))
