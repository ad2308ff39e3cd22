#include "core/notification_hub.h"
#include "core/settings_store.h"
#include "session/app_runtime_coordinator.h"
#include "session_fakes.h"
#include "shortcuts/shortcuts.h"
#include "support/platform/in_memory_global_keyboard.h"
#include "support/platform/manual_clock.h"

#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;
using State = DictationSessionStateMachine::State;

Q_DECLARE_METATYPE(State)

namespace {

constexpr quint16 spaceKey = 49;
constexpr quint16 escapeKey = 53;
constexpr quint16 rKey = 15;
constexpr quint32 optionMask = 0x0800;
constexpr quint64 holdChord = ModifierFlag::control | ModifierFlag::option;
const InMemoryGlobalKeyboard::Grab toggleGrab{spaceKey, optionMask};
const InMemoryGlobalKeyboard::Grab escapeGrab{escapeKey, 0};

// How a dictation started by the hold chord ends.
enum class Outcome { abandoned, stopped, stillListening };

} // namespace

Q_DECLARE_METATYPE(Outcome)

namespace {

// One keyboard step of the chord-broken table.
void playStep(const QString& step, InMemoryGlobalKeyboard& keyboard) {
    constexpr quint16 tKey = 17, shiftKey = 56, capsLockKey = 57, numLockKey = 71;
    constexpr quint32 chordMask = 0x1800;
    const auto tap = [&](quint16 key, quint32 modifiers) {
        keyboard.pressKey(key, modifiers);
        keyboard.releaseKey(key);
    };
    if (step == u"control") {
        keyboard.setModifierFlags(ModifierFlag::control);
    } else if (step == u"chord") {
        keyboard.setModifierFlags(holdChord);
    } else if (step == u"release") {
        keyboard.setModifierFlags(0);
    } else if (step == u"T") {
        tap(tKey, chordMask);
    } else if (step == u"T already down") {
        keyboard.setNonModifierKeyHeld(true);
    } else if (step == u"caps lock") {
        tap(capsLockKey, chordMask);
        keyboard.setModifierFlags(holdChord | ModifierFlag::capsLock);
    } else if (step == u"num lock") {
        tap(numLockKey, chordMask);
    } else if (step == u"shift") {
        keyboard.pressKey(shiftKey, chordMask);
        keyboard.setModifierFlags(holdChord | ModifierFlag::shift);
    } else if (step == u"toggle") {
        tap(spaceKey, optionMask);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

void postCaptureState(const QVariant& isCapturing) {
    NotificationHub::defaultHub().post(
        QStringLiteral("shortcutCapture.stateDidChange"),
        {{QStringLiteral("shortcutCapture.isCapturing"), isCapturing}});
}

struct Fixture {
    ManualClock clock;
    FakeRecorder recorder;
    FakeIndicator indicator;
    FakePaste paste;
    FakeCues cues;
    FakeTranscriber transcriber;
    std::unique_ptr<SettingsStore> defaults = SettingsStore::inMemory();
    InMemoryGlobalKeyboard keyboard;
    Shortcuts shortcuts{*defaults};
    // Destroyed right after the coordinator: the tasks it cancels end while the fakes exist.
    SettledOnDestruction settledAfterCoordinator;
    AppRuntimeCoordinator coordinator{shortcuts, indicator,   paste, recorder,
                                      cues,      transcriber, clock, keyboard};

    Fixture() {
        coordinator.start();
        settle();
    }
    // Lets queued resumptions run while everything they touch still exists.
    ~Fixture() { settle(); }

    State state() const { return coordinator.sessionState().state; }

    // Presses reach the coordinator as main-thread tasks.
    void toggle() {
        coordinator.handleTogglePressed();
        settle();
    }
    void toggleAt(Clock::Duration at) {
        advanceTo(at);
        toggle();
    }
    void pressToggleKey() {
        keyboard.pressKey(spaceKey, optionMask);
        keyboard.releaseKey(spaceKey);
        settle();
    }
    bool escapeRegistered() const { return keyboard.grabs().contains(escapeGrab); }
    void advanceTo(Clock::Duration at) {
        clock.advance(at - clock.now());
        settle();
    }

    // Starts a session with the toggle and stops it 1 s later, answering with transcript.
    void dictate(const QString& transcript) {
        transcriber.script.push_back(transcript);
        toggleAt(clock.now() + 1s);
        toggleAt(clock.now() + 1s);
    }
};

bool statusIs(const std::optional<IndicatorEvent>& event, const QString& message,
              std::optional<double> delay) {
    return event && event->message == message && event->hideDelay == delay;
}

} // namespace

class TestAppRuntimeCoordinator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startArmsTheShortcutsButNotEscape() {
        Fixture f;
        QCOMPARE(f.keyboard.grabs(), QSet<InMemoryGlobalKeyboard::Grab>{toggleGrab});
        QVERIFY(f.keyboard.isWatchingModifiers());
        f.coordinator.start();
        settle();
        f.pressToggleKey();
        QCOMPARE(f.state(), State::listening);
        QCOMPARE(f.recorder.starts, 1);
    }

    void escapeIsRegisteredOnlyWhileListening() {
        Fixture f;
        f.pressToggleKey();
        QVERIFY(f.escapeRegistered());
        f.keyboard.pressKey(escapeKey, 0);
        settle();
        QCOMPARE(f.state(), State::idle);
        QVERIFY(!f.escapeRegistered());

        f.clock.advance(1s);
        f.pressToggleKey();
        QVERIFY(f.escapeRegistered());
        f.clock.advance(1s);
        f.pressToggleKey();
        QCOMPARE(f.state(), State::processing);
        QVERIFY(!f.escapeRegistered());
    }

    void theHoldChordStartsAndStopsASession() {
        Fixture f;
        f.transcriber.script = {QStringLiteral("held")};
        f.keyboard.setModifierFlags(holdChord);
        settle();
        QCOMPARE(f.state(), State::listening);
        QVERIFY(f.coordinator.isHoldToSpeakActive());
        f.keyboard.setModifierFlags(0);
        settle();
        QCOMPARE(f.state(), State::idle);
        QCOMPARE(f.paste.pasted, QList<QString>{QStringLiteral("held")});
    }

    // A hold chord that turns out to be part of a longer shortcut (Ctrl+Alt+T) ends its session
    // as Escape does; lock keys, extra modifiers and toggle-started sessions are unaffected.
    void aChordBrokenByAnotherKey_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("canWatchKeyDowns");
        QTest::addColumn<Outcome>("outcome");
        const auto row = [](const char* name, QStringList steps, Outcome outcome,
                            bool canWatch = true) {
            QTest::newRow(name) << steps << canWatch << outcome;
        };
        row("a letter while held", {"chord", "T", "release"}, Outcome::abandoned);
        row("a letter already down", {"T already down", "chord", "release"}, Outcome::abandoned);
        row("held and released", {"chord", "release"}, Outcome::stopped);
        row("caps lock while held", {"chord", "caps lock", "release"}, Outcome::stopped);
        row("num lock while held", {"chord", "num lock", "release"}, Outcome::stopped);
        // The extra modifier releases the chord, which stops the session as usual.
        row("an extra modifier", {"chord", "shift", "T", "release"}, Outcome::stopped);
        row("a letter before the chord", {"control", "T", "chord", "release"}, Outcome::stopped);
        row("a letter after the release", {"chord", "release", "T"}, Outcome::stopped);
        row("a toggle-started session", {"toggle", "chord", "T", "release"},
            Outcome::stillListening);
        row("no way to see other keys", {"chord", "T", "release"}, Outcome::stopped, false);
    }

    void aChordBrokenByAnotherKey() {
        QFETCH(QStringList, steps);
        QFETCH(bool, canWatchKeyDowns);
        QFETCH(Outcome, outcome);
        Fixture f;
        f.keyboard.setCanWatchKeyDowns(canWatchKeyDowns);
        f.transcriber.script = {QStringLiteral("held")};
        for (const QString& step : steps) {
            f.clock.advance(1s);
            playStep(step, f.keyboard);
            settle();
        }
        QVERIFY(!f.keyboard.isWatchingKeyDowns()); // only while the chord is held

        QCOMPARE(f.recorder.starts, 1);
        QCOMPARE(f.transcriber.calls.size(), 1);
        switch (outcome) {
        case Outcome::abandoned:
            QCOMPARE(f.state(), State::idle);
            QCOMPARE(f.recorder.cancels, 1);
            QVERIFY(f.transcriber.calls[0]->cancelled);
            QCOMPARE(f.recorder.stops, 0);
            QCOMPARE(f.cues.stopCues, 0);
            QCOMPARE(f.indicator.events.last().kind, IndicatorEvent::Kind::hide);
            QVERIFY(!f.escapeRegistered());
            QVERIFY(!f.coordinator.lastRecording().audio());
            break;
        case Outcome::stopped:
            QCOMPARE(f.state(), State::idle);
            QCOMPARE(f.recorder.stops, 1);
            QCOMPARE(f.cues.stopCues, 1);
            QCOMPARE(f.paste.pasted, QList<QString>{QStringLiteral("held")});
            break;
        case Outcome::stillListening:
            QCOMPARE(f.state(), State::listening);
            QCOMPARE(f.recorder.cancels, 0);
            break;
        }
        if (outcome != Outcome::stopped)
            QVERIFY(f.paste.pasted.isEmpty());
    }

    // The whole gesture reaches Tavrel at once: the start cue's turn comes after the break.
    void aChordBrokenWithinOneTurnPlaysNoCue() {
        Fixture f;
        playStep(QStringLiteral("chord"), f.keyboard);
        playStep(QStringLiteral("T"), f.keyboard);
        playStep(QStringLiteral("release"), f.keyboard);
        settle();
        QCOMPARE(f.state(), State::idle);
        QCOMPARE(f.recorder.cancels, 1);
        QCOMPARE(f.cues.startCues, 0);
        QCOMPARE(f.cues.stopCues, 0);
        QVERIFY(f.paste.pasted.isEmpty());
    }

    void theRetryShortcutArmsWhenSaved() {
        Fixture f;
        f.shortcuts.retryLastRecording().save(Shortcut{rKey, ShortcutModifiers::option});
        settle();
        f.keyboard.pressKey(rKey, optionMask);
        settle();
        QVERIFY(statusIs(f.indicator.lastStatus(), QStringLiteral("No recording to retry"), 1.4));
    }

    void shortcutCapturePausesEveryShortcut() {
        Fixture f;
        f.pressToggleKey();
        QVERIFY(f.escapeRegistered());
        postCaptureState(true);
        postCaptureState(true);
        settle();
        QVERIFY(f.coordinator.isShortcutCaptureActive());
        QCOMPARE(f.keyboard.grabs(), QSet<InMemoryGlobalKeyboard::Grab>{});
        QVERIFY(!f.keyboard.isWatchingModifiers());
        f.clock.advance(1s);
        f.pressToggleKey();
        f.keyboard.pressKey(escapeKey, 0);
        settle();
        QCOMPARE(f.state(), State::listening);

        postCaptureState(false);
        settle();
        QVERIFY(!f.coordinator.isShortcutCaptureActive());
        QCOMPARE(f.keyboard.grabs(), (QSet<InMemoryGlobalKeyboard::Grab>{toggleGrab, escapeGrab}));
        QVERIFY(f.keyboard.isWatchingModifiers());
        f.pressToggleKey();
        QCOMPARE(f.state(), State::processing);
    }

    void captureDuringProcessingLetsTheFlowFinish() {
        Fixture f;
        f.pressToggleKey();
        f.clock.advance(1s);
        f.pressToggleKey();
        QCOMPARE(f.state(), State::processing);
        postCaptureState(true);
        settle();
        QCOMPARE(f.keyboard.grabs(), QSet<InMemoryGlobalKeyboard::Grab>{});
        FakeTranscriber::answer(*f.transcriber.calls[0], QStringLiteral("done"));
        settle();
        QCOMPARE(f.state(), State::idle);
        QCOMPARE(f.paste.pasted, QList<QString>{QStringLiteral("done")});
    }

    void captureEndingOutsideListeningLeavesEscapeUnregistered() {
        Fixture f;
        postCaptureState(true);
        settle();
        postCaptureState(false);
        settle();
        QCOMPARE(f.keyboard.grabs(), QSet<InMemoryGlobalKeyboard::Grab>{toggleGrab});
    }

    void listeningStartedDuringCaptureRegistersNoEscape() {
        Fixture f;
        postCaptureState(true);
        settle();
        f.toggleAt(1s); // the session can still start through its handler
        QCOMPARE(f.state(), State::listening);
        QVERIFY(!f.escapeRegistered());
        postCaptureState(false);
        settle();
        QVERIFY(f.escapeRegistered());
    }

    void captureBeginningWhileTheChordIsHeldStopsItsSession() {
        Fixture f;
        f.keyboard.setModifierFlags(holdChord);
        settle();
        QCOMPARE(f.state(), State::listening);
        postCaptureState(true);
        settle();
        QCOMPARE(f.state(), State::processing);
        QCOMPARE(f.recorder.stops, 1);
    }

    void captureNotificationsWithoutABoolAreIgnored() {
        Fixture f;
        postCaptureState(QStringLiteral("true"));
        postCaptureState(1);
        NotificationHub::defaultHub().post(QStringLiteral("shortcutCapture.stateDidChange"));
        settle();
        QVERIFY(!f.coordinator.isShortcutCaptureActive());
        QCOMPARE(f.keyboard.grabs(), QSet<InMemoryGlobalKeyboard::Grab>{toggleGrab});
    }

    void aDestroyedCoordinatorIgnoresLateEvents() {
        ManualClock clock;
        FakeRecorder recorder;
        FakeIndicator indicator;
        FakePaste paste;
        FakeCues cues;
        FakeTranscriber transcriber;
        auto defaults = SettingsStore::inMemory();
        InMemoryGlobalKeyboard keyboard;
        Shortcuts shortcuts(*defaults);
        auto coordinator = std::make_unique<AppRuntimeCoordinator>(
            shortcuts, indicator, paste, recorder, cues, transcriber, clock, keyboard);
        coordinator->start();
        settle();
        postCaptureState(true);
        coordinator.reset();
        settle();
        recorder.reportLevel(0.5f);
        recorder.reportReadiness(true);
        QCOMPARE(indicator.events.size(), 0);
        QCOMPARE(keyboard.grabs(), QSet<InMemoryGlobalKeyboard::Grab>{});
    }

    void toggleStartsAndStopsADictation() {
        Fixture f;
        f.transcriber.script.push_back(QStringLiteral(" Hello world \n"));
        f.toggleAt(1s);
        QCOMPARE(f.state(), State::listening);
        QCOMPARE(f.recorder.starts, 1);
        QCOMPARE(f.indicator.kinds(), QList{IndicatorEvent::Kind::listening});
        QCOMPARE(f.cues.startCues, 1);
        QCOMPARE(f.transcriber.calls.size(), 1);
        QVERIFY(!f.transcriber.calls[0]->streamEnded); // transcribing while the user speaks

        f.toggleAt(3s);
        QCOMPARE(f.state(), State::idle);
        QCOMPARE(f.cues.stopCues, 1);
        QCOMPARE(f.paste.pasted, QList<QString>{QStringLiteral("Hello world")});
        QCOMPARE(f.indicator.statuses(),
                 (QList<QString>{QStringLiteral("Processing"), QStringLiteral("Pasted")}));
        QVERIFY(statusIs(f.indicator.lastStatus(), QStringLiteral("Pasted"), 1.0));
        QCOMPARE(f.transcriber.calls[0]->audio, f.recorder.spoken);
        QCOMPARE(f.coordinator.lastRecording().audio(), f.recorder.spoken);
    }

    void pressInterval_data() {
        QTest::addColumn<int>("secondPressMs");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0.29 s") << 290 << false;
        QTest::newRow("0.3 s") << 300 << true;
    }

    void pressInterval() {
        QFETCH(int, secondPressMs);
        QFETCH(bool, accepted);
        Fixture f;
        f.toggleAt(10s);
        f.toggleAt(10s + std::chrono::milliseconds(secondPressMs));
        QCOMPARE(f.recorder.stops, accepted ? 1 : 0);
    }

    void aPressWithinTheIntervalIsIgnoredInEveryState_data() {
        QTest::addColumn<QList<int>>("pressesMs"); // negative: a retry press
        QTest::addColumn<State>("state");
        QTest::newRow("idle") << QList<int>{-10000, 10200} << State::idle;
        QTest::newRow("listening") << QList<int>{10000, 10200} << State::listening;
        // The last press comes 0.55 s into processing, late enough to cancel if accepted.
        QTest::newRow("processing") << QList<int>{10000, 10300, 10600, 10850} << State::processing;
    }

    void aPressWithinTheIntervalIsIgnoredInEveryState() {
        QFETCH(QList<int>, pressesMs);
        QFETCH(State, state);
        Fixture f;
        for (int at : pressesMs) {
            f.advanceTo(std::chrono::milliseconds(std::abs(at)));
            if (at < 0)
                f.coordinator.handleRetryPressed();
            else
                f.coordinator.handleTogglePressed();
            settle();
        }
        QCOMPARE(f.state(), state);
        QCOMPARE(f.indicator.statuses().count(QStringLiteral("cancel")), 0);
    }

    void anIgnoredPressDoesNotMoveTheReference() {
        Fixture f;
        f.toggleAt(10s);
        f.toggleAt(10290ms);
        f.toggleAt(10500ms); // 0.5 s after the accepted press, 0.21 s after the ignored one
        QCOMPARE(f.recorder.stops, 1);
    }

    void retryPressesShareTheInterval() {
        Fixture f;
        f.toggleAt(10s);
        f.advanceTo(11s);
        f.coordinator.handleRetryPressed(); // while listening: accepted, nothing else
        settle();
        QCOMPARE(f.indicator.statuses(), QList<QString>{});
        f.toggleAt(11200ms);
        QCOMPARE(f.state(), State::listening);
        f.toggleAt(11300ms);
        QCOMPARE(f.recorder.stops, 1);
    }

    void holdPressesAreNeitherThrottledNorMoveTheReference() {
        Fixture f;
        f.transcriber.script = {QStringLiteral("one"), QStringLiteral("two")};
        f.toggleAt(10s);
        f.toggleAt(10300ms); // stops; the reference is now 10.3 s
        QCOMPARE(f.state(), State::idle);
        f.advanceTo(10350ms);
        f.coordinator.handleHoldToSpeakPressed();
        settle();
        QCOMPARE(f.state(), State::listening);
        f.coordinator.handleHoldToSpeakReleased();
        settle();
        QCOMPARE(f.state(), State::idle);
        QCOMPARE(f.paste.pasted, (QList<QString>{QStringLiteral("one"), QStringLiteral("two")}));
        f.toggleAt(10600ms);
        QCOMPARE(f.state(), State::listening);
    }

    void holdReleaseNeverStopsAToggleStartedSession() {
        Fixture f;
        f.toggleAt(10s);
        f.coordinator.handleHoldToSpeakPressed();
        QVERIFY(!f.coordinator.isHoldToSpeakActive());
        f.coordinator.handleHoldToSpeakReleased();
        settle();
        QCOMPARE(f.state(), State::listening);
        QCOMPARE(f.recorder.stops, 0);
    }

    void toggleStopsAHoldStartedSessionAndTheReleaseDoesNothing() {
        Fixture f;
        f.advanceTo(10s);
        f.coordinator.handleHoldToSpeakPressed();
        QVERIFY(f.coordinator.isHoldToSpeakActive());
        f.toggleAt(11s);
        QCOMPARE(f.state(), State::processing);
        QVERIFY(!f.coordinator.isHoldToSpeakActive());
        f.coordinator.handleHoldToSpeakReleased();
        settle();
        QCOMPARE(f.recorder.stops, 1);
        QCOMPARE(f.state(), State::processing);
    }

    void toggleThenEscapeInOneTurnEndsIdleWithNothingProcessed() {
        Fixture f;
        f.toggleAt(10s);
        f.advanceTo(11s);
        f.coordinator.handleTogglePressed();
        f.coordinator.handleEscapePressed();
        QCOMPARE(f.state(), State::idle);
        settle();
        QCOMPARE(f.state(), State::idle);
        QCOMPARE(f.recorder.stops, 0);
        QCOMPARE(f.recorder.cancels, 1);
        QCOMPARE(f.cues.stopCues, 0);
        QCOMPARE(f.indicator.statuses(), QList<QString>{});
        QCOMPARE(f.indicator.events.last().kind, IndicatorEvent::Kind::hide);
        QVERIFY(f.transcriber.calls[0]->cancelled);
        QCOMPARE(f.coordinator.lastRecording().audio(), std::nullopt);
    }

    void escapeAbandonsTheSessionSilently() {
        Fixture f;
        f.toggleAt(10s);
        f.coordinator.handleEscapePressed();
        settle();
        QCOMPARE(f.state(), State::idle);
        QCOMPARE(f.indicator.kinds(),
                 (QList{IndicatorEvent::Kind::listening, IndicatorEvent::Kind::hide}));
        QCOMPARE(f.cues.startCues, 1);
        QCOMPARE(f.cues.stopCues, 0);
        QVERIFY(f.transcriber.calls[0]->cancelled);
        f.advanceTo(11s);
        f.coordinator.handleRetryPressed();
        settle();
        QVERIFY(statusIs(f.indicator.lastStatus(), QStringLiteral("No recording to retry"), 1.4));
        QCOMPARE(f.transcriber.calls.size(), 1);
    }

    void escapeOutsideListeningOnlyClearsTheHoldMark() {
        Fixture f;
        f.advanceTo(10s);
        f.coordinator.handleHoldToSpeakPressed();
        f.toggleAt(11s); // processing, transcript pending
        QCOMPARE(f.state(), State::processing);
        f.coordinator.handleEscapePressed();
        settle();
        QCOMPARE(f.state(), State::processing);
        QCOMPARE(f.recorder.cancels, 0);
        FakeTranscriber::answer(*f.transcriber.calls[0], QStringLiteral("kept"));
        settle();
        QCOMPARE(f.paste.pasted, QList<QString>{QStringLiteral("kept")});
    }

    void cancelOnlyAfterHalfASecondOfProcessing() {
        Fixture f;
        f.toggleAt(10s);
        f.toggleAt(11s); // stop: processing starts at 11 s
        QCOMPARE(f.state(), State::processing);
        f.toggleAt(11400ms); // accepted press, too early to cancel
        QCOMPARE(f.state(), State::processing);
        QCOMPARE(f.indicator.statuses(), QList<QString>{QStringLiteral("Processing")});
        f.toggleAt(11700ms);
        QVERIFY(statusIs(f.indicator.lastStatus(), QStringLiteral("cancel"), 1.0));
        QCOMPARE(f.state(), State::idle);
        QVERIFY(f.transcriber.calls[0]->cancelled);
        QVERIFY(f.paste.pasted.isEmpty());
        QCOMPARE(f.indicator.statuses().size(), 2);
        QCOMPARE(f.coordinator.lastRecording().audio(), f.recorder.spoken);
    }

    void holdPressCancelsProcessingAfterHalfASecond() {
        Fixture f;
        f.toggleAt(10s);
        f.toggleAt(11s);
        f.advanceTo(11400ms);
        f.coordinator.handleHoldToSpeakPressed();
        settle();
        QCOMPARE(f.indicator.statuses(), QList<QString>{QStringLiteral("Processing")});
        f.advanceTo(11500ms);
        f.coordinator.handleHoldToSpeakPressed();
        settle();
        QVERIFY(statusIs(f.indicator.lastStatus(), QStringLiteral("cancel"), 1.0));
        QCOMPARE(f.state(), State::idle);
        QVERIFY(!f.coordinator.isHoldToSpeakActive());
    }

    void aCancelPressAfterInsertionStartsANewSession() {
        Fixture f;
        f.dictate(QStringLiteral("done"));
        QCOMPARE(f.state(), State::idle);
        f.toggleAt(f.clock.now() + 600ms);
        QCOMPARE(f.state(), State::listening);
        QCOMPARE(f.indicator.statuses().count(QStringLiteral("cancel")), 0);
    }

    // A stop press and a hold release in one turn start two processing tasks; the cancel press
    // must still stop the one that does the work.
    void cancelReachesAReplacedProcessingTask() {
        Fixture f;
        f.advanceTo(10s);
        f.coordinator.handleHoldToSpeakPressed();
        settle();
        f.advanceTo(11s);
        f.coordinator.handleTogglePressed();
        f.coordinator.handleHoldToSpeakReleased();
        settle();
        QCOMPARE(f.state(), State::processing);
        QCOMPARE(f.recorder.stops, 1);
        f.toggleAt(11600ms);
        QVERIFY(statusIs(f.indicator.lastStatus(), QStringLiteral("cancel"), 1.0));
        QVERIFY(f.transcriber.calls[0]->cancelled);
        QCOMPARE(f.state(), State::idle);
        QVERIFY(f.paste.pasted.isEmpty());
    }

    void startFailureShowsItsTextAndStaysIdle() {
        Fixture f;
        f.recorder.startError = failure<Error>(QStringLiteral("Microphone access denied"));
        f.toggleAt(10s);
        QCOMPARE(f.state(), State::idle);
        QVERIFY(
            statusIs(f.indicator.lastStatus(), QStringLiteral("Microphone access denied"), 2.2));
        QCOMPARE(f.transcriber.calls.size(), 0);
        QCOMPARE(f.cues.startCues, 0);

        f.advanceTo(11s);
        f.coordinator.handleHoldToSpeakPressed();
        QVERIFY(!f.coordinator.isHoldToSpeakActive());

        f.recorder.startError = nullptr;
        f.toggleAt(12s);
        QCOMPARE(f.state(), State::listening);
    }

    void readinessChangesFollowTheInput() {
        Fixture f;
        f.recorder.inputReady = false;
        f.toggleAt(10s);
        QCOMPARE(f.cues.startCues, 0);
        f.recorder.reportReadiness(true);
        f.recorder.reportReadiness(false);
        f.recorder.reportReadiness(true);
        settle();
        using K = IndicatorEvent::Kind;
        QCOMPARE(f.indicator.kinds(),
                 (QList{K::preparing, K::listening, K::preparing, K::listening}));
        QCOMPARE(f.cues.startCues, 1);
    }

    void theStartCueIsQueuedBehindWaitingWork() {
        Fixture f;
        f.advanceTo(10s);
        f.coordinator.handleTogglePressed();
        QCOMPARE(f.cues.startCues, 0);
        settle();
        QCOMPARE(f.cues.startCues, 1);
    }

    void levelsReachTheIndicatorOnlyWhileListening() {
        Fixture f;
        f.recorder.reportLevel(0.4f);
        f.recorder.reportReadiness(true);
        f.toggleAt(10s);
        f.recorder.reportLevel(0.5f);
        f.toggleAt(11s);
        QCOMPARE(f.state(), State::processing);
        f.recorder.reportLevel(0.6f);
        f.recorder.reportReadiness(false);
        QList<float> levels;
        for (const auto& e : f.indicator.events)
            if (e.kind == IndicatorEvent::Kind::level)
                levels << e.level;
        QCOMPARE(levels, QList<float>{0.5f});
        f.recorder.reportReadiness(true);
        QCOMPARE(f.indicator.kinds().count(IndicatorEvent::Kind::listening), 1);
        QCOMPARE(f.indicator.kinds().count(IndicatorEvent::Kind::preparing), 0);
    }

    void retryTranscribesTheKeptAudioAgain() {
        Fixture f;
        f.dictate(QStringLiteral("first"));
        const int cuesBefore = f.cues.startCues + f.cues.stopCues;
        f.transcriber.script = {QStringLiteral("second"), QStringLiteral("third"),
                                QStringLiteral("fourth")};
        for (int i = 0; i < 3; ++i) {
            f.advanceTo(f.clock.now() + 1s);
            f.coordinator.handleRetryPressed();
            settle();
            QCOMPARE(f.state(), State::idle);
        }
        QCOMPARE(f.paste.pasted, (QList<QString>{"first", "second", "third", "fourth"}));
        QCOMPARE(f.transcriber.calls.size(), 4);
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(f.transcriber.calls[i]->audio, f.recorder.spoken);
            QCOMPARE(f.transcriber.calls[i]->chunks, 1);
        }
        QCOMPARE(f.cues.startCues + f.cues.stopCues, cuesBefore);
        QCOMPARE(f.recorder.starts, 1);
        QCOMPARE(f.indicator.statuses().count(QStringLiteral("Processing")), 4);
    }

    void aFailedRetryShowsItsTextWithoutRetryingAgain() {
        Fixture f;
        f.dictate(QStringLiteral("first"));
        f.transcriber.script = {providerFailure(500, QStringLiteral("Server error")),
                                QStringLiteral("never asked")};
        f.advanceTo(f.clock.now() + 1s);
        f.coordinator.handleRetryPressed();
        settle();
        f.advanceTo(f.clock.now() + 2s);
        QCOMPARE(f.transcriber.calls.size(), 2);
        QVERIFY(statusIs(f.indicator.lastStatus(),
                         QStringLiteral("ElevenLabs is unavailable (500)"), 1.8));
        QCOMPARE(f.state(), State::idle);
        QCOMPARE(f.coordinator.lastRecording().audio(), f.recorder.spoken);
    }

    void theKeptRecordingExpiresAfter900Seconds() {
        Fixture f;
        f.dictate(QStringLiteral("first"));
        const auto stoppedAt = f.clock.now();
        f.transcriber.script = {QStringLiteral("again")};
        f.advanceTo(stoppedAt + 899s);
        f.coordinator.handleRetryPressed();
        settle();
        QCOMPARE(f.paste.pasted.size(), 2);
        f.advanceTo(stoppedAt + 900s);
        f.coordinator.handleRetryPressed();
        settle();
        QVERIFY(statusIs(f.indicator.lastStatus(), QStringLiteral("No recording to retry"), 1.4));
    }

    void retryPressesWhileBusyDoNothing() {
        Fixture f;
        f.dictate(QStringLiteral("first"));
        f.toggleAt(f.clock.now() + 1s);
        f.advanceTo(f.clock.now() + 1s);
        f.coordinator.handleRetryPressed();
        settle();
        QCOMPARE(f.state(), State::listening);
        f.toggleAt(f.clock.now() + 1s);
        QCOMPARE(f.state(), State::processing);
        f.advanceTo(f.clock.now() + 1s);
        f.coordinator.handleRetryPressed();
        settle();
        QCOMPARE(f.state(), State::processing);
        QCOMPARE(f.transcriber.calls.size(), 2);
        QCOMPARE(f.indicator.statuses().count(QStringLiteral("No recording to retry")), 0);
    }

    void aRetryIsCancelledOnlyAfterHalfASecond() {
        Fixture f;
        f.dictate(QStringLiteral("first"));
        const auto pressedAt = f.clock.now() + 1s;
        f.advanceTo(pressedAt);
        f.coordinator.handleRetryPressed();
        settle();
        QCOMPARE(f.state(), State::processing);
        f.toggleAt(pressedAt + 300ms);
        QCOMPARE(f.state(), State::processing);
        f.toggleAt(pressedAt + 600ms);
        QVERIFY(statusIs(f.indicator.lastStatus(), QStringLiteral("cancel"), 1.0));
        QCOMPARE(f.state(), State::idle);
        QVERIFY(f.transcriber.calls[1]->cancelled);
        QCOMPARE(f.paste.pasted.size(), 1);
    }

    void aSessionStartedBeforeTheRetryRunsWins() {
        Fixture f;
        f.dictate(QStringLiteral("first"));
        f.advanceTo(f.clock.now() + 1s);
        f.coordinator.handleRetryPressed();
        f.coordinator.handleHoldToSpeakPressed();
        settle();
        QCOMPARE(f.state(), State::listening);
        QCOMPARE(f.transcriber.calls.size(), 2); // the first dictation and the live one
        QVERIFY(!f.transcriber.calls[1]->streamEnded);
        QCOMPARE(f.indicator.statuses().count(QStringLiteral("Processing")), 1);
    }
};

QTEST_GUILESS_MAIN(TestAppRuntimeCoordinator)
#include "tst_app_runtime_coordinator.moc"
