#include "insertion/keystroke_chunks.h"
#include "insertion/text_insertion.h"
#include "insertion/text_insertion_method.h"
#include "support/log_capture.h"
#include "support/paste_outcome_text.h"
#include "support/platform/in_memory_accessibility_desktop.h"
#include "support/platform/in_memory_pasteboard.h"
#include "support/platform/in_memory_terminal_emulator_focus.h"
#include "support/platform/memory_accessibility_element.h"
#include "support/platform/recording_synthetic_keyboard.h"

#include <QCoreApplication>
#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

// Holds the delayed work instead of running it, so a test decides when a second has passed.
struct DelayedWork {
    QList<std::chrono::milliseconds> delays;
    QList<std::function<void()>> work;

    TextInsertion::DelayedRun runner() {
        return [this](std::chrono::milliseconds delay, std::function<void()> job) {
            delays.append(delay);
            work.append(std::move(job));
        };
    }
    void runAll() {
        for (const auto& job : std::exchange(work, {}))
            job();
    }
};

struct Fixture {
    InMemoryPasteboard pasteboard;
    InMemoryPasteboard primarySelection;
    RecordingSyntheticKeyboard keyboard;
    InMemoryTerminalEmulatorFocus terminal;
    InMemoryAccessibilityDesktop accessibility;
    QList<std::chrono::microseconds> pauses;
    // Runs at every pause, after it is counted.
    std::function<void()> duringPause;
    DelayedWork delayed;
    TextInsertion insertion{pasteboard,
                            primarySelection,
                            keyboard,
                            terminal,
                            accessibility,
                            [this](std::chrono::microseconds pause) {
                                pauses.append(pause);
                                if (duringPause)
                                    duringPause();
                            },
                            delayed.runner()};

    std::shared_ptr<MemoryAccessibilityElement> focus(AccessibilityValue value) {
        auto element = MemoryAccessibilityElement::create(u"AXTextField"_s);
        if (!value.isEmpty())
            element->setAttribute(u"AXValue"_s, std::move(value));
        accessibility.focused = element->handle();
        return element;
    }
};

using Cause = PasteOutcome::Cause;

const PasteOutcome inserted = PasteOutcome::insertedAll();
// For the service to paste instead.
const PasteOutcome nothingTyped = PasteOutcome::notInserted(Cause::keysNotSent, false);

const std::chrono::microseconds confirmationPause(20000);

PasteboardItem richItem() {
    return {{{u"text/plain"_s, "earlier"_ba},
             {u"text/html"_s, "<b>earlier</b>"_ba},
             {u"image/png"_s, QByteArray("\x89PNG\0\1", 6)}}};
}

} // namespace

class TestTextInsertion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void methodsMatchTheirRawValuesExactly() {
        QStringList rawValues;
        for (const TextInsertionMethod method : TextInsertionMethod::allCases())
            rawValues.append(method.rawValue());
        QCOMPARE(rawValues, (QStringList{u"paste"_s, u"pasteRestoringClipboard"_s,
                                         u"typeKeystrokes"_s, u"accessibilityInsert"_s}));
        for (const TextInsertionMethod method : TextInsertionMethod::allCases())
            QCOMPARE(TextInsertionMethod::fromRawValue(method.rawValue()), method);
        QCOMPARE(TextInsertionMethod::fromRawValue(u"Paste"_s), std::nullopt);
        QCOMPARE(TextInsertionMethod::fromRawValue(u"clipboard"_s), std::nullopt);
        QCOMPARE(TextInsertionMethod::fromRawValue(QString()), std::nullopt);
    }

    void keystrokeChunks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("chunks");
        const QString longCharacter = u"e"_s + QString(24, QChar(0x0301));
        const QString emoji = u"😀"_s;
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("45 letters")
            << QString(45, u'a')
            << QStringList{QString(20, u'a'), QString(20, u'a'), QString(5, u'a')};
        QTest::newRow("line feed") << u"a\nb"_s << QStringList{u"a"_s, u"\n"_s, u"b"_s};
        QTest::newRow("carriage return and line feed")
            << u"a\r\nb"_s << QStringList{u"a"_s, u"\n"_s, u"b"_s};
        QTest::newRow("two line feeds") << u"\n\n"_s << QStringList{u"\n"_s, u"\n"_s};
        QTest::newRow("other line breaks")
            << u"a\u2028b\u0085c\rd"_s
            << QStringList{u"a"_s, u"\n"_s, u"b"_s, u"\n"_s, u"c"_s, u"\n"_s, u"d"_s};
        QTest::newRow("emoji does not fit after 19 units")
            << QString(19, u'a') + emoji + u"b"_s << QStringList{QString(19, u'a'), emoji + u"b"_s};
        QTest::newRow("emoji fits after 18 units")
            << QString(18, u'a') + emoji << QStringList{QString(18, u'a') + emoji};
        QTest::newRow("long character first")
            << longCharacter + u"ab"_s << QStringList{longCharacter, u"ab"_s};
        QTest::newRow("long character after a line break")
            << u"x\n"_s + longCharacter << QStringList{u"x"_s, u"\n"_s, longCharacter};
        QTest::newRow("long character inside a run")
            << u"ab"_s + longCharacter + u"c"_s << QStringList{u"ab"_s, longCharacter, u"c"_s};
    }
    void keystrokeChunks() {
        QFETCH(QString, text);
        QFETCH(QStringList, chunks);
        QCOMPARE(tavrel::keystrokeChunks(text), chunks);
    }

    void pasteWritesThePasteboardThenSendsTheChord() {
        Fixture f;
        f.pasteboard.contents = {richItem()};
        QCOMPARE(f.insertion.pasteText(u"Hello, wörld — 😀"_s), inserted);
        QCOMPARE(f.pasteboard.text(), u"Hello, wörld — 😀"_s);
        QCOMPARE(f.pasteboard.contents.size(), 1);
        QCOMPARE(f.keyboard.events, QStringList{u"Control-V"_s});
    }

    void theChordFollowsTheFocusedApplication_data() {
        QTest::addColumn<PasteChord>("focusedChord");
        QTest::addColumn<QString>("chord");
        QTest::newRow("text field") << PasteChord::controlV << u"Control-V"_s;
        QTest::newRow("terminal emulator") << PasteChord::controlShiftV << u"Control+Shift+V"_s;
        QTest::newRow("terminal pasting the primary selection")
            << PasteChord::shiftInsert << u"Shift+Insert"_s;
    }
    void theChordFollowsTheFocusedApplication() {
        QFETCH(PasteChord, focusedChord);
        QFETCH(QString, chord);
        Fixture f;
        f.terminal.chord = focusedChord;
        testing::LogCapture logs;
        QCOMPARE(f.insertion.pasteText(u"ls -la"_s), inserted);
        QCOMPARE(f.keyboard.events, QStringList{chord});
        QVERIFY(logs.contains(u"Pasted with "_s + chord));
        QCOMPARE(f.pasteboard.text(), u"ls -la"_s);
    }

    // The primary selection holds the text while the terminal fetches it, then what it held.
    void shiftInsertLendsThePrimarySelection_data() {
        QTest::addColumn<bool>("selectedMeanwhile");
        QTest::newRow("restored") << false;
        QTest::newRow("the user selected something meanwhile") << true;
    }
    void shiftInsertLendsThePrimarySelection() {
        QFETCH(bool, selectedMeanwhile);
        Fixture f;
        f.terminal.chord = PasteChord::shiftInsert;
        f.primarySelection.contents = {richItem()};
        testing::LogCapture logs;
        QCOMPARE(f.insertion.pasteText(u"Hello, wörld — 😀"_s), inserted);
        QCOMPARE(f.primarySelection.text(), u"Hello, wörld — 😀"_s);
        QCOMPARE(f.delayed.delays, QList{TextInsertion::clipboardRestoreDelay});
        if (selectedMeanwhile)
            f.primarySelection.copyFromElsewhere(u"selected"_s);
        f.delayed.runAll();
        if (selectedMeanwhile) {
            QCOMPARE(f.primarySelection.text(), u"selected"_s);
            QVERIFY(!logs.contains(u"Restored primary selection"_s));
        } else {
            QCOMPARE(f.primarySelection.contents, QList{richItem()});
            QVERIFY(logs.contains(u"Restored primary selection (1 items)"_s));
        }
        // The clipboard keeps the text, as after any paste.
        QCOMPARE(f.pasteboard.text(), u"Hello, wörld — 😀"_s);
    }

    void aRefusedPrimarySelectionSendsNoKeyAndFails() {
        Fixture f;
        f.terminal.chord = PasteChord::shiftInsert;
        f.primarySelection.refusesWrites = true;
        testing::LogCapture logs;
        QCOMPARE(f.insertion.pasteText(u"Hello"_s),
                 PasteOutcome::notInserted(Cause::selectionRefused, true));
        QVERIFY(f.keyboard.events.isEmpty());
        QVERIFY(logs.contains(u"Failed to write the primary selection"_s));
        QCOMPARE(f.pasteboard.text(), u"Hello"_s);
    }

    void aRefusedWriteSendsNoKeyEvent() {
        Fixture f;
        f.pasteboard.contents = {richItem()};
        f.pasteboard.refusesWrites = true;
        testing::LogCapture logs;
        QCOMPARE(f.insertion.pasteText(u"Hello"_s),
                 PasteOutcome::notInserted(Cause::clipboardRefused, false));
        QVERIFY(f.keyboard.events.isEmpty());
        QVERIFY(f.pasteboard.contents.isEmpty());
        QVERIFY(logs.contains(u"Failed to write pasteboard"_s));
    }

    // The text stays on the clipboard for the user to paste.
    void aChordThatCannotBeSentLeavesTheTextCopied_data() {
        QTest::addColumn<bool>("keyboardAvailable");
        QTest::addColumn<bool>("shortcutHeld");
        QTest::addColumn<PasteOutcome>("outcome");
        const PasteOutcome keysNotSent = PasteOutcome::notInserted(Cause::keysNotSent, true);
        QTest::newRow("events refused") << true << false << keysNotSent;
        QTest::newRow("no keyboard") << false << false << keysNotSent;
        QTest::newRow("shortcut held")
            << true << true << PasteOutcome::notInserted(Cause::shortcutHeld, true);
    }
    void aChordThatCannotBeSentLeavesTheTextCopied() {
        QFETCH(bool, keyboardAvailable);
        QFETCH(bool, shortcutHeld);
        QFETCH(PasteOutcome, outcome);
        Fixture f;
        f.keyboard.refusesKeys = keyboardAvailable && !shortcutHeld;
        f.keyboard.available = keyboardAvailable;
        f.keyboard.shortcutHeld = shortcutHeld;
        testing::LogCapture logs;
        QCOMPARE(f.insertion.pasteText(u"Hello"_s), outcome);
        QVERIFY(f.keyboard.events.isEmpty());
        QCOMPARE(logs.contains(u"Failed to create Control-V events"_s), !shortcutHeld);
        QCOMPARE(f.pasteboard.text(), u"Hello"_s);
    }

    void restoresEveryFormatAfterOneSecond() {
        Fixture f;
        f.pasteboard.contents = {richItem()};
        QCOMPARE(f.insertion.pasteTextRestoringClipboard(u"Hello"_s), inserted);
        QCOMPARE(f.pasteboard.text(), u"Hello"_s);
        QCOMPARE(f.delayed.delays, QList<std::chrono::milliseconds>{std::chrono::seconds(1)});
        testing::LogCapture logs;
        f.delayed.runAll();
        QCOMPARE(f.pasteboard.contents, QList<PasteboardItem>{richItem()});
        QVERIFY(logs.contains(u"Restored clipboard (1 items)"_s));
    }

    void anEmptyPasteboardIsClearedAgain() {
        Fixture f;
        QCOMPARE(f.insertion.pasteTextRestoringClipboard(u"Hello"_s), inserted);
        testing::LogCapture logs;
        f.delayed.runAll();
        QVERIFY(f.pasteboard.contents.isEmpty());
        QVERIFY(logs.contains(u"Restored clipboard (0 items)"_s));
    }

    void whatTheUserCopiedMeanwhileStays() {
        Fixture f;
        f.pasteboard.contents = {richItem()};
        QCOMPARE(f.insertion.pasteTextRestoringClipboard(u"Hello"_s), inserted);
        f.pasteboard.copyFromElsewhere(u"copied meanwhile"_s);
        testing::LogCapture logs;
        f.delayed.runAll();
        QCOMPARE(f.pasteboard.text(), u"copied meanwhile"_s);
        QVERIFY(!logs.contains(u"Restored clipboard"_s));
    }

    void aFailedPasteSchedulesNoRestore() {
        Fixture f;
        f.pasteboard.contents = {richItem()};
        f.keyboard.refusesKeys = true;
        QCOMPARE(f.insertion.pasteTextRestoringClipboard(u"Hello"_s),
                 PasteOutcome::notInserted(Cause::keysNotSent, true));
        QVERIFY(f.delayed.work.isEmpty());
        QCOMPARE(f.pasteboard.text(), u"Hello"_s);
    }

    void twoQuickPastesRestoreOnlyWhenUntouched() {
        Fixture f;
        f.pasteboard.contents = {richItem()};
        QCOMPARE(f.insertion.pasteTextRestoringClipboard(u"one"_s), inserted);
        QCOMPARE(f.insertion.pasteTextRestoringClipboard(u"two"_s), inserted);
        // The first restore sees the second paste's change and leaves it; the second puts
        // back what it saw before it, the first transcript.
        f.delayed.runAll();
        QCOMPARE(f.pasteboard.text(), u"one"_s);
    }

    void typesChunksWithAPauseAfterEach() {
        Fixture f;
        QCOMPARE(f.insertion.typeTextAsKeystrokes(QString(25, u'a') + u"\nb"_s), inserted);
        QCOMPARE(f.keyboard.events, (QStringList{u"text:"_s + QString(20, u'a'), u"text:aaaaa"_s,
                                                 u"Shift-Return"_s, u"text:b"_s}));
        QCOMPARE(f.pauses, QList<std::chrono::microseconds>(4, std::chrono::microseconds(8000)));
    }

    void typingNothingSendsNothing() {
        Fixture f;
        QCOMPARE(f.insertion.typeTextAsKeystrokes(QString()), inserted);
        QVERIFY(f.keyboard.events.isEmpty());
    }

    // Nothing of a text is typed unless all of it can be, so that pasting it instead is safe.
    void aTextThatCannotBeTypedWholeIsNotTypedAtAll() {
        Fixture f;
        f.keyboard.untypeable = u"\u0007"_s;
        testing::LogCapture logs;
        QCOMPARE(f.insertion.typeTextAsKeystrokes(QString(30, u'a') + u"\nbell \u0007"_s),
                 nothingTyped);
        QVERIFY(f.keyboard.events.isEmpty());
        QVERIFY(f.pauses.isEmpty());
        QVERIFY(logs.contains(u"Text cannot be typed on this keyboard"_s));
    }

    void typingWithoutAKeyboardFails() {
        Fixture f;
        f.keyboard.available = false;
        QCOMPARE(f.insertion.typeTextAsKeystrokes(u"Hello"_s), nothingTyped);
        QVERIFY(f.pauses.isEmpty());
        QVERIFY(f.pasteboard.contents.isEmpty());
    }

    // Typing stops before a chunk: what was typed stays typed, and only the rest goes to the
    // clipboard (pasting the whole would repeat the typed part). A held shortcut's grab would take
    // the keys; events that cannot be made send nothing.
    void typingStoppedMidwayCopiesTheRest_data() {
        QTest::addColumn<bool>("shortcutHeld");
        QTest::addColumn<int>("chunksSent");
        QTest::addColumn<bool>("copyWorks");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<PasteOutcome>("outcome");
        const PasteOutcome keysFailed = PasteOutcome::insertedPart(Cause::keysNotSent, true);
        const PasteOutcome held = PasteOutcome::insertedPart(Cause::shortcutHeld, true);
        QTest::newRow("keys fail after the first chunk")
            << false << 1 << true << u"aaaaa\r\nb c"_s << keysFailed;
        QTest::newRow("keys fail before a CR LF")
            << false << 2 << true << u"\r\nb c"_s << keysFailed;
        QTest::newRow("keys fail after a CR LF") << false << 3 << true << u"b c"_s << keysFailed;
        QTest::newRow("keys fail, the clipboard refuses the rest")
            << false << 3 << false << QString()
            << PasteOutcome::insertedPart(Cause::keysNotSent, false);
        // Nothing typed: the service pastes the whole text instead.
        QTest::newRow("keys fail at once") << false << 0 << true << QString() << nothingTyped;
        QTest::newRow("shortcut held at the third chunk")
            << true << 2 << true << u"\r\nb c"_s << held;
        QTest::newRow("shortcut held, the clipboard refuses the rest")
            << true << 2 << false << QString()
            << PasteOutcome::insertedPart(Cause::shortcutHeld, false);
        // Nothing typed, and nothing to paste into the grab either.
        QTest::newRow("shortcut held at once")
            << true << 0 << true << QString(25, u'a') + u"\r\nb c"_s
            << PasteOutcome::notInserted(Cause::shortcutHeld, true);
    }
    void typingStoppedMidwayCopiesTheRest() {
        QFETCH(bool, shortcutHeld);
        QFETCH(int, chunksSent);
        QFETCH(bool, copyWorks);
        QFETCH(QString, copied);
        QFETCH(PasteOutcome, outcome);
        Fixture f;
        f.pasteboard.refusesWrites = !copyWorks;
        bool& stop = shortcutHeld ? f.keyboard.shortcutHeld : f.keyboard.refusesKeys;
        stop = chunksSent == 0;
        f.duringPause = [&] {
            if (f.pauses.size() == chunksSent)
                stop = true;
        };
        testing::LogCapture logs;
        QCOMPARE(f.insertion.typeTextAsKeystrokes(QString(25, u'a') + u"\r\nb c"_s), outcome);
        const QStringList chunks{u"text:"_s + QString(20, u'a'), u"text:aaaaa"_s, u"Shift-Return"_s,
                                 u"text:b c"_s};
        QCOMPARE(f.keyboard.events, chunks.first(chunksSent));
        QCOMPARE(f.pasteboard.text(), copied);
        QVERIFY(logs.contains(shortcutHeld ? u"Typing stopped while a shortcut's key is down"_s
                                           : u"Typing stopped before the end of the text"_s));
    }

    void accessibilityInsertReplacesTheSelection() {
        Fixture f;
        auto field = MemoryAccessibilityElement::createText(u"Hello  there"_s, 6);
        f.accessibility.focused = field->handle();
        QVERIFY(f.insertion.insertTextViaAccessibility(u"wörld 😀"_s));
        QCOMPARE(field->attributeValue(u"AXValue"_s).as<QString>(), u"Hello wörld 😀 there"_s);
        QVERIFY(f.pauses.isEmpty());
        QVERIFY(f.keyboard.events.isEmpty());
    }

    void accessibilityInsertWithoutFocusFails() {
        Fixture f;
        testing::LogCapture logs;
        QVERIFY(!f.insertion.insertTextViaAccessibility(u"Hi"_s));
        QVERIFY(logs.entries(u"TextInsertion"_s).isEmpty());
    }

    void tavrelsOwnFieldIsLeftToThePaste() {
        Fixture f;
        auto field = f.focus(u"before"_s);
        field->setProcessId(QCoreApplication::applicationPid());
        QVERIFY(!f.insertion.insertTextViaAccessibility(u"Hi"_s));
        QVERIFY(field->writes.isEmpty());
        QCOMPARE(field->readCount(), 0);
    }

    void aRefusedSelectedTextFallsBack() {
        Fixture f;
        auto field = f.focus(u"before"_s);
        field->failReads(u"AXSelectedText"_s);
        testing::LogCapture logs;
        QVERIFY(!f.insertion.insertTextViaAccessibility(u"Hi"_s));
        QVERIFY(logs.contains(u"AXSelectedText not settable (-25200), falling back to paste"_s));
        QVERIFY(f.pauses.isEmpty());
    }

    void noTextValueMeansNoConfirmation_data() {
        QTest::addColumn<bool>("numeric");
        QTest::newRow("absent") << false;
        QTest::newRow("a number") << true;
    }
    void noTextValueMeansNoConfirmation() {
        QFETCH(bool, numeric);
        Fixture f;
        auto field = f.focus(numeric ? AccessibilityValue(qint64(4)) : AccessibilityValue());
        QVERIFY(f.insertion.insertTextViaAccessibility(u"Hi"_s));
        QCOMPARE(field->writes.size(), 1);
        QVERIFY(f.pauses.isEmpty());
    }

    // The element takes the text, and its value changes only after some pauses, if at all.
    void confirmsByReadingTheValueAgain_data() {
        QTest::addColumn<int>("pausesBeforeChange");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("pauses");
        QTest::newRow("after 60 ms") << 3 << true << 3;
        // Pasting here as well would insert the text twice.
        QTest::newRow("after 150 ms") << 8 << true << 8;
        QTest::newRow("after 480 ms") << 24 << true << 24;
        QTest::newRow("after 500 ms") << 25 << false << 25;
        QTest::newRow("never") << 1000 << false << 25;
    }
    void confirmsByReadingTheValueAgain() {
        QFETCH(int, pausesBeforeChange);
        QFETCH(bool, confirmed);
        QFETCH(int, pauses);
        Fixture f;
        auto field = f.focus(u"before"_s);
        // Taking the text changes nothing by itself here; the change is timed by the pauses.
        f.duringPause = [&] {
            if (f.pauses.size() == pausesBeforeChange)
                field->setAttribute(u"AXValue"_s, u"before Hi"_s);
        };
        testing::LogCapture logs;
        QCOMPARE(f.insertion.insertTextViaAccessibility(u"Hi"_s), confirmed);
        QCOMPARE(f.pauses, QList<std::chrono::microseconds>(pauses, confirmationPause));
        QCOMPARE(
            logs.contains(u"AXSelectedText accepted but value unchanged, falling back to paste"_s),
            !confirmed);
    }

    void anUnreadableValueAfterTheWriteCounts() {
        Fixture f;
        auto field = f.focus(u"before"_s);
        f.duringPause = [&] { field->failReads(u"AXValue"_s); };
        QVERIFY(f.insertion.insertTextViaAccessibility(u"Hi"_s));
        QCOMPARE(f.pauses.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTextInsertion)
#include "tst_text_insertion.moc"
