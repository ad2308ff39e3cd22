#include "insertion/text_insertion.h"

#include "core/log.h"
#include "core/step_span.h"
#include "insertion/accessibility_reading.h"
#include "insertion/keystroke_chunks.h"

#include <QTimer>

namespace tavrel {

namespace {
const Logger log("TextInsertion");

using Cause = PasteOutcome::Cause;

const QString lineBreak = QStringLiteral("\n");

const QString valueAttribute = QStringLiteral("AXValue");
const QString selectedTextAttribute = QStringLiteral("AXSelectedText");
// The element layer only says that a write failed; logged as the generic accessibility failure.
constexpr int accessibilityFailure = -25200;

// Puts the items back unless the pasteboard changed after savedChangeCount.
bool putBack(Pasteboard& pasteboard, qint64 savedChangeCount, const QList<PasteboardItem>& items) {
    if (pasteboard.changeCount() != savedChangeCount)
        return false;
    pasteboard.clearContents();
    if (!items.isEmpty())
        pasteboard.writeItems(items);
    return true;
}

// What a paste chord made of a text already on the clipboard.
PasteOutcome pastedOrCopied(KeySendResult chord) {
    switch (chord) {
    case KeySendResult::sent:
        return PasteOutcome::insertedAll();
    case KeySendResult::shortcutHeld:
        return PasteOutcome::notInserted(Cause::shortcutHeld, true);
    case KeySendResult::failed:
        break;
    }
    return PasteOutcome::notInserted(Cause::keysNotSent, true);
}

// How many UTF-16 units of the text at offset a chunk types: a typed line feed stands for one
// line break, and CR LF is two units.
qsizetype typedLength(const QString& text, qsizetype offset, const QString& chunk) {
    if (chunk == lineBreak && QStringView(text).mid(offset, 2) == u"\r\n")
        return 2;
    return chunk.size();
}

} // namespace

TextInsertion::TextInsertion(Pasteboard& pasteboard, Pasteboard& primarySelection,
                             SyntheticKeyboard& keyboard, TerminalEmulatorFocus& terminalFocus,
                             AccessibilityDesktop& accessibility, ThreadSleeper sleeper,
                             DelayedRun delayedRun)
    : m_pasteboard(pasteboard), m_primarySelection(primarySelection), m_keyboard(keyboard),
      m_terminalFocus(terminalFocus), m_accessibility(accessibility), m_sleeper(std::move(sleeper)),
      m_delayedRun(std::move(delayedRun)) {}

TextInsertion& TextInsertion::system() {
    static TextInsertion insertion(Pasteboard::general(), Pasteboard::primarySelection(),
                                   SyntheticKeyboard::system(), TerminalEmulatorFocus::system(),
                                   AccessibilityDesktop::system(), systemThreadSleeper(),
                                   [](std::chrono::milliseconds delay, std::function<void()> work) {
                                       QTimer::singleShot(delay, std::move(work));
                                   });
    return insertion;
}

PasteOutcome TextInsertion::pasteText(const QString& text) {
    StepSpan writing(log, QStringLiteral("pasteboard write"));
    if (!copyText(text))
        return PasteOutcome::notInserted(Cause::clipboardRefused, false);
    writing.end();
    StepSpan choosing(log, QStringLiteral("paste chord choice"));
    const PasteChord chord = m_terminalFocus.pasteChord();
    choosing.end();
    StepSpan chordSpan(log, QStringLiteral("paste chord"));
    if (chord == PasteChord::shiftInsert)
        return pasteThroughPrimarySelection(text);
    return pastedOrCopied(postCommandV(chord));
}

bool TextInsertion::copyText(const QString& text) {
    m_pasteboard.clearContents();
    if (m_pasteboard.setString(text))
        return true;
    log.error(QStringLiteral("Failed to write pasteboard"));
    return false;
}

bool TextInsertion::waitForShortcutRelease() {
    const StepSpan span(log, QStringLiteral("shortcut release"));
    return m_keyboard.waitForShortcutRelease();
}

PasteOutcome TextInsertion::pasteThroughPrimarySelection(const QString& text) {
    const QList<PasteboardItem> earlier = snapshotPasteboardItems(m_primarySelection);
    m_primarySelection.clearContents();
    const bool written = m_primarySelection.setString(text);
    const KeySendResult posted =
        written ? postCommandV(PasteChord::shiftInsert) : KeySendResult::failed;
    if (!written)
        log.error(QStringLiteral("Failed to write the primary selection"));
    // The terminal fetches the text once it handles the chord: it is given back a while later,
    // unless the user selected something meanwhile.
    const qint64 changeCount = m_primarySelection.changeCount();
    Pasteboard* selection = &m_primarySelection;
    m_delayedRun(clipboardRestoreDelay, [selection, changeCount, earlier] {
        if (putBack(*selection, changeCount, earlier))
            log.info(QStringLiteral("Restored primary selection (%1 items)").arg(earlier.size()));
    });
    // The clipboard holds the text either way.
    if (!written)
        return PasteOutcome::notInserted(Cause::selectionRefused, true);
    return pastedOrCopied(posted);
}

KeySendResult TextInsertion::postCommandV(PasteChord chord) {
    const KeySendResult sent = m_keyboard.postPasteChord(chord);
    if (sent == KeySendResult::failed)
        log.error(QStringLiteral("Failed to create %1 events").arg(pasteChordName(chord)));
    if (sent == KeySendResult::sent)
        log.info(QStringLiteral("Pasted with %1").arg(pasteChordName(chord)));
    return sent;
}

PasteOutcome TextInsertion::pasteTextRestoringClipboard(const QString& text) {
    QList<PasteboardItem> snapshot = snapshotPasteboardItems(m_pasteboard);
    const PasteOutcome pasted = pasteText(text);
    if (pasted.inserted != PasteOutcome::Inserted::all)
        return pasted;
    const qint64 changeCount = m_pasteboard.changeCount();
    Pasteboard* pasteboard = &m_pasteboard;
    m_delayedRun(clipboardRestoreDelay, [pasteboard, changeCount, snapshot = std::move(snapshot)] {
        restoreClipboard(*pasteboard, changeCount, snapshot);
    });
    return pasted;
}

QList<PasteboardItem> TextInsertion::snapshotPasteboardItems(Pasteboard& pasteboard) {
    QList<PasteboardItem> snapshot;
    for (const PasteboardItem& item : pasteboard.items()) {
        PasteboardItem copy;
        for (const auto& [format, data] : item.representations) {
            if (!data.isNull())
                copy.representations.append({format, QByteArray(data.constData(), data.size())});
        }
        snapshot.append(copy);
    }
    return snapshot;
}

void TextInsertion::restoreClipboard(Pasteboard& pasteboard, qint64 savedChangeCount,
                                     const QList<PasteboardItem>& items) {
    if (!putBack(pasteboard, savedChangeCount, items))
        return;
    log.info(QStringLiteral("Restored clipboard (%1 items)").arg(items.size()));
}

PasteOutcome TextInsertion::typeTextAsKeystrokes(const QString& text) {
    const PasteOutcome nothingSent = PasteOutcome::notInserted(Cause::keysNotSent, false);
    if (!m_keyboard.isAvailable())
        return nothingSent;
    const QStringList chunks = keystrokeChunks(text);
    // Checked first, so that a text that cannot be typed whole is not typed at all.
    QString characters;
    for (const QString& chunk : chunks) {
        if (chunk != lineBreak)
            characters += chunk;
    }
    if (!m_keyboard.canType(characters)) {
        log.info(QStringLiteral("Text cannot be typed on this keyboard"));
        return nothingSent;
    }
    qsizetype typed = 0;
    for (const QString& chunk : chunks) {
        const KeySendResult sent =
            chunk == lineBreak ? m_keyboard.postLineBreak() : m_keyboard.postText(chunk);
        // The rest would go to Tavrel's own grab.
        if (sent == KeySendResult::shortcutHeld) {
            log.notice(QStringLiteral("Typing stopped while a shortcut's key is down"));
            return keepRestOnClipboard(text, typed, Cause::shortcutHeld);
        }
        if (sent == KeySendResult::failed) {
            log.error(QStringLiteral("Typing stopped before the end of the text"));
            return typed == 0 ? nothingSent : keepRestOnClipboard(text, typed, Cause::keysNotSent);
        }
        typed += typedLength(text, typed, chunk);
        m_sleeper(pauseAfterTypedChunk);
    }
    return PasteOutcome::insertedAll();
}

// Pasting the whole text now would repeat what was typed: only the rest goes to the clipboard.
PasteOutcome TextInsertion::keepRestOnClipboard(const QString& text, qsizetype typed,
                                                PasteOutcome::Cause cause) {
    const bool copied = copyText(text.mid(typed));
    return typed == 0 ? PasteOutcome::notInserted(cause, copied)
                      : PasteOutcome::insertedPart(cause, copied);
}

bool TextInsertion::insertTextViaAccessibility(const QString& text) {
    const std::optional<AccessibilityElement> focused = focusedElement(m_accessibility);
    if (!focused)
        return false;
    const AccessibilityElement& element = *focused;
    const std::optional<QString> earlierValue = stringAttribute(element, valueAttribute);
    if (!element.setAttributeValue(selectedTextAttribute, text)) {
        log.info(QStringLiteral("AXSelectedText not settable (%1), falling back to paste")
                     .arg(accessibilityFailure));
        return false;
    }
    if (!earlierValue)
        return true;
    // Some elements take the text without doing anything with it, others show it only a while
    // later: only a value still equal to the earlier one after the whole wait means the text is
    // absent, and only then is it pasted (pasting on top of a late insert would double it).
    for (int read = 0; read < accessibilityConfirmationReads; ++read) {
        const std::optional<QString> value = stringAttribute(element, valueAttribute);
        if (!value || *value != *earlierValue)
            return true;
        m_sleeper(pauseAfterUnchangedRead);
    }
    log.info(QStringLiteral("AXSelectedText accepted but value unchanged, falling back to paste"));
    return false;
}

} // namespace tavrel
