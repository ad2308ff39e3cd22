#include "core/notification_hub.h"
#include "core/settings_store.h"
#include "settings/general/shortcut_capture_count.h"
#include "settings/general/shortcut_editor_selection.h"
#include "settings/general/shortcut_input.h"
#include "settings/general/shortcut_recorder.h"
#include "shortcuts/shortcut_capture.h"
#include "shortcuts/shortcut_registration_state.h"
#include "shortcuts/shortcut_store.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTest>
#include <memory>

using namespace tavrel;

namespace {

// X11 key codes (evdev + 8) and the state bit each key holds.
struct X11Key {
    quint8 keycode;
    quint32 stateBit;
};

const QHash<QString, X11Key>& x11Keys() {
    static const QHash<QString, X11Key> keys{
        {"Ctrl", {37, 0x04}},  {"Alt", {64, 0x08}},  {"Super", {133, 0x40}},
        {"Shift", {50, 0x01}}, {"Caps", {66, 0x02}}, {"NumLock", {77, 0x10}},
        {"Space", {65, 0}},    {"A", {38, 0}},       {"Esc", {9, 0}},
    };
    return keys;
}

// Sends "+Key" (press) and "-Key" (release) as the X server reports them: the state of each
// event holds the modifiers down before it.
void typeKeys(QWidget& target, const QString& keys) {
    quint32 state = 0;
    for (const QString& step : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool press = step.startsWith(QLatin1Char('+'));
        const X11Key key = x11Keys().value(step.mid(1));
        QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_unknown,
                        Qt::NoModifier, key.keycode, 0, state);
        QCoreApplication::sendEvent(&target, &event);
        state = press ? (state | key.stateBit) : (state & ~key.stateBit);
    }
}

QString text(const std::optional<Shortcut>& shortcut) {
    return shortcut
               ? QStringLiteral("%1/%2").arg(shortcut->keyCode).arg(shortcut->modifiers.rawValue())
               : QStringLiteral("none");
}

// A private hub that remembers every capture flag posted on it.
struct PostedFlags {
    explicit PostedFlags(NotificationHub& hub)
        : token(hub.observe(shortcutCaptureStateDidChange(), [this](const Notification& note) {
              flags << note.userInfo.value(shortcutCaptureIsCapturingKey()).toBool();
          })) {}

    // What the runtime does with them: the global shortcuts pause while the last flag is true.
    bool shortcutsPaused() const { return !flags.isEmpty() && flags.last(); }

    QList<bool> flags;
    ObserverToken token;
};

// Three rows of one screen, sharing the editor selection and the capture count.
struct ShortcutScreen {
    ShortcutScreen() {
        for (const QString& key :
             {QStringLiteral("shortcut.toggleRecording"), QStringLiteral("shortcut.holdToSpeak"),
              QStringLiteral("shortcut.retryLastRecording")}) {
            stores.push_back(std::make_unique<ShortcutStore>(key, *defaults));
            stores.back()->save(initial);
            rows.push_back(std::make_unique<ShortcutInput>(key, *stores.back(), selection, captures,
                                                           registration));
        }
    }

    ShortcutInput& row(int index) { return *rows[index]; }

    const Shortcut initial{0, ShortcutModifiers::control | ShortcutModifiers::shift};
    std::unique_ptr<SettingsStore> defaults = SettingsStore::inMemory();
    NotificationHub hub;
    PostedFlags posted{hub};
    std::shared_ptr<ShortcutCaptureCount> captures = std::make_shared<ShortcutCaptureCount>(hub);
    ShortcutEditorSelection selection{captures};
    ShortcutRegistrationState registration{{}};
    std::vector<std::unique_ptr<ShortcutStore>> stores;
    std::vector<std::unique_ptr<ShortcutInput>> rows;
};

} // namespace

class TestShortcutRecorder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordsFromKeyEvents_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("stillCapturing");
        QTest::addColumn<QStringList>("caps");

        const QStringList initialCaps{"Ctrl", "Shift", "A"};
        QTest::newRow("Alt+Space") << "+Alt +Space"
                                   << "49/2" << false << QStringList{"Alt", "Space"};
        QTest::newRow("bare letter") << "+A"
                                     << "0/0" << false << QStringList{"A"};
        QTest::newRow("Escape alone cancels") << "+Esc"
                                              << "0/12" << false << initialCaps;
        QTest::newRow("Escape with modifiers cancels") << "+Ctrl +Alt +Esc"
                                                       << "0/12" << false << initialCaps;
        QTest::newRow("single modifier ignored") << "+Shift -Shift"
                                                 << "0/12" << true << initialCaps;
        QTest::newRow("Ctrl+Alt, Ctrl released first")
            << "+Ctrl +Alt -Ctrl -Alt"
            << "65535/6" << false << QStringList{"Ctrl", "Alt"};
        QTest::newRow("Ctrl+Alt, Alt released first")
            << "+Ctrl +Alt -Alt -Ctrl"
            << "65535/6" << false << QStringList{"Ctrl", "Alt"};
        QTest::newRow("Ctrl+Alt held shows a preview")
            << "+Ctrl +Alt"
            << "0/12" << true << QStringList{"Ctrl", "Alt"};
        QTest::newRow("Ctrl+Alt+Super, Super released first")
            << "+Ctrl +Alt +Super -Super -Alt -Ctrl"
            << "65535/6" << false << QStringList{"Ctrl", "Alt"};
        QTest::newRow("Ctrl+Alt then Space")
            << "+Ctrl +Alt +Space"
            << "49/6" << false << QStringList{"Ctrl", "Alt", "Space"};
        QTest::newRow("lock keys ignored") << "+Caps -Caps +NumLock -NumLock"
                                           << "0/12" << true << initialCaps;
        QTest::newRow("lock held does not join the modifiers")
            << "+Caps +Ctrl +A"
            << "0/4" << false << QStringList{"Ctrl", "A"};
    }

    void recordsFromKeyEvents() {
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(bool, stillCapturing);
        QFETCH(QStringList, caps);

        ShortcutScreen screen;
        QWidget window;
        screen.row(0).keyCapArea()->click();
        QVERIFY(screen.row(0).recorder().isCapturing());

        typeKeys(window, keys);

        QCOMPARE(text(screen.stores[0]->shortcut()), stored);
        QCOMPARE(screen.row(0).recorder().isCapturing(), stillCapturing);
        QCOMPARE(screen.row(0).keyCapTexts(), caps);
        QCOMPARE(screen.posted.shortcutsPaused(), stillCapturing);
        QCOMPARE(screen.selection.activeEditorID().has_value(), stillCapturing);
    }

    void keysPassOnWhenNotCapturing() {
        ShortcutScreen screen;
        QWidget window;
        typeKeys(window, "+Alt +Space");
        QCOMPARE(text(screen.stores[0]->shortcut()), QStringLiteral("0/12"));
        QVERIFY(screen.posted.flags.isEmpty());
    }

    // Moving between rows in either order keeps the global shortcuts paused throughout.
    void switchingRowsKeepsShortcutsPaused_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("to a later row") << 0 << 2;
        QTest::newRow("to an earlier row") << 2 << 0;
    }

    void switchingRowsKeepsShortcutsPaused() {
        QFETCH(int, from);
        QFETCH(int, to);
        ShortcutScreen screen;
        QWidget window;
        screen.row(from).keyCapArea()->click();
        typeKeys(window, "+Ctrl +Alt");
        screen.row(to).keyCapArea()->click();

        QVERIFY(!screen.row(from).recorder().isCapturing());
        QCOMPARE(screen.row(from).keyCapTexts(), (QStringList{"Ctrl", "Shift", "A"}));
        QVERIFY(screen.row(to).recorder().isCapturing());
        QCOMPARE(screen.posted.flags, QList<bool>{true});
        QVERIFY(screen.posted.shortcutsPaused());

        typeKeys(window, "+Esc");
        QCOMPARE(screen.posted.flags, (QList<bool>{true, false}));
        QVERIFY(!screen.posted.shortcutsPaused());
    }

    void clearingAnotherRowCancelsTheCapture() {
        ShortcutScreen screen;
        screen.row(0).keyCapArea()->click();
        screen.row(1).clearButton()->click();

        QVERIFY(!screen.row(0).recorder().isCapturing());
        QCOMPARE(text(screen.stores[0]->shortcut()), QStringLiteral("0/12"));
        QCOMPARE(screen.row(1).keyCapTexts(), QStringList{"Not set"});
        QCOMPARE(text(screen.stores[1]->shortcut()), QStringLiteral("none"));
        QCOMPARE(screen.defaults->boolValue("shortcut.holdToSpeak.disabled", false), true);
        QCOMPARE(screen.posted.flags, (QList<bool>{true, false}));
    }

    void clearingAnUnsetRowStillDisablesIt() {
        ShortcutScreen screen;
        screen.row(2).clearButton()->click();
        screen.defaults->setValue("shortcut.retryLastRecording.disabled", false);
        screen.row(2).clearButton()->click();
        QCOMPARE(screen.defaults->boolValue("shortcut.retryLastRecording.disabled", false), true);
        QVERIFY(screen.posted.flags.isEmpty());
    }

    void destroyingACapturingRowResumesShortcuts() {
        ShortcutScreen screen;
        screen.row(1).keyCapArea()->click();
        screen.rows[1].reset();
        QCOMPARE(screen.posted.flags, (QList<bool>{true, false}));

        QWidget window;
        typeKeys(window, "+Alt +Space");
        QCOMPARE(text(screen.stores[1]->shortcut()), QStringLiteral("0/12"));
    }

    void hidingACapturingRowCancels() {
        ShortcutScreen screen;
        QWidget window;
        screen.row(0).setParent(&window);
        window.show();
        screen.row(0).keyCapArea()->click();
        window.hide();
        QVERIFY(!screen.row(0).recorder().isCapturing());
        QCOMPARE(screen.posted.flags, (QList<bool>{true, false}));
        screen.rows[0].release();
    }
};

QTEST_MAIN(TestShortcutRecorder)
#include "tst_shortcut_recorder.moc"
