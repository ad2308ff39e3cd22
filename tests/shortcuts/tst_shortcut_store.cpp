#include "shortcuts/shortcuts.h"

#include <QSignalSpy>
#include <QTest>

using namespace tavrel;

namespace {

const QString toggleKey = QStringLiteral("shortcut.toggleRecording");
const QString holdKey = QStringLiteral("shortcut.holdToSpeak");
const QString retryKey = QStringLiteral("shortcut.retryLastRecording");

const Shortcut commandShiftD{2, ShortcutModifiers::command | ShortcutModifiers::shift};

} // namespace

class TestShortcutStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstLaunchWritesTheTwoDefaults() {
        auto defaults = SettingsStore::inMemory();
        Shortcuts shortcuts(*defaults);
        QCOMPARE(defaults->data(toggleKey), QByteArray(R"({"keyCode":49,"modifiers":2})"));
        QCOMPARE(defaults->data(holdKey), QByteArray(R"({"keyCode":65535,"modifiers":6})"));
        QCOMPARE(defaults->keys(), (QStringList{holdKey, toggleKey}));
        QCOMPARE(shortcuts.toggleRecording().shortcut(), Shortcut::defaultToggleRecording());
        QCOMPARE(shortcuts.holdToSpeak().shortcut(), Shortcuts::defaultHoldToSpeak());
        QVERIFY(!shortcuts.retryLastRecording().shortcut());
    }

    void storedShortcutWinsOverTheDefault() {
        auto defaults = SettingsStore::inMemory();
        Shortcuts(*defaults).toggleRecording().save(commandShiftD);
        Shortcuts relaunched(*defaults);
        QCOMPARE(relaunched.toggleRecording().shortcut(), commandShiftD);
        QCOMPARE(defaults->data(toggleKey), QByteArray(R"({"keyCode":2,"modifiers":9})"));
    }

    void removedShortcutStaysRemovedAndNothingIsWritten() {
        auto defaults = SettingsStore::inMemory();
        defaults->setValue(holdKey + QStringLiteral(".disabled"), true);
        Shortcuts shortcuts(*defaults);
        QVERIFY(!shortcuts.holdToSpeak().shortcut());
        QVERIFY(!defaults->contains(holdKey));
    }

    void removedShortcutIgnoresStoredData() {
        auto defaults = SettingsStore::inMemory();
        defaults->setData(toggleKey, QByteArray(R"({"keyCode":2,"modifiers":9})"));
        defaults->setValue(toggleKey + QStringLiteral(".disabled"), true);
        ShortcutStore store(toggleKey, *defaults);
        QVERIFY(!store.shortcut());
    }

    void unreadableValueIsReplacedByTheDefault_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text as data") << QVariant(QByteArray("abc"));
        QTest::newRow("JSON as text, not data")
            << QVariant(QStringLiteral(R"({"keyCode":2,"modifiers":9})"));
        QTest::newRow("out of range") << QVariant(QByteArray(R"({"keyCode":70000,"modifiers":2})"));
    }
    void unreadableValueIsReplacedByTheDefault() {
        QFETCH(QVariant, stored);
        auto defaults = SettingsStore::inMemory();
        defaults->setValue(toggleKey, stored);
        defaults->setValue(retryKey, stored);
        ShortcutStore toggle(toggleKey, *defaults);
        QVERIFY(!toggle.shortcut());
        Shortcuts shortcuts(*defaults);
        QCOMPARE(shortcuts.toggleRecording().shortcut(), Shortcut::defaultToggleRecording());
        QCOMPARE(defaults->data(toggleKey), QByteArray(R"({"keyCode":49,"modifiers":2})"));
        QVERIFY(!shortcuts.retryLastRecording().shortcut());
    }

    void saveAfterDisableStoresAndNotifies() {
        auto defaults = SettingsStore::inMemory();
        ShortcutStore store(retryKey, *defaults);
        store.disable();
        QSignalSpy changes(&store, &ShortcutStore::shortcutChanged);
        store.save(commandShiftD);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(store.shortcut(), commandShiftD);
        QCOMPARE(defaults->value(retryKey + QStringLiteral(".disabled")), QVariant(false));
        QCOMPARE(defaults->data(retryKey), QByteArray(R"({"keyCode":2,"modifiers":9})"));
    }

    void disableRemovesTheShortcutAndNotifiesOnlyOnChange() {
        auto defaults = SettingsStore::inMemory();
        Shortcuts shortcuts(*defaults);
        QSignalSpy retryChanges(&shortcuts.retryLastRecording(), &ShortcutStore::shortcutChanged);
        shortcuts.retryLastRecording().disable();
        QCOMPARE(retryChanges.count(), 0);
        QCOMPARE(defaults->value(retryKey + QStringLiteral(".disabled")), QVariant(true));

        QSignalSpy toggleChanges(&shortcuts.toggleRecording(), &ShortcutStore::shortcutChanged);
        shortcuts.toggleRecording().disable();
        QCOMPARE(toggleChanges.count(), 1);
        QVERIFY(!defaults->contains(toggleKey));
        QVERIFY(!Shortcuts(*defaults).toggleRecording().shortcut());
    }

    void savingTheSameShortcutTwiceNotifiesOnce() {
        auto defaults = SettingsStore::inMemory();
        ShortcutStore store(retryKey, *defaults);
        QSignalSpy changes(&store, &ShortcutStore::shortcutChanged);
        store.save(commandShiftD);
        store.save(commandShiftD);
        store.setShortcut(commandShiftD);
        QCOMPARE(changes.count(), 1);
    }

    void directAssignmentIsNotPersisted() {
        auto defaults = SettingsStore::inMemory();
        Shortcuts shortcuts(*defaults);
        QSignalSpy changes(&shortcuts.toggleRecording(), &ShortcutStore::shortcutChanged);
        shortcuts.toggleRecording().setShortcut(commandShiftD);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(Shortcuts(*defaults).toggleRecording().shortcut(),
                 Shortcut::defaultToggleRecording());
    }

    void registerDefaultLeavesSetAndDisabledStoresAlone() {
        auto defaults = SettingsStore::inMemory();
        ShortcutStore store(retryKey, *defaults);
        store.save(commandShiftD);
        store.registerDefault(Shortcut::defaultToggleRecording());
        QCOMPARE(store.shortcut(), commandShiftD);
        store.disable();
        store.registerDefault(Shortcut::defaultToggleRecording());
        QVERIFY(!store.shortcut());
        QVERIFY(!defaults->contains(retryKey));
    }
};

QTEST_GUILESS_MAIN(TestShortcutStore)
#include "tst_shortcut_store.moc"
