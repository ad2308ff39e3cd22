// The desktop's clipboard against another program: work waiting for the pasted text runs once
// that program has read it, or after its limit when nobody reads.

#include "platform/linux/qt_clipboard_pasteboard.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

// A GTK program that prints the clipboard's text, as a text field fetches it when pasting.
const QString readClipboard =
    u"import gi\n"
    "gi.require_version('Gtk', '3.0')\n"
    "from gi.repository import Gtk, Gdk\n"
    "print(Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).wait_for_text(), end='')\n"_s;

} // namespace

class DesktopClipboardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workWaitsUntilAnotherProgramReadsTheText() {
        QtClipboardPasteboard pasteboard;
        bool ran = false;
        pasteboard.afterNextTextRead(std::chrono::seconds(30), [&ran] { ran = true; });
        QVERIFY(pasteboard.setString(u"Thanks for the update"_s));
        QTest::qWait(200);
        QVERIFY2(!ran, "nobody has read the text yet");

        QProcess reader;
        // The system Python, which has the GTK bindings the fixtures use too.
        reader.start(u"/usr/bin/python3"_s, {u"-c"_s, readClipboard});
        QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 20000);
        QVERIFY2(reader.exitCode() == 0, reader.readAllStandardError().constData());
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), u"Thanks for the update"_s);
        QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
    }

    void workRunsAfterTheLimitWhenNobodyReads() {
        QtClipboardPasteboard pasteboard;
        bool ran = false;
        QElapsedTimer waited;
        waited.start();
        pasteboard.afterNextTextRead(std::chrono::milliseconds(300), [&ran] { ran = true; });
        QVERIFY(pasteboard.setString(u"Unread"_s));
        QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);
        QVERIFY(waited.elapsed() >= 300);
    }
};

QTEST_MAIN(DesktopClipboardTest)
#include "desktop_clipboard.moc"
