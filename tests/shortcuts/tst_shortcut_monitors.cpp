#include "shortcuts/carbon_hot_key_monitor.h"
#include "shortcuts/modifier_flags_monitor.h"
#include "shortcuts/shortcuts.h"
#include "shortcuts/unified_shortcut_monitor.h"
#include "support/log_capture.h"
#include "support/platform/in_memory_global_keyboard.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

using namespace tavrel;

namespace {

constexpr quint16 space = 49;
constexpr quint16 escape = 53;
constexpr quint32 optionMask = 0x0800;

const Shortcut optionSpace{space, ShortcutModifiers::option};
const Shortcut commandShiftD{2, ShortcutModifiers::command | ShortcutModifiers::shift};

// Runs what the monitors queued for later loop turns (actions, re-arming).
void runPendingTasks() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

struct Counts {
    int down = 0;
    int up = 0;
    std::function<void()> onDown() {
        return [this] { ++down; };
    }
    std::function<void()> onUp() {
        return [this] { ++up; };
    }
};

quint64 flags(std::initializer_list<quint64> held) {
    quint64 value = 0;
    for (const quint64 flag : held)
        value |= flag;
    return value;
}

} // namespace

class TestShortcutMonitors : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Ids are process-wide: this must be the first test to create a hot-key monitor.
    void hotKeyIdsStartAtOneAndReArmingTakesTheNext() {
        InMemoryGlobalKeyboard keyboard;
        CarbonHotKeyMonitor first([] { return std::nullopt; }, [] {}, {}, keyboard);
        CarbonHotKeyMonitor second([] { return std::nullopt; }, [] {}, {}, keyboard);
        QCOMPARE(first.hotKeyID().id, 1u);
        QCOMPARE(second.hotKeyID().id, 2u);
        QCOMPARE(first.hotKeyID().signature, 0x44494354u);

        auto defaults = SettingsStore::inMemory();
        ShortcutStore store(QStringLiteral("shortcut.toggleRecording"), *defaults);
        store.save(optionSpace);
        UnifiedShortcutMonitor monitor(
            store, [] {}, {}, keyboard);
        monitor.start();
        QCOMPARE(monitor.carbonMonitor()->hotKeyID().id, 3u);
        store.save(commandShiftD);
        QCOMPARE(monitor.carbonMonitor()->hotKeyID().id, 3u); // re-armed in a later turn
        runPendingTasks();
        QCOMPARE(monitor.carbonMonitor()->hotKeyID().id, 4u);
        QCOMPARE(keyboard.grabs(), (QSet<InMemoryGlobalKeyboard::Grab>{{2, 0x0300}}));
    }

    void registerTakesTheProvidersShortcutOnce() {
        InMemoryGlobalKeyboard keyboard;
        int asked = 0;
        CarbonHotKeyMonitor monitor(
            [&] {
                ++asked;
                return std::optional<Shortcut>(optionSpace);
            },
            [] {}, {}, keyboard);
        QVERIFY(keyboard.grabs().isEmpty());
        monitor.registerHotKey();
        monitor.registerHotKey();
        QCOMPARE(asked, 1);
        QVERIFY(monitor.isRegistered());
        QCOMPARE(keyboard.grabs(), (QSet<InMemoryGlobalKeyboard::Grab>{{space, optionMask}}));
        monitor.unregisterHotKey();
        QVERIFY(!monitor.isRegistered());
        QVERIFY(keyboard.grabs().isEmpty());
        monitor.registerHotKey();
        QCOMPARE(asked, 2);
    }

    void eventsOfOtherHotKeysArePassedOn() {
        InMemoryGlobalKeyboard keyboard;
        Counts a, b;
        CarbonHotKeyMonitor first([] { return std::nullopt; }, a.onDown(), {}, keyboard);
        CarbonHotKeyMonitor second([] { return std::nullopt; }, b.onDown(), {}, keyboard);
        QCOMPARE(keyboard.sendHotKeyEvent({first.hotKeyID(), HotKeyEventKind::pressed}),
                 HotKeyStatus::noError);
        const HotKeyID foreignSignature{0x41424344, first.hotKeyID().id};
        QCOMPARE(keyboard.sendHotKeyEvent({foreignSignature, HotKeyEventKind::pressed}),
                 HotKeyStatus::eventNotHandled);
        QCOMPARE(keyboard.sendHotKeyEvent(
                     {{CarbonHotKeyMonitor::signature, 999999}, HotKeyEventKind::pressed}),
                 HotKeyStatus::eventNotHandled);
        QCOMPARE(a.down, 0); // actions never run inside the handler
        runPendingTasks();
        QCOMPARE(a.down, 1);
        QCOMPARE(b.down, 0);
    }

    void destroyedMonitorReleasesItsKeyAndHandler() {
        InMemoryGlobalKeyboard keyboard;
        Counts counts;
        HotKeyID id;
        {
            CarbonHotKeyMonitor monitor([] { return std::optional<Shortcut>(optionSpace); },
                                        counts.onDown(), {}, keyboard);
            monitor.registerHotKey();
            id = monitor.hotKeyID();
        }
        QVERIFY(keyboard.grabs().isEmpty());
        QCOMPARE(keyboard.sendHotKeyEvent({id, HotKeyEventKind::pressed}),
                 HotKeyStatus::eventNotHandled);
    }

    void actionQueuedBeforeDestructionStillRuns() {
        InMemoryGlobalKeyboard keyboard;
        Counts counts;
        auto monitor = std::make_unique<CarbonHotKeyMonitor>(
            [] { return std::optional<Shortcut>(optionSpace); }, counts.onDown(),
            std::function<void()>{}, keyboard);
        monitor->registerHotKey();
        keyboard.pressKey(space, optionMask);
        monitor.reset();
        runPendingTasks();
        QCOMPARE(counts.down, 1);
    }

    void refusedGrabIsLoggedAndOtherShortcutsWork() {
        InMemoryGlobalKeyboard keyboard;
        keyboard.holdElsewhere(space, optionMask);
        testing::LogCapture log;
        auto defaults = SettingsStore::inMemory();
        Shortcuts shortcuts(*defaults);
        shortcuts.retryLastRecording().save(commandShiftD);
        Counts toggle, retry;
        UnifiedShortcutMonitor toggleMonitor(shortcuts.toggleRecording(), toggle.onDown(), {},
                                             keyboard);
        UnifiedShortcutMonitor retryMonitor(shortcuts.retryLastRecording(), retry.onDown(), {},
                                            keyboard);
        toggleMonitor.start();
        retryMonitor.start();
        const QString expected = QStringLiteral("Failed to register hot key (%1): -9878")
                                     .arg(toggleMonitor.carbonMonitor()->hotKeyID().id);
        QVERIFY(!toggleMonitor.carbonMonitor()->isRegistered());
        const auto lines = log.entries(QStringLiteral("CarbonHotKeyMonitor"));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().message, expected);
        QCOMPARE(lines.first().type, QtWarningMsg);

        keyboard.pressKey(2, 0x0300);
        keyboard.releaseKey(2);
        runPendingTasks();
        QCOMPARE(retry.down, 1);
        QCOMPARE(toggle.down, 0);
    }

    void refusedShortcutsArePublishedUntilReArmedElsewhere() {
        InMemoryGlobalKeyboard keyboard;
        keyboard.holdElsewhere(space, optionMask);
        keyboard.setCanWatchModifiers(false);
        auto defaults = SettingsStore::inMemory();
        Shortcuts shortcuts(*defaults);
        ShortcutRegistrationState& state = shortcuts.registrationState();
        QSignalSpy changes(&state, &ShortcutRegistrationState::changed);
        std::vector<std::unique_ptr<UnifiedShortcutMonitor>> monitors;
        for (ShortcutStore* store : {&shortcuts.toggleRecording(), &shortcuts.holdToSpeak(),
                                     &shortcuts.retryLastRecording()}) {
            monitors.push_back(std::make_unique<UnifiedShortcutMonitor>(
                *store, [] {}, [] {}, keyboard));
            monitors.back()->publishRegistrationTo(state);
            monitors.back()->start();
        }
        QCOMPARE(state.refusedShortcut(shortcuts.toggleRecording()), optionSpace);
        QCOMPARE(state.refusedShortcut(shortcuts.holdToSpeak()), Shortcuts::defaultHoldToSpeak());
        QCOMPARE(state.refusedShortcut(shortcuts.retryLastRecording()), std::nullopt);
        QCOMPARE(state.problemText(),
                 QStringLiteral("The Toggle Recording shortcut Alt+Space and the Hold to Speak "
                                "shortcut Ctrl+Alt could not be registered. Choose other "
                                "shortcuts."));
        QCOMPARE(changes.size(), 2);

        // Paused monitors keep the refusal known; the same result again notifies nobody.
        monitors[0]->stop();
        monitors[0]->start();
        QCOMPARE(changes.size(), 2);

        shortcuts.holdToSpeak().save(commandShiftD);
        runPendingTasks();
        QCOMPARE(state.refusedShortcut(shortcuts.holdToSpeak()), std::nullopt);
        QCOMPARE(state.problemText(), QStringLiteral("The Toggle Recording shortcut Alt+Space "
                                                     "could not be registered. Choose another "
                                                     "shortcut."));
        shortcuts.toggleRecording().disable();
        runPendingTasks();
        QVERIFY(!state.hasRefusals());
        QCOMPARE(state.problemText(), QString());
        QCOMPARE(changes.size(), 4);
    }

    void sameShortcutTwiceInOneProcessFailsTheSecond() {
        InMemoryGlobalKeyboard keyboard;
        CarbonHotKeyMonitor first([] { return std::optional<Shortcut>(optionSpace); }, [] {}, {},
                                  keyboard);
        CarbonHotKeyMonitor second([] { return std::optional<Shortcut>(optionSpace); }, [] {}, {},
                                   keyboard);
        first.registerHotKey();
        second.registerHotKey();
        QVERIFY(first.isRegistered());
        QVERIFY(!second.isRegistered());
        second.unregisterHotKey();
        QCOMPARE(keyboard.grabs(), (QSet<InMemoryGlobalKeyboard::Grab>{{space, optionMask}}));
    }

    void keyShortcutFiresOncePerPressAndIgnoresRepeats() {
        InMemoryGlobalKeyboard keyboard;
        auto defaults = SettingsStore::inMemory();
        Shortcuts shortcuts(*defaults);
        Counts counts;
        UnifiedShortcutMonitor monitor(shortcuts.toggleRecording(), counts.onDown(), {}, keyboard);
        monitor.start();
        keyboard.pressKey(space, optionMask);
        keyboard.pressKey(space, optionMask); // auto-repeat while held
        keyboard.pressKey(space, optionMask);
        keyboard.releaseKey(space);
        runPendingTasks();
        QCOMPARE(counts.down, 1);
        keyboard.pressKey(space, optionMask);
        keyboard.releaseKey(space);
        keyboard.pressKey(space, 0); // Space alone is not the shortcut
        runPendingTasks();
        QCOMPARE(counts.down, 2);
        QCOMPARE(counts.up, 0);
    }

    // What typing and pasting wait for: a grab takes every key while its key is down, also
    // before Tavrel has seen the press, so every registered key counts, pressed or not.
    void registeredHotKeyCodesNameEachRegisteredKeyOnce() {
        InMemoryGlobalKeyboard keyboard;
        const Shortcut commandSpace{space, ShortcutModifiers::command};
        CarbonHotKeyMonitor toggle([] { return std::optional<Shortcut>(optionSpace); }, [] {}, {},
                                   keyboard);
        CarbonHotKeyMonitor other([&] { return std::optional<Shortcut>(commandSpace); }, [] {}, {},
                                  keyboard);
        CarbonHotKeyMonitor retry([] { return std::optional<Shortcut>(commandShiftD); }, [] {}, {},
                                  keyboard);
        QVERIFY(keyboard.registeredHotKeyCodes().isEmpty());
        toggle.registerHotKey();
        other.registerHotKey();
        retry.registerHotKey();
        QCOMPARE(keyboard.registeredHotKeyCodes(), (QList<quint16>{space, 2}));
        keyboard.pressKey(space, optionMask);
        QCOMPARE(keyboard.registeredHotKeyCodes(), (QList<quint16>{space, 2}));
        toggle.unregisterHotKey();
        retry.unregisterHotKey();
        QCOMPARE(keyboard.registeredHotKeyCodes(), QList<quint16>{space});
        other.unregisterHotKey();
        QVERIFY(keyboard.registeredHotKeyCodes().isEmpty());
    }

    void releaseIsReportedWhenAsked() {
        InMemoryGlobalKeyboard keyboard;
        Counts counts;
        CarbonHotKeyMonitor monitor([] { return std::optional<Shortcut>(optionSpace); },
                                    counts.onDown(), counts.onUp(), keyboard);
        monitor.registerHotKey();
        keyboard.pressKey(space, optionMask);
        keyboard.pressKey(space, optionMask);
        runPendingTasks();
        QCOMPARE(counts.down, 1);
        QCOMPARE(counts.up, 0);
        keyboard.releaseKey(space); // Option may already be up: the key's release counts
        runPendingTasks();
        QCOMPARE(counts.up, 1);
        keyboard.releaseKey(space);
        runPendingTasks();
        QCOMPARE(counts.up, 1);
    }

    void chordScript_data() {
        QTest::addColumn<quint64>("lockFlags");
        QTest::newRow("no lock") << quint64(0);
        QTest::newRow("caps lock on") << ModifierFlag::capsLock;
    }
    void chordScript() {
        QFETCH(quint64, lockFlags);
        InMemoryGlobalKeyboard keyboard;
        auto defaults = SettingsStore::inMemory();
        Shortcuts shortcuts(*defaults);
        Counts counts;
        UnifiedShortcutMonitor monitor(shortcuts.holdToSpeak(), counts.onDown(), counts.onUp(),
                                       keyboard);
        monitor.start();
        QVERIFY(monitor.modifierMonitor());
        QVERIFY(keyboard.grabs().isEmpty());

        const auto step = [&](std::initializer_list<quint64> held, int down, int up) {
            keyboard.setModifierFlags(flags(held) | lockFlags);
            runPendingTasks();
            QCOMPARE(counts.down, down);
            QCOMPARE(counts.up, up);
        };
        step({ModifierFlag::control}, 0, 0);
        step({ModifierFlag::control, ModifierFlag::option}, 1, 0);
        step({ModifierFlag::control, ModifierFlag::option}, 1, 0); // same state again
        step({ModifierFlag::control, ModifierFlag::option, ModifierFlag::shift}, 1, 1);
        step({ModifierFlag::control, ModifierFlag::option}, 2, 1);
        step({ModifierFlag::control}, 2, 2);
        step({}, 2, 2);
    }

    void chordWithUnnamedBitNeverMatches() {
        InMemoryGlobalKeyboard keyboard;
        Counts counts;
        ModifierFlagsMonitor monitor(ShortcutModifiers(6 | 16), counts.onDown(), counts.onUp(), {},
                                     keyboard);
        monitor.start();
        keyboard.setModifierFlags(ModifierFlag::control | ModifierFlag::option);
        runPendingTasks();
        QCOMPARE(counts.down, 0);
    }

    void stopWhileHeldReportsRelease() {
        InMemoryGlobalKeyboard keyboard;
        Counts counts;
        ModifierFlagsMonitor monitor(ShortcutModifiers::control | ShortcutModifiers::option,
                                     counts.onDown(), counts.onUp(), {}, keyboard);
        monitor.start();
        keyboard.setModifierFlags(ModifierFlag::control | ModifierFlag::option);
        monitor.stop();
        QVERIFY(!keyboard.isWatchingModifiers());
        runPendingTasks();
        QCOMPARE(counts.down, 1);
        QCOMPARE(counts.up, 1);
        monitor.stop();
        keyboard.setModifierFlags(0);
        runPendingTasks();
        QCOMPARE(counts.up, 1);
    }

    void chordIsNotObservedWhereModifiersCannotBeWatched() {
        InMemoryGlobalKeyboard keyboard;
        keyboard.setCanWatchModifiers(false);
        Counts counts;
        ModifierFlagsMonitor monitor(ShortcutModifiers::control | ShortcutModifiers::option,
                                     counts.onDown(), counts.onUp(), {}, keyboard);
        monitor.start();
        QVERIFY(!monitor.isWatching());
        keyboard.setModifierFlags(ModifierFlag::control | ModifierFlag::option);
        runPendingTasks();
        QCOMPARE(counts.down, 0);
    }

    void changingTheHeldChordReleasesItAndArmsTheNewShortcut() {
        InMemoryGlobalKeyboard keyboard;
        auto defaults = SettingsStore::inMemory();
        Shortcuts shortcuts(*defaults);
        Counts counts;
        UnifiedShortcutMonitor monitor(shortcuts.holdToSpeak(), counts.onDown(), counts.onUp(),
                                       keyboard);
        monitor.start();
        keyboard.setModifierFlags(ModifierFlag::control | ModifierFlag::option);
        shortcuts.holdToSpeak().save(optionSpace);
        QVERIFY(monitor.modifierMonitor()); // re-arming waits for a later loop turn
        runPendingTasks();
        QCOMPARE(counts.down, 1);
        QCOMPARE(counts.up, 1);
        QVERIFY(!monitor.modifierMonitor());
        QVERIFY(!keyboard.isWatchingModifiers());
        keyboard.pressKey(space, optionMask);
        keyboard.releaseKey(space);
        runPendingTasks();
        QCOMPARE(counts.down, 2);
        QCOMPARE(counts.up, 2);
    }

    void clearedShortcutArmsNothingUntilSavedAgain() {
        InMemoryGlobalKeyboard keyboard;
        auto defaults = SettingsStore::inMemory();
        Shortcuts shortcuts(*defaults);
        Counts counts;
        UnifiedShortcutMonitor monitor(shortcuts.toggleRecording(), counts.onDown(), {}, keyboard);
        monitor.start();
        shortcuts.toggleRecording().disable();
        runPendingTasks();
        QVERIFY(monitor.isActive());
        QVERIFY(!monitor.carbonMonitor());
        QVERIFY(keyboard.grabs().isEmpty());
        shortcuts.toggleRecording().save(commandShiftD);
        runPendingTasks();
        QCOMPARE(keyboard.grabs(), (QSet<InMemoryGlobalKeyboard::Grab>{{2, 0x0300}}));
        shortcuts.toggleRecording().save(optionSpace); // tracking goes on after each change
        runPendingTasks();
        QCOMPARE(keyboard.grabs(), (QSet<InMemoryGlobalKeyboard::Grab>{{space, optionMask}}));
    }

    void staleChangeAfterStopAndStartIsIgnored() {
        InMemoryGlobalKeyboard keyboard;
        auto defaults = SettingsStore::inMemory();
        Shortcuts shortcuts(*defaults);
        UnifiedShortcutMonitor monitor(
            shortcuts.toggleRecording(), [] {}, {}, keyboard);
        monitor.start();
        shortcuts.toggleRecording().save(commandShiftD);
        monitor.stop();
        QVERIFY(keyboard.grabs().isEmpty());
        monitor.start();
        const quint32 armedID = monitor.carbonMonitor()->hotKeyID().id;
        runPendingTasks();
        QCOMPARE(monitor.carbonMonitor()->hotKeyID().id, armedID);
        QCOMPARE(keyboard.grabs(), (QSet<InMemoryGlobalKeyboard::Grab>{{2, 0x0300}}));
    }

    void changeWhileStoppedIsReadAtTheNextStart() {
        InMemoryGlobalKeyboard keyboard;
        auto defaults = SettingsStore::inMemory();
        Shortcuts shortcuts(*defaults);
        UnifiedShortcutMonitor monitor(
            shortcuts.toggleRecording(), [] {}, {}, keyboard);
        monitor.start();
        monitor.start(); // already active: nothing more is armed
        monitor.stop();
        shortcuts.toggleRecording().save(commandShiftD);
        runPendingTasks();
        QVERIFY(keyboard.grabs().isEmpty());
        monitor.start();
        QCOMPARE(keyboard.grabs(), (QSet<InMemoryGlobalKeyboard::Grab>{{2, 0x0300}}));
    }

    void noKeyWithoutModifiersGoesTheHotKeyWay() {
        InMemoryGlobalKeyboard keyboard;
        auto defaults = SettingsStore::inMemory();
        ShortcutStore store(QStringLiteral("shortcut.retryLastRecording"), *defaults);
        store.save({Shortcut::noKeyCode, {}});
        UnifiedShortcutMonitor monitor(
            store, [] {}, {}, keyboard);
        monitor.start();
        QVERIFY(monitor.carbonMonitor());
        QVERIFY(!monitor.modifierMonitor());
        QVERIFY(!keyboard.isWatchingModifiers());
    }

    void escapeHotKeyRegistersWithoutModifiers() {
        InMemoryGlobalKeyboard keyboard;
        Counts counts;
        CarbonHotKeyMonitor monitor(
            [] {
                return std::optional<Shortcut>({escape, {}});
            },
            counts.onDown(), {}, keyboard);
        monitor.registerHotKey();
        QCOMPARE(keyboard.grabs(), (QSet<InMemoryGlobalKeyboard::Grab>{{escape, 0}}));
    }
};

QTEST_GUILESS_MAIN(TestShortcutMonitors)
#include "tst_shortcut_monitors.moc"
