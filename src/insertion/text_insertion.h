#pragma once

#include "core/thread_sleeper.h"
#include "insertion/text_inserting.h"
#include "platform/accessibility_desktop.h"
#include "platform/pasteboard.h"
#include "platform/synthetic_keyboard.h"
#include "platform/terminal_emulator_focus.h"

#include <QList>
#include <chrono>
#include <functional>

namespace tavrel {

// The insertion mechanisms over the pasteboard, synthetic keys and the accessibility layer.
// Their pauses block the main thread on purpose: the target application gets its time between
// keys, and nothing else of Tavrel runs meanwhile.
class TextInsertion final : public TextInserting {
public:
    // Runs work once after a delay, on the main thread.
    using DelayedRun = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

    static constexpr std::chrono::microseconds pauseAfterTypedChunk{8000};
    static constexpr std::chrono::milliseconds clipboardRestoreDelay{1000};
    // An element may take the text and show it in its value only a while later: half a second
    // of reads before the text counts as refused and is pasted.
    static constexpr int accessibilityConfirmationReads = 25;
    static constexpr std::chrono::microseconds pauseAfterUnchangedRead{20000};

    // primarySelection serves terminals that paste it instead of the clipboard.
    TextInsertion(Pasteboard& pasteboard, Pasteboard& primarySelection, SyntheticKeyboard& keyboard,
                  TerminalEmulatorFocus& terminalFocus, AccessibilityDesktop& accessibility,
                  ThreadSleeper sleeper, DelayedRun delayedRun);
    // The desktop's pasteboard, primary selection and keyboard, real pauses, restores on a
    // main-thread timer.
    static TextInsertion& system();

    PasteOutcome pasteText(const QString& text) override;
    PasteOutcome pasteTextRestoringClipboard(const QString& text) override;
    PasteOutcome typeTextAsKeystrokes(const QString& text) override;
    bool insertTextViaAccessibility(const QString& text) override;
    bool waitForShortcutRelease() override;
    bool copyText(const QString& text) override;

    // The paste chord of the focused application: Control+Shift+V in a terminal emulator,
    // Shift+Insert in one that pastes the primary selection, Control-V elsewhere.
    KeySendResult postCommandV(PasteChord chord);
    static QList<PasteboardItem> snapshotPasteboardItems(Pasteboard& pasteboard);
    // Puts the items back unless the pasteboard changed after savedChangeCount.
    static void restoreClipboard(Pasteboard& pasteboard, qint64 savedChangeCount,
                                 const QList<PasteboardItem>& items);

private:
    // Lends the primary selection to the text for the chord, and puts back what it held.
    PasteOutcome pasteThroughPrimarySelection(const QString& text);
    // Typing stopped after `typed` UTF-16 units of the text: the rest goes to the clipboard.
    PasteOutcome keepRestOnClipboard(const QString& text, qsizetype typed,
                                     PasteOutcome::Cause cause);

    Pasteboard& m_pasteboard;
    Pasteboard& m_primarySelection;
    SyntheticKeyboard& m_keyboard;
    TerminalEmulatorFocus& m_terminalFocus;
    AccessibilityDesktop& m_accessibility;
    ThreadSleeper m_sleeper;
    DelayedRun m_delayedRun;
};

} // namespace tavrel
