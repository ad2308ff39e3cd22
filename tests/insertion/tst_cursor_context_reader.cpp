#include "insertion/cursor_context_reader.h"
#include "insertion/smart_paste_hint.h"
#include "support/log_capture.h"
#include "support/platform/in_memory_accessibility_desktop.h"
#include "support/platform/in_memory_running_applications.h"
#include "support/platform/memory_accessibility_element.h"

#include <QCoreApplication>
#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

using Element = std::shared_ptr<MemoryAccessibilityElement>;
using Quality = CursorContextReport::Quality;

constexpr qint64 editorProcess = 4242;

Element webArea(const QString& address) {
    auto area = MemoryAccessibilityElement::create(u"AXWebArea"_s);
    area->setAttribute(u"AXURL"_s, address);
    return area;
}

Element field(const QString& text, qsizetype cursor) {
    auto element = MemoryAccessibilityElement::createText(text, cursor);
    element->setProcessId(editorProcess);
    return element;
}

} // namespace

class TestCursorContextReader : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsStore> m_defaults;
    InMemoryAccessibilityDesktop m_desktop;
    InMemoryRunningApplications m_applications;
    std::unique_ptr<CursorContextReader> m_reader;

    std::optional<CursorContextReport> readFocused(const Element& element) {
        m_desktop.focused = element->handle();
        return m_reader->read();
    }

private Q_SLOTS:
    void init() {
        m_defaults = SettingsStore::inMemory();
        m_reader = std::make_unique<CursorContextReader>(*m_defaults, m_desktop, m_applications);
        m_applications.applications = {
            {editorProcess, RunningApplication{u"org.example.Editor"_s, u"Editor"_s}}};
    }

    void cleanup() { m_desktop.focused = {}; }

    void noFocusGivesNoReport() {
        testing::LogCapture logs;
        QCOMPARE(m_reader->read(), std::nullopt);
        QVERIFY(logs.contains(u"[CursorContextReader] No focused element"_s));
        QVERIFY(!m_defaults->data(SmartPasteHint::hintsKey()));
    }

    // Its elements answer on the main thread, which the read would block until the time-out.
    void tavrelsOwnFieldIsNeverRead() {
        auto element = field(u"Hello world. next"_s, 13);
        element->setProcessId(QCoreApplication::applicationPid());
        m_desktop.focused = element->handle();
        testing::LogCapture logs;
        QCOMPARE(m_reader->read(), std::nullopt);
        QCOMPARE(element->readCount(), 0);
        QVERIFY(logs.contains(u"[CursorContextReader] No focused element"_s));
    }

    void plainFieldReadsItsValue() {
        testing::LogCapture logs;
        const auto report = readFocused(field(u"Hello world. next"_s, 13));
        QCOMPARE(report->context, CursorTextContext::fromTextBeforeCursor(u"Hello world. "_s));
        QCOMPARE(report->quality, Quality::good);
        QCOMPARE(report->place, (PastePlace{u"org.example.Editor"_s, u"Editor"_s, std::nullopt}));
        QVERIFY(logs.contains(u"[CursorContextReader] rule=Default method=nativeValue"_s));
    }

    void unknownProcessIsAnUnknownApp() {
        auto element = field(u"text"_s, 4);
        element->setProcessId(99999);
        auto area = webArea(u"https://docs.example.org/page?q=1"_s);
        area->appendChild(element);
        const auto report = readFocused(element);
        QCOMPARE(report->place,
                 (PastePlace{std::nullopt, u"Unknown app"_s, u"docs.example.org"_s}));
        QCOMPARE(report->place.historyKey(), u"Unknown app|docs.example.org"_s);
    }

    void webAreaHost_data() {
        QTest::addColumn<QString>("inner");
        QTest::addColumn<QString>("outer");
        QTest::addColumn<std::optional<QString>>("host");
        QTest::newRow("https page")
            << u"https://example.com/a"_s << QString() << std::optional<QString>(u"example.com"_s);
        QTest::newRow("local file, no outer page")
            << u"file:///tmp/a.html"_s << QString() << std::optional<QString>();
        QTest::newRow("local file inside a page")
            << u"file:///tmp/a.html"_s << u"http://outer.test:8080/"_s
            << std::optional<QString>(u"outer.test"_s);
        QTest::newRow("scheme in capitals")
            << u"HTTPS://example.com/"_s << QString() << std::optional<QString>();
    }

    void webAreaHost() {
        QFETCH(QString, inner);
        QFETCH(QString, outer);
        QFETCH(std::optional<QString>, host);
        auto element = field(u"x"_s, 1);
        auto innerArea = webArea(inner);
        innerArea->appendChild(element);
        Element keepOuter;
        if (!outer.isEmpty()) {
            keepOuter = webArea(outer);
            keepOuter->appendChild(innerArea);
        }
        QCOMPARE(CursorContextReader::webAreaHost(element->handle()), host);
    }

    void webAreaIsLookedForEightyAncestorsUp_data() {
        QTest::addColumn<int>("groupsBetween");
        QTest::addColumn<std::optional<QString>>("host");
        QTest::newRow("80th ancestor") << 79 << std::optional<QString>(u"far.test"_s);
        QTest::newRow("81st ancestor") << 80 << std::optional<QString>();
    }

    void webAreaIsLookedForEightyAncestorsUp() {
        QFETCH(int, groupsBetween);
        QFETCH(std::optional<QString>, host);
        auto element = field(u"x"_s, 1);
        QList<Element> chain{element};
        for (int i = 0; i < groupsBetween; ++i) {
            chain.append(MemoryAccessibilityElement::create(u"AXGroup"_s));
            chain.last()->appendChild(chain.at(chain.size() - 2));
        }
        auto area = webArea(u"https://far.test/"_s);
        area->appendChild(chain.last());
        QCOMPARE(CursorContextReader::webAreaHost(element->handle()), host);
    }

    void theFocusedWebAreaDoesNotNameItself() {
        auto area = webArea(u"https://example.com/"_s);
        QCOMPARE(CursorContextReader::webAreaHost(area->handle()), std::nullopt);
    }

    void monacoWithoutScreenReaderModeIsPartialAndLeavesAHint() {
        auto editor = field(u"const x = 1;"_s, 12);
        editor->setAttribute(u"AXDOMClassList"_s,
                             QStringList{u"inputarea"_s, u"monaco-mouse-cursor-text"_s});
        auto page = webArea(u"https://code.test/"_s);
        page->appendChild(editor);
        const auto report = readFocused(editor);
        QCOMPARE(report->quality, Quality::partial);
        const SmartPasteHint hint{SmartPasteHint::Kind::monacoScreenReaderMode,
                                  u"code.test (Editor)"_s};
        QCOMPARE(SmartPasteHint::loadHints(*m_defaults), QList<SmartPasteHint>{hint});

        editor->document()->setText(u"line one\nline two"_s);
        editor->document()->setCursor(17);
        QCOMPARE(readFocused(editor)->quality, Quality::good);
        QVERIFY(SmartPasteHint::loadHints(*m_defaults).isEmpty());
    }

    // The application is renamed between the read and the naming: a place named late shows it.
    void thePlaceIsNamedWhenAskedUnlessTheCodeEditorNeedsIt_data() {
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QString>("appName");
        QTest::newRow("plain field") << QStringList() << u"Editor 2"_s;
        QTest::newRow("code editor") << QStringList{u"native-edit-context"_s} << u"Editor"_s;
    }

    void thePlaceIsNamedWhenAskedUnlessTheCodeEditorNeedsIt() {
        QFETCH(QStringList, classes);
        QFETCH(QString, appName);
        auto editor = field(u"one line"_s, 3);
        editor->setAttribute(u"AXDOMClassList"_s, classes);
        m_desktop.focused = editor->handle();
        const auto reading = m_reader->readNamingPlaceLater();
        QCOMPARE(reading->report.place, PastePlace{});
        m_applications.applications = {
            {editorProcess, RunningApplication{u"org.example.Editor"_s, u"Editor 2"_s}}};
        QCOMPARE(reading->namePlace().appName, appName);
    }

    void monacoKinds_data() {
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<bool>("isMonaco");
        QTest::newRow("inputarea alone") << QStringList{u"inputarea"_s} << false;
        QTest::newRow("native-edit-context") << QStringList{u"native-edit-context"_s} << true;
    }

    void monacoKinds() {
        QFETCH(QStringList, classes);
        QFETCH(bool, isMonaco);
        auto editor = field(u"one line"_s, 3);
        editor->setAttribute(u"AXDOMClassList"_s, classes);
        QCOMPARE(readFocused(editor)->quality, isMonaco ? Quality::partial : Quality::good);
        QCOMPARE(SmartPasteHint::loadHints(*m_defaults).size(), isMonaco ? 1 : 0);
    }

    void monacoWhoseMethodsFailIsNone() {
        auto editor = field(u"x"_s, 1);
        editor->setAttribute(u"AXDOMClassList"_s, QStringList{u"native-edit-context"_s});
        editor->removeAttribute(u"AXValue"_s);
        const auto report = readFocused(editor);
        QCOMPARE(report->quality, Quality::none);
        QCOMPARE(report->context, std::nullopt);
        QCOMPARE(SmartPasteHint::loadHints(*m_defaults).size(), 1);
    }

    void emptyQuillEditorReadsAsEmpty() {
        testing::LogCapture logs;
        auto editor = field(u"Write something…"_s, 0);
        editor->setAttribute(u"AXDOMClassList"_s, QStringList{u"ql-editor"_s, u"ql-blank"_s});
        const auto report = readFocused(editor);
        QCOMPARE(report->context, CursorTextContext::fromTextBeforeCursor(QString()));
        QCOMPARE(report->quality, Quality::good);
        QVERIFY(logs.contains(u"rule=Empty Quill editor method=emptyField"_s));
    }

    void chromiumRichTextReadsByParagraph() {
        testing::LogCapture logs;
        auto editor = field(u"First paragraph.\nSecond one"_s, 27);
        editor->setAttribute(u"ChromeAXNodeId"_s, u"12"_s);
        editor->appendChild(MemoryAccessibilityElement::create(u"AXStaticText"_s));
        const auto report = readFocused(editor);
        QCOMPARE(report->context, CursorTextContext::fromTextBeforeCursor(u"Second one"_s));
        QVERIFY(logs.contains(u"rule=Chromium rich text editor method=textMarkerParagraphs"_s));
    }

    void nothingReadsThenQualityNone() {
        testing::LogCapture logs;
        auto element = MemoryAccessibilityElement::create(u"AXGroup"_s);
        element->setProcessId(editorProcess);
        const auto report = readFocused(element);
        QCOMPARE(report->quality, Quality::none);
        QCOMPARE(report->context, std::nullopt);
        QVERIFY(logs.contains(u"rule=No character cursor method=none (paste unchanged)"_s));
    }

    void aHungApplicationGivesNoReading() {
        auto editor = field(u"First paragraph.\nSecond"_s, 23);
        editor->setAttribute(u"ChromeAXNodeId"_s, u"12"_s);
        editor->appendChild(MemoryAccessibilityElement::create(u"AXStaticText"_s));
        editor->hangReads(u"AXParagraphTextMarkerRangeForTextMarker"_s);
        const auto report = readFocused(editor);
        QCOMPARE(report->quality, Quality::none);
        QCOMPARE(report->context, std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestCursorContextReader)
#include "tst_cursor_context_reader.moc"
