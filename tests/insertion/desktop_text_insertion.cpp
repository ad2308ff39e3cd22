// Inserts text with each insertion method into real fields on the harness's X server: GTK 3 and
// GTK 4 fields, Qt 6 widgets, a Chromium textarea, a Firefox ESR textarea and contenteditable
// and two terminal emulators. Where a field cannot take a method, the test checks what happens
// instead (tests/desktop/README.md holds the table). Each field reports its own content, so
// nothing here trusts Tavrel's own reading. The same program, started with --own-clipboard or
// --read-clipboard (and "primary" after it for the primary selection), plays another
// application that owns or reads the clipboard.

#include "core/local_model_store.h"
#include "insertion/context_paste_history.h"
#include "insertion/paste_at_cursor_service.h"
#include "insertion/text_insertion.h"
#include "platform/accessibility_trust.h"
#include "platform/linux/xtest_synthetic_keyboard.h"
#include "platform/pasteboard.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <thread>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

const QString sample = u"Hello, wörld — 😀"_s;
// More characters absent from the keymap than it has spare key codes: they are recycled.
const QString longNonLatinSentence = u"Съешь же ещё этих мягких французских булок, да выпей чаю. "
                                     u"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία — 😀 ÆØÅ ŒŸ"_s;
const QString htmlFormat = u"text/html"_s;
const QString privateFormat = u"application/x-tavrel-test"_s;
const QByteArray privateBytes("\x01\x00\xfe\xff", 4);

QString selfPath;

// What an insertion method does in a field.
enum class Outcome {
    // The method itself puts the text there.
    exact,
    // The field refuses the accessibility insert; the service pastes instead.
    pasted,
};

// A program that shows one focused text field and reports its own content as JSON lines.
struct FieldProgram {
    QString name;
    QString path;
    QStringList arguments;
    // What makes its field take several lines.
    QStringList multiLineArguments;
    Outcome accessibilityInsert = Outcome::exact;
    // Whether the cases beyond the insertion methods run against it too (a slow browser runs
    // only the methods, to keep the run short).
    bool inEveryCase = true;
    // Whether the accessibility layer shows its text (else a paste goes in unadapted).
    bool accessibleText = true;

    Outcome outcome(const QString& method) const {
        return method == u"accessibilityInsert"_s ? accessibilityInsert : Outcome::exact;
    }
};

// The field of the cases that test our own mechanism rather than the target application.
const QString gtk = u"GTK text field"_s;

// Every field the shared cases run against.
QList<FieldProgram> fieldPrograms;

FieldProgram fieldProgram(const QString& name) {
    for (const FieldProgram& program : std::as_const(fieldPrograms)) {
        if (program.name == name)
            return program;
    }
    qFatal("No field program named %s", qPrintable(name));
}

// A "field" column with one row per field the condition holds for.
void addFieldRows(const std::function<bool(const FieldProgram&)>& condition = {}) {
    QTest::addColumn<QString>("field");
    for (const FieldProgram& program : std::as_const(fieldPrograms)) {
        if (program.inEveryCase && (!condition || condition(program)))
            QTest::newRow(qPrintable(program.name)) << program.name;
    }
}

// Locks an XKB group (0 is the first layout); true when the server took it.
bool lockKeyboardGroup(int group) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool locked = XkbLockGroup(display, XkbUseCoreKbd, unsigned(group));
    XSync(display, False);
    XCloseDisplay(display);
    return locked;
}

bool setCapsLock(bool on) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const bool locked = XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(display, False);
    XCloseDisplay(display);
    return locked;
}

bool capsLockOn() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XkbStateRec state{};
    XkbGetState(display, XkbUseCoreKbd, &state);
    XCloseDisplay(display);
    return state.locked_mods & LockMask;
}

QClipboard::Mode clipboardMode(const QString& name) {
    return name == u"primary"_s ? QClipboard::Selection : QClipboard::Clipboard;
}

// Another application's clipboard: owns it with three formats until killed.
int ownClipboard(const QString& text, QClipboard::Mode mode) {
    auto* data = new QMimeData;
    data->setText(text);
    data->setData(htmlFormat, (u"<b>"_s + text + u"</b>"_s).toUtf8());
    data->setData(privateFormat, privateBytes);
    QGuiApplication::clipboard()->setMimeData(data, mode);
    QTextStream(stdout) << "owned" << Qt::endl;
    return QApplication::exec();
}

// Prints every format of the clipboard with its data in hexadecimal, as one JSON object.
int readClipboard(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    QJsonObject formats;
    for (const QString& format : data ? data->formats() : QStringList())
        formats.insert(format, QString::fromLatin1(data->data(format).toHex()));
    QTextStream(stdout) << QJsonDocument(formats).toJson(QJsonDocument::Compact) << Qt::endl;
    return 0;
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds = 15000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
    return true;
}

// Runs the event loop (we may own the clipboard) for a while.
void spin(int milliseconds) {
    waitUntil([] { return false; }, milliseconds);
}

// A field program's window, and the last state it reported.
class TextWindow {
public:
    // A browser may take a while to start on a busy machine.
    static constexpr int readyWaitMs = 45000;

    explicit TextWindow(const QString& field, const QStringList& arguments = {},
                        bool multiLine = false) {
        const FieldProgram program = fieldProgram(field);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program.path, program.arguments +
                                          (multiLine ? program.multiLineArguments : QStringList()) +
                                          arguments);
    }
    ~TextWindow() {
        // A browser's fixture takes a few seconds to end its processes and remove its profile.
        m_process.terminate();
        if (!m_process.waitForFinished(15000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Ready, and taking keys: a browser reports the focus a moment before it stops dropping
    // the keys it gets. A probe letter, typed by another program until it shows and then
    // erased, proves it; the field is left as it was.
    bool waitForReady() {
        if (!waitForFocusedReport())
            return false;
        const QString before = text();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < readyWaitMs) {
            if (!sendKeys({u"x"_s}))
                return false;
            if (waitForChange(before, probeWaitMs)) {
                const qsizetype extra = text().toUcs4().size() - before.toUcs4().size();
                return extra > 0 && sendKeys(QStringList(extra, u"BackSpace"_s)) &&
                       waitForText(before);
            }
        }
        return false;
    }
    bool waitForText(const QString& text) {
        return waitUntil([&] {
            read();
            return this->text() == text;
        });
    }
    QString text() const { return m_last.value(u"text"_s).toString(); }

private:
    static constexpr int probeWaitMs = 1000;

    bool waitForFocusedReport() {
        return waitUntil(
            [this] {
                read();
                return m_ready && m_last.value(u"focused"_s).toBool();
            },
            readyWaitMs);
    }

    bool waitForChange(const QString& from, int milliseconds) {
        return waitUntil(
            [&] {
                read();
                return text() != from;
            },
            milliseconds);
    }
    static bool sendKeys(const QStringList& keys) {
        return QProcess::execute(u"xdotool"_s, QStringList{u"key"_s} + keys) == 0;
    }

    void read() {
        while (m_process.canReadLine()) {
            const QJsonObject report = QJsonDocument::fromJson(m_process.readLine()).object();
            if (report.value(u"event"_s) == u"ready"_s)
                m_ready = true;
            m_last = report;
        }
    }

    QProcess m_process;
    bool m_ready = false;
    QJsonObject m_last;
};

// Another application copying something: it owns the clipboard while it lives.
class ClipboardOwner {
public:
    explicit ClipboardOwner(const QString& text, const QString& mode = u"clipboard"_s) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(selfPath, {u"--own-clipboard"_s, text, mode});
    }
    ~ClipboardOwner() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool waitForOwnership() {
        return waitUntil([this] { return m_process.canReadLine(); });
    }

private:
    QProcess m_process;
};

// What another application reads from the clipboard, format by format.
QJsonObject clipboardSeenFromElsewhere(const QString& mode = u"clipboard"_s) {
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(selfPath, {u"--read-clipboard"_s, mode});
    // The event loop keeps running: we may be the owner that has to answer.
    waitUntil([&] { return reader.state() == QProcess::NotRunning; });
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The core keyboard map as xmodmap prints it.
QByteArray keymapNow() {
    QProcess xmodmap;
    xmodmap.start(u"xmodmap"_s, {u"-pke"_s});
    return xmodmap.waitForFinished() ? xmodmap.readAllStandardOutput() : QByteArray();
}

QString hexOf(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toHex());
}

struct Service {
    std::unique_ptr<SettingsStore> defaults = SettingsStore::inMemory();
    PasteAtCursorService service;

    explicit Service(const QString& method)
        : service(AccessibilityPermissionService(AccessibilityTrust::system()),
                  std::make_unique<NoReader>(), std::make_unique<NoHistory>(), *defaults,
                  TextInsertion::system()) {
        defaults->setValue(u"experimental.smartPasteFormatting"_s, false);
        defaults->setValue(u"advanced.textInsertionMethod"_s, method);
    }

    struct NoReader final : CursorContextReading {
        std::optional<Reading> readNamingPlaceLater() override { return std::nullopt; }
    };
    struct NoHistory final : ContextPasteRecording {
        void recordPaste(const CursorContextReport&) override {}
    };
};

} // namespace

class DesktopTextInsertion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        m_keymapBeforeTyping = keymapNow();
        QVERIFY(!m_keymapBeforeTyping.isEmpty());
    }

    void insertsExactly_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("method");
        for (const FieldProgram& program : std::as_const(fieldPrograms)) {
            for (const QString& method : {u"paste"_s, u"pasteRestoringClipboard"_s,
                                          u"typeKeystrokes"_s, u"accessibilityInsert"_s}) {
                QTest::addRow("%s, %s", qPrintable(program.name), qPrintable(method))
                    << program.name << method;
            }
        }
    }
    void insertsExactly() {
        QFETCH(QString, field);
        QFETCH(QString, method);
        const Outcome outcome = fieldProgram(field).outcome(method);
        TextWindow window(field);
        QVERIFY(window.waitForReady());
        const QString earlierClipboard = u"not this"_s;
        QGuiApplication::clipboard()->setText(earlierClipboard);
        Service paste(method);
        QCOMPARE(paste.service.paste(sample), PasteOutcome::insertedAll());
        QVERIFY2(window.waitForText(sample), qPrintable(window.text()));
        // Nothing more arrives afterwards (no stray or repeated key, no second paste).
        spin(300);
        QVERIFY2(window.waitForText(sample), qPrintable(window.text()));
        // An insert of the accessibility layer leaves the clipboard alone; a paste does not.
        if (method == u"accessibilityInsert"_s)
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     outcome == Outcome::exact ? earlierClipboard : sample);
    }

    // Only where the field takes the accessibility insert (above).
    void accessibilityInsertsAtTheCaretWithoutPasting_data() {
        addFieldRows([](const FieldProgram& program) {
            return program.accessibilityInsert == Outcome::exact;
        });
    }
    // An emoji before the caret: each toolkit's offsets are read in its own units (Qt counts
    // UTF-16 units), so the text goes in at the caret and the caret ends after it.
    void accessibilityInsertsAtTheCaretWithoutPasting() {
        QFETCH(QString, field);
        TextWindow window(field, {u"--text"_s, u"😀 Say  now"_s, u"--caret"_s, u"6"_s});
        QVERIFY(window.waitForReady());
        QGuiApplication::clipboard()->setText(u"not this"_s);
        QVERIFY(TextInsertion::system().insertTextViaAccessibility(sample));
        const QString expected = u"😀 Say "_s + sample + u" now"_s;
        QVERIFY2(window.waitForText(expected), qPrintable(window.text()));
        spin(300);
        QVERIFY2(window.waitForText(expected), qPrintable(window.text()));
        QVERIFY(QProcess::execute(u"xdotool"_s, {u"key"_s, u"exclam"_s}) == 0);
        const QString typedAfter = u"😀 Say "_s + sample + u"! now"_s;
        QVERIFY2(window.waitForText(typedAfter), qPrintable(window.text()));
    }

    void adaptsToTheTextBeforeTheCaret_data() { addFieldRows(); }
    void adaptsToTheTextBeforeTheCaret() {
        QFETCH(QString, field);
        ContextPasteHistory::clearHistory(LocalModelStore::shared().database());
        TextWindow window(field, {u"--text"_s, u"Hello world"_s});
        QVERIFY(window.waitForReady());
        const std::unique_ptr<PasteAtCursorService> service = PasteAtCursorService::standard();
        SettingsStore::standard().setValue(u"experimental.smartPasteFormatting"_s, true);
        SettingsStore::standard().setValue(u"advanced.textInsertionMethod"_s, u"paste"_s);
        QCOMPARE(service->paste(u"Hello again"_s), PasteOutcome::insertedAll());
        const bool readable = fieldProgram(field).accessibleText;
        const QString expected =
            readable ? u"Hello world hello again"_s : u"Hello worldHello again"_s;
        QVERIFY2(window.waitForText(expected), qPrintable(window.text()));
        if (readable) {
            // The history is written once the field has fetched the text.
            QTRY_COMPARE(ContextPasteHistory::standard().apps().size(), 1);
            QCOMPARE(ContextPasteHistory::standard().apps().first().goodPastes, 1);
        } else {
            // No focused element: nothing is recorded, also once the deferred write is due.
            QTest::qWait(500);
            QCOMPARE(ContextPasteHistory::standard().apps().size(), 0);
        }
    }

    void typesALongNonLatinSentence_data() { addFieldRows(); }
    void typesALongNonLatinSentence() {
        QFETCH(QString, field);
        TextWindow window(field);
        QVERIFY(window.waitForReady());
        Service paste(u"typeKeystrokes"_s);
        QCOMPARE(paste.service.paste(longNonLatinSentence), PasteOutcome::insertedAll());
        QVERIFY2(window.waitForText(longNonLatinSentence), qPrintable(window.text()));
    }

    // A lent code is recycled once the application has answered a ping, never after the fixed
    // pause meant for those that answer none: each toolkit answers in its own way (Qt to the
    // root window's structure, GTK and Chromium to its substructure).
    void recyclesOnThePingAnswer_data() {
        QTest::addColumn<QString>("field");
        for (const QString& field : {gtk, u"Qt 6 QLineEdit"_s, u"Chromium textarea"_s})
            QTest::newRow(qPrintable(field)) << field;
    }
    void recyclesOnThePingAnswer() {
        QFETCH(QString, field);
        // The service's own keyboard gives its lent codes back only after a while.
        spin(int(XTestSyntheticKeyboard::borrowedKeyHoldTime.count()) + 500);
        TextWindow window(field);
        QVERIFY(window.waitForReady());
        QList<std::chrono::microseconds> pauses;
        XTestSyntheticKeyboard keyboard({}, [&pauses](std::chrono::microseconds pause) {
            pauses << pause;
            std::this_thread::sleep_for(pause);
        });
        QCOMPARE(keyboard.postText(longNonLatinSentence), KeySendResult::sent);
        QVERIFY2(window.waitForText(longNonLatinSentence), qPrintable(window.text()));
        QVERIFY(!pauses.contains(XTestSyntheticKeyboard::borrowedKeySettleTime));
    }

    void typesLineBreaksAsNewLines_data() { addFieldRows(); }
    void typesLineBreaksAsNewLines() {
        QFETCH(QString, field);
        TextWindow window(field, {}, true);
        QVERIFY(window.waitForReady());
        Service paste(u"typeKeystrokes"_s);
        const QString text = u"première ligne\nzweite Zeile — fin"_s;
        QCOMPARE(paste.service.paste(text), PasteOutcome::insertedAll());
        QVERIFY2(window.waitForText(text), qPrintable(window.text()));
    }

    void typingRestoresTheKeyboardMap() {
        TextWindow window(gtk);
        QVERIFY(window.waitForReady());
        Service paste(u"typeKeystrokes"_s);
        QCOMPARE(paste.service.paste(u"ß∑😀"_s), PasteOutcome::insertedAll());
        QVERIFY(window.waitForText(u"ß∑😀"_s));
        // The lent keys are given back once typing has been quiet for a moment.
        QVERIFY(waitUntil([this] { return keymapNow() == m_keymapBeforeTyping; }, 10000));
    }

    void heldModifiersDoNotChangeTheText() {
        TextWindow window(gtk);
        QVERIFY(window.waitForReady());
        // The user still holds Shift and Control when the text arrives, and lets go shortly.
        QVERIFY(QProcess::execute(u"xdotool"_s, {u"keydown"_s, u"shift"_s, u"ctrl"_s}) == 0);
        QProcess release;
        release.start(u"sh"_s, {u"-c"_s, u"sleep 0.3; xdotool keyup shift ctrl"_s});
        Service paste(u"typeKeystrokes"_s);
        QCOMPARE(paste.service.paste(u"abc"_s), PasteOutcome::insertedAll());
        QVERIFY(release.waitForFinished());
        QVERIFY2(window.waitForText(u"abc"_s), qPrintable(window.text()));
    }

    void restoresTheEarlierClipboardInEveryFormat_data() { addFieldRows(); }
    void restoresTheEarlierClipboardInEveryFormat() {
        QFETCH(QString, field);
        ClipboardOwner owner(u"earlier clipboard"_s);
        QVERIFY(owner.waitForOwnership());
        TextWindow window(field);
        QVERIFY(window.waitForReady());
        Service paste(u"pasteRestoringClipboard"_s);
        QCOMPARE(paste.service.paste(sample), PasteOutcome::insertedAll());
        QVERIFY2(window.waitForText(sample), qPrintable(window.text()));
        spin(1500);
        const QJsonObject seen = clipboardSeenFromElsewhere();
        QCOMPARE(seen.value(u"text/plain"_s).toString(), hexOf(u"earlier clipboard"_s));
        QCOMPARE(seen.value(htmlFormat).toString(), hexOf(u"<b>earlier clipboard</b>"_s));
        QCOMPARE(seen.value(privateFormat).toString(), QString::fromLatin1(privateBytes.toHex()));
    }

    // xterm pastes the primary selection with Shift+Insert: it is lent to the text and then
    // holds again what another application had selected.
    void xtermGetsThePrimarySelectionBack() {
        ClipboardOwner owner(u"earlier selection"_s, u"primary"_s);
        QVERIFY(owner.waitForOwnership());
        TextWindow window(u"xterm"_s);
        QVERIFY(window.waitForReady());
        Service paste(u"paste"_s);
        QCOMPARE(paste.service.paste(sample), PasteOutcome::insertedAll());
        QVERIFY2(window.waitForText(sample), qPrintable(window.text()));
        spin(1500);
        const QJsonObject seen = clipboardSeenFromElsewhere(u"primary"_s);
        QCOMPARE(seen.value(u"text/plain"_s).toString(), hexOf(u"earlier selection"_s));
        QCOMPARE(seen.value(htmlFormat).toString(), hexOf(u"<b>earlier selection</b>"_s));
        QCOMPARE(QGuiApplication::clipboard()->text(), sample);
    }

    void keepsWhatTheUserCopiedMeanwhile() {
        TextWindow window(gtk);
        QVERIFY(window.waitForReady());
        Service paste(u"pasteRestoringClipboard"_s);
        QCOMPARE(paste.service.paste(sample), PasteOutcome::insertedAll());
        QVERIFY2(window.waitForText(sample), qPrintable(window.text()));
        ClipboardOwner copiedMeanwhile(u"copied meanwhile"_s);
        QVERIFY(copiedMeanwhile.waitForOwnership());
        spin(1500);
        const QJsonObject seen = clipboardSeenFromElsewhere();
        QCOMPARE(seen.value(u"text/plain"_s).toString(), hexOf(u"copied meanwhile"_s));
    }

    // Letters keep their case with Caps Lock on, and Latin letters arrive while a Cyrillic
    // layout is the active group; both states are left as they were.
    void typesWhateverTheLayoutAndLockState_data() {
        QTest::addColumn<QString>("layouts");
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("capsLock");
        QTest::newRow("Caps Lock on") << u"us"_s << 0 << true;
        QTest::newRow("second layout active") << u"us,ru"_s << 1 << false;
        QTest::newRow("Cyrillic first, Caps Lock on") << u"ru,us"_s << 0 << true;
    }
    void typesWhateverTheLayoutAndLockState() {
        QFETCH(QString, layouts);
        QFETCH(int, group);
        QFETCH(bool, capsLock);
        TextWindow window(gtk);
        QVERIFY(window.waitForReady());
        QCOMPARE(QProcess::execute(u"setxkbmap"_s, {u"-layout"_s, layouts}), 0);
        const auto restore = qScopeGuard([] {
            setCapsLock(false);
            QProcess::execute(u"setxkbmap"_s, {u"-layout"_s, u"us"_s});
        });
        QVERIFY(lockKeyboardGroup(group));
        QVERIFY(setCapsLock(capsLock));
        Service paste(u"typeKeystrokes"_s);
        const QString text = u"Hello World, Привет Мир! ÀÉ àé 123"_s;
        QCOMPARE(paste.service.paste(text), PasteOutcome::insertedAll());
        QVERIFY2(window.waitForText(text), qPrintable(window.text()));
        QCOMPARE(capsLockOn(), capsLock);
    }

private:
    QByteArray m_keymapBeforeTyping;
};

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(1) == u"--own-clipboard"_s)
        return ownClipboard(arguments.value(2), clipboardMode(arguments.value(3)));
    if (arguments.value(1) == u"--read-clipboard"_s)
        return readClipboard(clipboardMode(arguments.value(2)));
    selfPath = QCoreApplication::applicationFilePath();
    const QString terminalWindow = qEnvironmentVariable("TAVREL_TERMINAL_WINDOW");
    fieldPrograms = {
        {gtk, qEnvironmentVariable("TAVREL_TEXT_WINDOW"), {}, {u"--multiline"_s}},
        {u"GTK 4 text field"_s,
         qEnvironmentVariable("TAVREL_GTK4_TEXT_WINDOW"),
         {},
         {u"--multiline"_s}},
        {u"Qt 6 QLineEdit"_s,
         qEnvironmentVariable("TAVREL_QT_TEXT_WINDOW"),
         {},
         {u"--multiline"_s}},
        {u"Qt 6 QTextEdit"_s,
         qEnvironmentVariable("TAVREL_QT_TEXT_WINDOW"),
         {u"--multiline"_s},
         {}},
        {u"Chromium textarea"_s,
         qEnvironmentVariable("TAVREL_CHROMIUM_PAGE"),
         {u"--kind"_s, u"textarea"_s},
         {},
         Outcome::pasted},
        {u"xfce4-terminal (VTE)"_s,
         terminalWindow,
         {u"--terminal"_s, u"xfce4-terminal"_s},
         {},
         Outcome::pasted},
        {u"xterm"_s,
         terminalWindow,
         {u"--terminal"_s, u"xterm"_s},
         {},
         Outcome::pasted,
         true,
         false},
        {u"Firefox ESR textarea"_s,
         qEnvironmentVariable("TAVREL_CHROMIUM_PAGE"),
         {u"--browser"_s, u"firefox"_s, u"--kind"_s, u"textarea"_s},
         {},
         Outcome::pasted,
         false},
        {u"Firefox ESR contenteditable"_s,
         qEnvironmentVariable("TAVREL_CHROMIUM_PAGE"),
         {u"--browser"_s, u"firefox"_s, u"--kind"_s, u"contenteditable"_s},
         {},
         Outcome::pasted,
         false},
    };
    DesktopTextInsertion test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_text_insertion.moc"
