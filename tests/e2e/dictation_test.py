#!/usr/bin/python3
"""A whole dictation with the real tavrel: shortcut, microphone, provider over HTTPS,
snippets, text adaptation and insertion into a GTK field, checked against the field's own
reports and the provider imitation's.

  dictation_test.py <tavrel> <case>

Run through tests/desktop/harness.sh and tests/e2e/netns.sh. Cases: toggle, hold, escape,
mistral, retry, unauthorized, chord_in_shortcut, flooded_instance_socket, held_stop_key,
held_stop_key_typing, held_stop_key_past_bound, shortcut_during_typing, xterm_after_settings,
unsendable_key, echoed_key, private_settings.
"""

import os
import stat
import sys
import time
import traceback

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Atspi, Gdk, Gtk  # noqa: E402

# Nothing is written into the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import prepare_session  # noqa: E402
from road import (KEYS, CheckFailed, Road, Tavrel, require, show_logs, speech_pcm,  # noqa: E402
                  wait_until)
# After road, which puts tests/desktop on the path.
from atspi_window import find_all  # noqa: E402
from instance_socket_flood import desktop_descriptor_limit, hold_connections  # noqa: E402

BEFORE = "Hello world."
SPOKEN = "Thanks for the update, see you at the sync."
# What the provider answers; the snippet's trigger is in it.
TRANSCRIPT = SPOKEN
SNIPPETS = [("the sync", "the Monday meeting")]
# The transcript with the snippet applied, adapted to follow "Hello world.": a space before
# it, and a capital after the sentence end.
INSERTED = " Thanks for the update, see you at the Monday meeting."
AFTER = BEFORE + INSERTED
TRANSCRIPTION_PATHS = {"elevenlabs": "/v1/speech-to-text", "mistral": "/v1/audio/transcriptions"}
# Speech is far louder than the silence the virtual microphone plays between words.
SPEECH_PEAK = 2000
# The transcript with the snippet applied, as it stands before any adaptation.
UNADAPTED = "Thanks for the update, see you at the Monday meeting."
# The toggle shortcut as X key names: the modifier, then the key whose grab it is.
TOGGLE_MODIFIER, TOGGLE_KEY = "alt", "space"
# A user lets go of Alt about 12 ms before Space; here Space stays down 300 ms after Alt.
MODIFIER_LEAD = 0.012
KEY_HELD_AFTER_MODIFIERS = 0.3
# Tavrel waits a second for the shortcut's key; held well past that, nothing may be sent.
PAST_THE_WAIT = 1.6
# Retry: Shift+Alt+R (stored key code 15 is R; modifiers option 2 + shift 8).
RETRY_SHORTCUT = b'{"keyCode":15,"modifiers":10}'
RETRY_MODIFIERS, RETRY_KEY = ("shift", "alt"), "r"
# Typed, a text this long takes seconds: time for a shortcut to be pressed while it goes out,
# INTO_TYPING after it began.
LONG_TRANSCRIPT = " ".join([UNADAPTED] * 120)
INTO_TYPING = 0.3
# A key pasted with terminal colours and a line break, as another tool may have stored it: sent
# as it is, it would add a header of its own to every request.
INJECTING_KEY = "key\x01\x07\x1b[31m\x7f\r\nX-Injected: yes\tend"


def check_request(answer, provider, status=200):
    require(answer["status"] == status, f"the imitation answered {answer}")
    if status != 200:
        return
    require(answer["audio_peak"] >= SPEECH_PEAK, f"no speech in the audio sent: {answer}")
    fields = answer["fields"]
    if provider == "elevenlabs":
        require(fields.get("model_id") == ["scribe_v2"], f"unexpected fields {fields}")
    else:
        require(fields.get("model") == ["voxtral-small-transcribe-3-0"],
                f"unexpected fields {fields}")


def dictate_with_toggle(road, pcm):
    """Returns when the stop press was made (monotonic seconds)."""
    road.press_toggle()
    road.wait_recording()
    road.speak(pcm)
    stopped = time.monotonic()
    road.press_toggle()
    return stopped


def dictate_with_hold(road, pcm):
    road.hold_chord()
    try:
        road.wait_recording()
        road.speak(pcm)
        stopped = time.monotonic()
    finally:
        road.release_chord()
    return stopped


def press_holding_key(road, modifiers, key, path, held_after_answer):
    """A chord whose key stays down after its modifiers went up, until the provider has
    answered and held_after_answer more (and at least KEY_HELD_AFTER_MODIFIERS): the text is
    due while the key, and so Tavrel's own grab, is still down. Gives the answer."""
    road.key_down(*modifiers, key)
    time.sleep(MODIFIER_LEAD)
    road.key_up(*modifiers)
    modifiers_up = time.monotonic()
    try:
        answer = road.imitation.wait_answer(path)
        time.sleep(max(modifiers_up + KEY_HELD_AFTER_MODIFIERS - time.monotonic(),
                       held_after_answer))
    finally:
        road.key_up(key)
    return answer


def dictate_holding_stop_key(road, pcm, held_after_answer=0.15):
    road.press_toggle()
    road.wait_recording()
    road.speak(pcm)
    return press_holding_key(road, [TOGGLE_MODIFIER], TOGGLE_KEY,
                             TRANSCRIPTION_PATHS["elevenlabs"], held_after_answer)


def clipboard_text():
    """The clipboard as another application reads it."""
    return Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text()


def check_inserted(road, field):
    field.wait_text(AFTER)
    road.tavrel.wait_log("[PasteAtCursorService] Inserted via")
    road.wait_recording(False)
    require(field.settle() == AFTER, f"the text changed again: {field.text!r}")


def case_toggle(tavrel, provider="elevenlabs", dictate=dictate_with_toggle):
    pcm = speech_pcm(SPOKEN)
    with Road(tavrel, provider, TRANSCRIPT, snippets=SNIPPETS) as road:
        field = road.open_field(BEFORE)
        stopped = dictate(road, pcm)
        answer = road.imitation.wait_answer(TRANSCRIPTION_PATHS[provider])
        check_request(answer, provider)
        if provider == "elevenlabs":
            # The upload runs while the user speaks.
            first_bytes = [line["t"] for line in road.imitation.seen
                           if line["event"] == "first-body-bytes"]
            require(answer["chunked"] and first_bytes and first_bytes[0] < stopped,
                    "the audio was not streamed while speaking")
        check_inserted(road, field)


def case_flooded_instance_socket(tavrel):
    """2,000 connections held open on the single-instance socket leave tavrel, under a desktop
    session's descriptor limit, able to record, upload and insert."""
    pcm = speech_pcm(SPOKEN)
    with Road(tavrel, "elevenlabs", TRANSCRIPT, snippets=SNIPPETS,
              preexec_fn=desktop_descriptor_limit) as road:
        held = hold_connections(2000)
        try:
            field = road.open_field(BEFORE)
            dictate_with_toggle(road, pcm)
            check_request(road.imitation.wait_answer(TRANSCRIPTION_PATHS["elevenlabs"]),
                          "elevenlabs")
            check_inserted(road, field)
        finally:
            for connection in held:
                connection.close()


def case_mistral(tavrel):
    case_toggle(tavrel, "mistral")


def case_hold(tavrel):
    case_toggle(tavrel, dictate=dictate_with_hold)


def case_escape(tavrel):
    """Escape while listening drops the recording: nothing is inserted, the upload that ran
    while speaking ends unanswered, and the next dictation inserts its own text only."""
    pcm = speech_pcm(SPOKEN)
    path = TRANSCRIPTION_PATHS["elevenlabs"]
    with Road(tavrel, "elevenlabs", TRANSCRIPT, snippets=SNIPPETS) as road:
        field = road.open_field(BEFORE)
        road.press_toggle()
        road.wait_recording()
        road.speak(pcm[:len(pcm) // 2])
        road.press_escape()
        road.wait_recording(False)
        ended = road.imitation.wait_for(
            lambda line: line.get("path") == path and line["event"] in ("answered", "abandoned"),
            "the end of the cancelled upload")
        require(ended["event"] == "abandoned" or ended["status"] != 200,
                f"the cancelled upload was completed and answered: {ended}")
        require(field.settle() == BEFORE, f"text was inserted after Escape: {field.text!r}")
        dictate_with_toggle(road, pcm)
        check_request(road.imitation.wait_answer(path), "elevenlabs")
        check_inserted(road, field)


def case_retry(tavrel):
    """A 500 is retried once with the whole recording, and the text still arrives."""
    pcm = speech_pcm(SPOKEN)
    path = TRANSCRIPTION_PATHS["elevenlabs"]
    with Road(tavrel, "elevenlabs", TRANSCRIPT, answers=[500], snippets=SNIPPETS) as road:
        field = road.open_field(BEFORE)
        dictate_with_toggle(road, pcm)
        first = road.imitation.wait_answer(path)
        check_request(first, "elevenlabs", status=500)
        retry = road.imitation.wait_answer(path)
        check_request(retry, "elevenlabs")
        require(retry["audio_bytes"] == first["audio_bytes"],
                f"the retry did not send the same recording: {first} then {retry}")
        check_inserted(road, field)


def case_unauthorized(tavrel):
    """A key the provider refuses: its message is shown, nothing is inserted or retried."""
    pcm = speech_pcm(SPOKEN)
    path = TRANSCRIPTION_PATHS["elevenlabs"]
    with Road(tavrel, "elevenlabs", TRANSCRIPT, key="revoked-key", snippets=SNIPPETS) as road:
        field = road.open_field(BEFORE)
        dictate_with_toggle(road, pcm)
        check_request(road.imitation.wait_answer(path), "elevenlabs", status=401)
        road.tavrel.wait_log("Dictation failed: ElevenLabs rejected the API key: Invalid API key")
        road.wait_recording(False)
        require(field.settle() == BEFORE, f"text was inserted: {field.text!r}")
        road.imitation.drain()
        requests = [line for line in road.imitation.seen
                    if line["event"] == "request" and line.get("path") == path]
        require(len(requests) == 1, f"the refused request was sent again: {requests}")


def case_chord_in_shortcut(tavrel):
    """Control+Alt+T, which desktops bind to a terminal, holds the hold-to-speak chord for a
    moment: that session ends as Escape ends it, so the provider answers nothing for it (an
    upload begun while the chord was held is dropped unfinished) and nothing is pasted;
    Control+Alt held and released alone still dictates."""
    pcm = speech_pcm(SPOKEN)
    path = TRANSCRIPTION_PATHS["elevenlabs"]
    with Road(tavrel, "elevenlabs", TRANSCRIPT, snippets=SNIPPETS) as road:
        field = road.open_field(BEFORE)
        road.press_keys("ctrl+alt+t")
        road.tavrel.wait_log("Hold-to-speak chord broken by another key: session abandoned")
        road.wait_recording(False)
        require(field.settle() == BEFORE, f"text was inserted: {field.text!r}")
        dictate_with_hold(road, pcm)
        check_request(road.imitation.wait_answer(path), "elevenlabs")
        check_inserted(road, field)
        road.imitation.drain()
        events = [line["event"] for line in road.imitation.seen if line.get("path") == path]
        require(events.count("answered") == 1 and
                events.count("request") - events.count("abandoned") == 1,
                f"the broken chord's session completed an upload: {events}")


def case_held_stop_key(tavrel, settings=None):
    """The stop chord's key held 300 ms after its modifiers while the provider answers at once:
    the text waits for the key to be up, then lands once (typed, it keeps its leading space).
    The retry shortcut held the same way inserts its text once more."""
    pcm = speech_pcm(SPOKEN)
    with Road(tavrel, "elevenlabs", TRANSCRIPT, snippets=SNIPPETS,
              settings={"shortcut.retryLastRecording": RETRY_SHORTCUT, **(settings or {})}
              ) as road:
        field = road.open_field(BEFORE)
        check_request(dictate_holding_stop_key(road, pcm), "elevenlabs")
        check_inserted(road, field)
        check_request(press_holding_key(road, RETRY_MODIFIERS, RETRY_KEY,
                                        TRANSCRIPTION_PATHS["elevenlabs"], 0.15), "elevenlabs")
        field.wait_text(AFTER + INSERTED)
        time.sleep(0.5)
        require(field.settle() == AFTER + INSERTED, f"the retry's text changed: {field.text!r}")


def case_held_stop_key_typing(tavrel):
    case_held_stop_key(tavrel, {"advanced.textInsertionMethod": "typeKeystrokes"})


def case_held_stop_key_past_bound(tavrel):
    """Held well past Tavrel's wait: no key is sent into its own grab and no success is
    claimed; the text waits on the clipboard, unadapted, and nothing lands later."""
    pcm = speech_pcm(SPOKEN)
    with Road(tavrel, "elevenlabs", TRANSCRIPT, snippets=SNIPPETS) as road:
        field = road.open_field(BEFORE)
        check_request(dictate_holding_stop_key(road, pcm, PAST_THE_WAIT), "elevenlabs")
        road.tavrel.wait_log("[PasteAtCursorService] Shortcut still held: text copied, "
                             "not inserted")
        time.sleep(1.0)
        require(field.settle() == BEFORE, f"text landed after all: {field.text!r}")
        require("Inserted via" not in road.tavrel.log_text(), "an insertion was reported")
        copied = clipboard_text()
        require(copied == UNADAPTED, f"the clipboard holds {copied!r}")


def case_shortcut_during_typing(tavrel):
    """The toggle shortcut pressed while a long text is being typed, its key held past Tavrel's
    wait: no key goes into Tavrel's own grab, typing stops, the part not typed waits on the
    clipboard (the field's part and the clipboard make the whole text), the bubble says so, and
    nothing reaches the field later. The press itself starts the next dictation once typing is
    over."""
    pcm = speech_pcm(SPOKEN)
    whole = " " + LONG_TRANSCRIPT
    with Road(tavrel, "elevenlabs", LONG_TRANSCRIPT,
              settings={"advanced.textInsertionMethod": "typeKeystrokes"}) as road:
        field = road.open_field(BEFORE)
        dictate_with_toggle(road, pcm)
        check_request(road.imitation.wait_answer(TRANSCRIPTION_PATHS["elevenlabs"]),
                      "elevenlabs")
        # Typing begins right after the text is adapted and lasts seconds; the field shows the
        # keys only well after they were sent.
        road.tavrel.wait_log("[PasteAtCursorService] Adapted text for cursor context")
        time.sleep(INTO_TYPING)
        road.key_down(TOGGLE_MODIFIER, TOGGLE_KEY)
        try:
            time.sleep(MODIFIER_LEAD)
            road.key_up(TOGGLE_MODIFIER)
            time.sleep(PAST_THE_WAIT)
        finally:
            road.key_up(TOGGLE_KEY)
        road.tavrel.wait_log("[PasteAtCursorService] Inserted via typeKeystrokes")
        copied = clipboard_text() or ""
        require(0 < len(copied) < len(whole) and whole.endswith(copied),
                f"the clipboard holds {len(copied)} characters, not the end of the text: "
                f"{copied[:40]!r}")
        typed = whole[:-len(copied)]
        # Every key sent went to the field: none was lost to the grab.
        field.wait_text(BEFORE + typed)
        road.tavrel.wait_log("Paste outcome: Typed in part, rest copied (shortcut held)")
        require("Inserted via typeKeystrokes: true" not in road.tavrel.log_text(),
                "typing was reported as whole")
        # The press was the user's: it starts the next dictation, which Escape ends.
        road.wait_recording()
        road.press_escape()
        road.wait_recording(False)
        time.sleep(0.5)
        require(field.settle() == BEFORE + typed, f"text landed after all: {field.text[-80:]!r}")


def own_element_has_focus(pid):
    """Whether one of the process's accessibles holds the AT-SPI focus."""
    return any(accessible.get_state_set().contains(Atspi.StateType.FOCUSED)
               for accessible in find_all(pid))


def case_xterm_after_settings(tavrel):
    """The settings window had the focus last as far as AT-SPI knows, then xterm, which shows
    nothing to AT-SPI, took it: the paste reads none of Tavrel's own elements (a read that
    would wait for its own main thread until the time-out). Its speed is measured by
    bench/bench_dictation_road.py --target xterm; the time is printed here for a reader."""
    pcm = speech_pcm(SPOKEN)
    with Road(tavrel, "elevenlabs", TRANSCRIPT, snippets=SNIPPETS) as road:
        wait_until(lambda: own_element_has_focus(road.tavrel.process.pid),
                   "the settings window's focus")
        terminal = road.open_terminal(BEFORE)
        stopped = dictate_with_toggle(road, pcm)
        check_request(road.imitation.wait_answer(TRANSCRIPTION_PATHS["elevenlabs"]),
                      "elevenlabs")
        # xterm shows nothing before the cursor: the text goes in unchanged.
        inserted = terminal.wait_text(BEFORE + UNADAPTED)["received"]
        road.tavrel.wait_log("[PasteAtCursorService] Inserted via paste: true")
        log = road.tavrel.log_text()
        require("did not answer in time" not in log, "a read waited for an application")
        require("[CursorContextReader] No focused element" in log,
                "the paste read an element although xterm has the focus")
        print(f"stop to text in xterm: {(inserted - stopped) * 1000:.0f} ms")


def case_unsendable_key(tavrel):
    """A stored key holding a line break and control characters is never sent, neither by the
    key check at start nor by a dictation, which says why it failed."""
    pcm = speech_pcm(SPOKEN)
    with Road(tavrel, "elevenlabs", TRANSCRIPT, key=INJECTING_KEY, snippets=SNIPPETS) as road:
        field = road.open_field(BEFORE)
        dictate_with_toggle(road, pcm)
        road.tavrel.wait_log("Dictation failed: ElevenLabs API key holds invisible characters, "
                             "set it again")
        road.wait_recording(False)
        require(field.settle() == BEFORE, f"text was inserted: {field.text!r}")
        road.imitation.drain()
        sent = [line for line in road.imitation.seen if line["event"] == "request"]
        require(not sent, f"requests went out with the key: {sent}")


def case_echoed_key(tavrel):
    """The provider repeats the key in its refusals, a 400, then a 500 and its retry: what it
    said is logged without the key, and the key never reaches tavrel's log."""
    pcm = speech_pcm(SPOKEN)
    path = TRANSCRIPTION_PATHS["elevenlabs"]
    refusals = [
        ([400], "Dictation failed: ElevenLabs request failed (400): The request was refused "
                "(key ••••)"),
        ([500, 500], "Dictation failed: ElevenLabs is unavailable (500)"),
    ]
    for answers, logged in refusals:
        with Road(tavrel, "elevenlabs", TRANSCRIPT, answers=answers, snippets=SNIPPETS,
                  echo_key=True) as road:
            field = road.open_field(BEFORE)
            dictate_with_toggle(road, pcm)
            for status in answers:
                check_request(road.imitation.wait_answer(path), "elevenlabs", status=status)
            road.tavrel.wait_log(logged)
            require(field.settle() == BEFORE, f"text was inserted: {field.text!r}")
            require(KEYS["elevenlabs"] not in road.tavrel.log_text(),
                    "the key is in tavrel's log")


def mode_of(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def check_private_settings(program, log_name):
    """Starts tavrel until it has saved its settings; the file and its folder must be its user's
    alone."""
    settings = prepare_session.settings_path()
    scratch = os.environ["TAVREL_DESKTOP_TMP"]
    started = Tavrel(program, os.path.join(scratch, log_name))
    try:
        def saved():
            with open(settings, encoding="utf-8", errors="replace") as text:
                return "launchAtLogin" in text.read()
        wait_until(lambda: os.path.exists(settings) and saved(), "tavrel to save its settings")
        require(mode_of(os.path.dirname(settings)) == 0o700,
                f"the settings folder is {oct(mode_of(os.path.dirname(settings)))}")
        require(mode_of(settings) == 0o600, f"the settings file is {oct(mode_of(settings))}")
    finally:
        started.stop()


def case_private_settings(tavrel):
    """The settings file holds the snippets and words: on a fresh home tavrel makes it and its
    folder its user's alone, and it closes them when an earlier version left them open."""
    folder = os.path.dirname(prepare_session.settings_path())
    if os.path.isdir(folder):
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)
    check_private_settings(tavrel, "tavrel-fresh.log")

    prepare_session.prepare("elevenlabs", KEYS["elevenlabs"], SNIPPETS)
    os.chmod(folder, 0o755)
    os.chmod(prepare_session.settings_path(), 0o644)
    check_private_settings(tavrel, "tavrel.log")


CASES = {
    "toggle": case_toggle,
    "hold": case_hold,
    "escape": case_escape,
    "mistral": case_mistral,
    "retry": case_retry,
    "unauthorized": case_unauthorized,
    "chord_in_shortcut": case_chord_in_shortcut,
    "flooded_instance_socket": case_flooded_instance_socket,
    "held_stop_key": case_held_stop_key,
    "held_stop_key_typing": case_held_stop_key_typing,
    "held_stop_key_past_bound": case_held_stop_key_past_bound,
    "shortcut_during_typing": case_shortcut_during_typing,
    "xterm_after_settings": case_xterm_after_settings,
    "unsendable_key": case_unsendable_key,
    "echoed_key": case_echoed_key,
    "private_settings": case_private_settings,
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        sys.exit(f"usage: {sys.argv[0]} <tavrel> <{'|'.join(CASES)}>")
    tavrel, case = sys.argv[1], sys.argv[2]
    try:
        CASES[case](tavrel)
    except CheckFailed as failure:
        print(f"FAIL ({case}): {failure}", file=sys.stderr)
        show_logs()
        return 1
    except Exception:
        traceback.print_exc()
        show_logs()
        return 1
    print(f"end-to-end dictation, {case}: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
