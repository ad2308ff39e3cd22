#include "insertion/context_paste_history.h"
#include "insertion/paste_at_cursor_service.h"
#include "support/log_capture.h"
#include "support/paste_outcome_text.h"
#include "support/platform/in_memory_accessibility_trust.h"

#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

using Quality = CursorContextReport::Quality;
using Cause = PasteOutcome::Cause;

// Every call of the collaborators, in order.
using Journal = QStringList;

// Names the report's place only when asked.
class ScriptedReader final : public CursorContextReading {
public:
    explicit ScriptedReader(Journal& journal) : m_journal(journal) {}
    std::optional<Reading> readNamingPlaceLater() override {
        m_journal.append(u"read"_s);
        if (!report)
            return std::nullopt;
        CursorContextReport unnamed = *report;
        unnamed.place = {};
        return Reading{unnamed, [journal = &m_journal, place = report->place] {
                           journal->append(u"place"_s);
                           return place;
                       }};
    }
    std::optional<CursorContextReport> report;

private:
    Journal& m_journal;
};

class RecordingHistory final : public ContextPasteRecording {
public:
    explicit RecordingHistory(Journal& journal) : m_journal(journal) {}
    void recordPaste(const CursorContextReport& report) override {
        m_journal.append(u"record:"_s + CursorContextReport::rawValue(report.quality) + u'@' +
                         report.place.historyKey());
    }

private:
    Journal& m_journal;
};

class ScriptedInsertion final : public TextInserting {
public:
    explicit ScriptedInsertion(Journal& journal) : m_journal(journal) {}
    PasteOutcome pasteText(const QString& text) override { return log(u"paste"_s, text, pasted); }
    PasteOutcome pasteTextRestoringClipboard(const QString& text) override {
        return log(u"pasteRestoringClipboard"_s, text, pasted);
    }
    PasteOutcome typeTextAsKeystrokes(const QString& text) override {
        return log(u"type"_s, text, typed);
    }
    bool insertTextViaAccessibility(const QString& text) override {
        return log(u"accessibility"_s, text, accessibilityWorks);
    }
    bool waitForShortcutRelease() override { return !shortcutHeld; }
    bool copyText(const QString& text) override { return log(u"copy"_s, text, copyWorks); }
    PasteOutcome pasted = PasteOutcome::insertedAll();
    PasteOutcome typed = PasteOutcome::insertedAll();
    bool accessibilityWorks = true;
    bool shortcutHeld = false;
    bool copyWorks = true;

private:
    template <typename Result> Result log(const QString& what, const QString& text, Result result) {
        m_journal.append(what + u":"_s + text);
        return result;
    }
    Journal& m_journal;
};

CursorContextReport readableReport(const QString& textBeforeCursor) {
    return {CursorTextContext::fromTextBeforeCursor(textBeforeCursor), Quality::good,
            PastePlace{u"org.gnome.TextEditor"_s, u"Text Editor"_s, std::nullopt}};
}

struct Fixture {
    Journal journal;
    InMemoryAccessibilityTrust trust;
    std::unique_ptr<SettingsStore> defaults = SettingsStore::inMemory();
    ScriptedReader* reader = new ScriptedReader(journal);
    ScriptedInsertion insertion{journal};
    PasteAtCursorService::FrontmostApplicationLookup frontmost;
    // What waits for the text to be in.
    QList<std::function<void()>> waiting;
    PasteAtCursorService service{
        AccessibilityPermissionService(trust),
        std::unique_ptr<CursorContextReading>(reader),
        std::make_unique<RecordingHistory>(journal),
        *defaults,
        insertion,
        frontmost,
        [this](std::function<void()> work) { waiting.append(std::move(work)); }};

    explicit Fixture(PasteAtCursorService::FrontmostApplicationLookup frontmostApplication = {})
        : frontmost(std::move(frontmostApplication)) {
        trust.trusted = true;
    }

    void textIsIn() {
        for (const auto& work : std::exchange(waiting, {}))
            work();
    }
};

} // namespace

class TestPasteAtCursorService : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void untrustedAsksOnceAndDoesNothingElse() {
        Fixture f;
        f.trust.trusted = false;
        f.reader->report = readableReport(u"foo"_s);
        testing::LogCapture logs;
        QCOMPARE(f.service.paste(u"Hello"_s),
                 PasteOutcome::notInserted(Cause::accessibilityNotTrusted, false));
        QCOMPARE(f.trust.requestCount, 1);
        QVERIFY(f.waiting.isEmpty());
        QVERIFY(f.journal.isEmpty());
        QVERIFY(logs.contains(
            u"[PasteAtCursorService] Aborting: accessibility permission is not granted"_s));
        QVERIFY(logs.contains(u"[PasteAtCursorService] Current process id: "_s));
        QVERIFY(f.defaults->keys().isEmpty());
    }

    void readsAdaptsInsertsAndOnceInNamesAndRecordsThePlace() {
        Fixture f;
        f.reader->report = readableReport(u"foo"_s);
        testing::LogCapture logs;
        QCOMPARE(f.service.paste(u"Hello"_s), PasteOutcome::insertedAll());
        QCOMPARE(f.journal, (Journal{u"read"_s, u"paste: hello"_s}));
        QVERIFY(logs.contains(u"[PasteAtCursorService] Accessibility trusted: true"_s));
        QVERIFY(logs.contains(u"[PasteAtCursorService] Adapted text for cursor context: "_s));
        QVERIFY(logs.contains(u"[PasteAtCursorService] Inserted via paste: true"_s));
        QVERIFY(!logs.contains(u"[PasteAtCursorService] Frontmost app"_s));

        f.textIsIn();
        QCOMPARE(f.journal, (Journal{u"read"_s, u"paste: hello"_s, u"place"_s,
                                     u"record:good@org.gnome.TextEditor"_s}));
        QVERIFY(logs.contains(u"[PasteAtCursorService] Frontmost app: unknown (pid: -1)"_s));
    }

    // The name is another application's text: a "%1" in it is not a place for the pid.
    void logsTheFrontmostApplicationsNameAsItStands() {
        Fixture f([] { return std::optional(FrontmostApplication{u"Notes 100%1"_s, 42}); });
        f.reader->report = readableReport(u"foo"_s);
        testing::LogCapture logs;
        QCOMPARE(f.service.paste(u"Hello"_s), PasteOutcome::insertedAll());
        f.textIsIn();
        QVERIFY(logs.contains(u"[PasteAtCursorService] Frontmost app: Notes 100%1 (pid: 42)"_s));
    }

    void theTranscriptStaysPrivateInTheLog() {
        Fixture f;
        f.reader->report = readableReport(u"foo"_s);
        testing::LogCapture logs;
        f.service.paste(u"Secret words"_s);
        f.textIsIn();
        for (const auto& entry : logs.entries(u"PasteAtCursorService"_s)) {
            QVERIFY(!entry.message.contains(u"Secret"_s));
            QVERIFY(!entry.message.contains(u"secret"_s));
        }
    }

    void smartPasteOffReadsAndRecordsNothing() {
        Fixture f;
        f.defaults->setValue(u"experimental.smartPasteFormatting"_s, false);
        f.reader->report = readableReport(u"foo"_s);
        testing::LogCapture logs;
        QCOMPARE(f.service.paste(u"Hello world"_s), PasteOutcome::insertedAll());
        f.textIsIn();
        QCOMPARE(f.journal, Journal{u"paste:Hello world"_s});
        QVERIFY(!logs.contains(u"Adapted text"_s));
    }

    void noFocusedElementInsertsUnchangedWithoutRecord() {
        Fixture f;
        QCOMPARE(f.service.paste(u"Hello"_s), PasteOutcome::insertedAll());
        f.textIsIn();
        QCOMPARE(f.journal, (Journal{u"read"_s, u"paste:Hello"_s}));
    }

    void anUnreadPlaceIsStillCounted() {
        Fixture f;
        f.reader->report = CursorContextReport{std::nullopt, Quality::none, PastePlace{}};
        testing::LogCapture logs;
        QCOMPARE(f.service.paste(u"Hello"_s), PasteOutcome::insertedAll());
        f.textIsIn();
        QCOMPARE(f.journal, (Journal{u"read"_s, u"paste:Hello"_s, u"place"_s, u"record:none@"_s}));
        QVERIFY(!logs.contains(u"Adapted text"_s));
    }

    void aFailedInsertionKeepsItsRecord() {
        Fixture f;
        f.reader->report = readableReport(u"foo"_s);
        f.insertion.pasted = PasteOutcome::notInserted(Cause::keysNotSent, true);
        testing::LogCapture logs;
        QCOMPARE(f.service.paste(u"Hello"_s), f.insertion.pasted);
        f.textIsIn();
        QCOMPARE(f.journal, (Journal{u"read"_s, u"paste: hello"_s, u"place"_s,
                                     u"record:good@org.gnome.TextEditor"_s}));
        QVERIFY(logs.contains(u"[PasteAtCursorService] Inserted via paste: false"_s));
    }

    void aRecordDueAfterTheServiceIsGoneStillLands() {
        Journal journal;
        QList<std::function<void()>> waiting;
        {
            InMemoryAccessibilityTrust trust;
            trust.trusted = true;
            auto defaults = SettingsStore::inMemory();
            auto* reader = new ScriptedReader(journal);
            reader->report = readableReport(u"foo"_s);
            ScriptedInsertion insertion(journal);
            PasteAtCursorService service(
                AccessibilityPermissionService(trust),
                std::unique_ptr<CursorContextReading>(reader),
                std::make_unique<RecordingHistory>(journal), *defaults, insertion, {},
                [&waiting](std::function<void()> work) { waiting.append(std::move(work)); });
            QCOMPARE(service.paste(u"Hello"_s), PasteOutcome::insertedAll());
        }
        for (const auto& work : waiting)
            work();
        QCOMPARE(journal.last(), u"record:good@org.gnome.TextEditor"_s);
    }

    void aShortcutStillDownLeavesTheTextOnTheClipboardOnly_data() {
        QTest::addColumn<bool>("copyWorks");
        QTest::newRow("copied") << true;
        QTest::newRow("the clipboard refuses it too") << false;
    }
    void aShortcutStillDownLeavesTheTextOnTheClipboardOnly() {
        QFETCH(bool, copyWorks);
        Fixture f;
        f.reader->report = readableReport(u"foo"_s);
        f.defaults->setValue(u"advanced.textInsertionMethod"_s, u"typeKeystrokes"_s);
        f.insertion.shortcutHeld = true;
        f.insertion.copyWorks = copyWorks;
        testing::LogCapture logs;
        QCOMPARE(f.service.paste(u"Hello"_s),
                 PasteOutcome::notInserted(Cause::shortcutHeld, copyWorks));
        f.textIsIn();
        // Nothing read (the field has lost its focus to the grab), typed or recorded.
        QCOMPARE(f.journal, Journal{u"copy:Hello"_s});
        QVERIFY(logs.contains(u"[PasteAtCursorService] Shortcut still held: "_s));
        QVERIFY(!logs.contains(u"Inserted via"_s));
    }

    void dispatchesOnTheStoredMethod_data() {
        QTest::addColumn<QVariant>("stored");
        // Whether typing or the accessibility insert succeeds.
        QTest::addColumn<bool>("mechanismWorks");
        QTest::addColumn<Journal>("calls");
        QTest::addColumn<QString>("logName");
        QTest::newRow("missing") << QVariant() << true << Journal{u"paste:Hi"_s} << u"paste"_s;
        QTest::newRow("paste") << QVariant(u"paste"_s) << true << Journal{u"paste:Hi"_s}
                               << u"paste"_s;
        QTest::newRow("capital P")
            << QVariant(u"Paste"_s) << true << Journal{u"paste:Hi"_s} << u"paste"_s;
        QTest::newRow("unknown") << QVariant(u"clipboard"_s) << true << Journal{u"paste:Hi"_s}
                                 << u"paste"_s;
        QTest::newRow("data, not text") << QVariant(QByteArray("typeKeystrokes")) << true
                                        << Journal{u"paste:Hi"_s} << u"paste"_s;
        QTest::newRow("restoring")
            << QVariant(u"pasteRestoringClipboard"_s) << true
            << Journal{u"pasteRestoringClipboard:Hi"_s} << u"pasteRestoringClipboard"_s;
        QTest::newRow("typing") << QVariant(u"typeKeystrokes"_s) << true << Journal{u"type:Hi"_s}
                                << u"typeKeystrokes"_s;
        QTest::newRow("typing refused")
            << QVariant(u"typeKeystrokes"_s) << false << Journal{u"type:Hi"_s, u"paste:Hi"_s}
            << u"typeKeystrokes"_s;
        QTest::newRow("accessibility")
            << QVariant(u"accessibilityInsert"_s) << true << Journal{u"accessibility:Hi"_s}
            << u"accessibilityInsert"_s;
        QTest::newRow("accessibility refused")
            << QVariant(u"accessibilityInsert"_s) << false
            << Journal{u"accessibility:Hi"_s, u"paste:Hi"_s} << u"accessibilityInsert"_s;
    }
    void dispatchesOnTheStoredMethod() {
        QFETCH(QVariant, stored);
        QFETCH(bool, mechanismWorks);
        QFETCH(Journal, calls);
        QFETCH(QString, logName);
        Fixture f;
        f.defaults->setValue(u"experimental.smartPasteFormatting"_s, false);
        if (stored.typeId() == QMetaType::QByteArray)
            f.defaults->setData(u"advanced.textInsertionMethod"_s, stored.toByteArray());
        else if (stored.isValid())
            f.defaults->setValue(u"advanced.textInsertionMethod"_s, stored);
        f.insertion.accessibilityWorks = mechanismWorks;
        if (!mechanismWorks)
            f.insertion.typed = PasteOutcome::notInserted(Cause::keysNotSent, false);
        testing::LogCapture logs;
        QCOMPARE(f.service.paste(u"Hi"_s), PasteOutcome::insertedAll());
        QCOMPARE(f.journal, calls);
        QVERIFY(logs.contains(u"[PasteAtCursorService] Inserted via %1: true"_s.arg(logName)));
    }

    void theFallbackPasteDecidesTheResult() {
        Fixture f;
        f.defaults->setValue(u"advanced.textInsertionMethod"_s, u"accessibilityInsert"_s);
        f.insertion.accessibilityWorks = false;
        f.insertion.pasted = PasteOutcome::notInserted(Cause::clipboardRefused, false);
        testing::LogCapture logs;
        QCOMPARE(f.service.paste(u"Hi"_s), f.insertion.pasted);
        QVERIFY(logs.contains(u"[PasteAtCursorService] Inserted via accessibilityInsert: false"_s));
    }

    // Pasting the whole text after some of it was typed would type that part twice, and a key
    // sent while the shortcut is held goes to Tavrel itself.
    void onlyATypingThatSentNothingIsPastedInstead_data() {
        QTest::addColumn<PasteOutcome>("typed");
        QTest::addColumn<Journal>("calls");
        QTest::addColumn<PasteOutcome>("outcome");
        QTest::newRow("nothing sent")
            << PasteOutcome::notInserted(Cause::keysNotSent, false)
            << Journal{u"type:Hi"_s, u"paste:Hi"_s} << PasteOutcome::insertedAll();
        const auto stoppedRow = [](const char* name, PasteOutcome stopped) {
            QTest::newRow(name) << stopped << Journal{u"type:Hi"_s} << stopped;
        };
        stoppedRow("stopped mid-way, rest copied",
                   PasteOutcome::insertedPart(Cause::keysNotSent, true));
        stoppedRow("shortcut held mid-way, rest copied",
                   PasteOutcome::insertedPart(Cause::shortcutHeld, true));
        stoppedRow("shortcut held mid-way, clipboard refused",
                   PasteOutcome::insertedPart(Cause::shortcutHeld, false));
        stoppedRow("shortcut held before the first key, copied",
                   PasteOutcome::notInserted(Cause::shortcutHeld, true));
        stoppedRow("shortcut held before the first key, clipboard refused",
                   PasteOutcome::notInserted(Cause::shortcutHeld, false));
    }
    void onlyATypingThatSentNothingIsPastedInstead() {
        QFETCH(PasteOutcome, typed);
        QFETCH(Journal, calls);
        QFETCH(PasteOutcome, outcome);
        Fixture f;
        f.defaults->setValue(u"experimental.smartPasteFormatting"_s, false);
        f.defaults->setValue(u"advanced.textInsertionMethod"_s, u"typeKeystrokes"_s);
        f.insertion.typed = typed;
        testing::LogCapture logs;
        QCOMPARE(f.service.paste(u"Hi"_s), outcome);
        QCOMPARE(f.journal, calls);
        QCOMPARE(logs.contains(u"[PasteAtCursorService] Inserted via typeKeystrokes: true"_s),
                 outcome == PasteOutcome::insertedAll());
    }

    void recordsIntoTheRealHistory() {
        Journal journal;
        InMemoryAccessibilityTrust trust;
        trust.trusted = true;
        auto defaults = SettingsStore::inMemory();
        auto database = SqliteDatabase::openInMemory();
        auto* reader = new ScriptedReader(journal);
        reader->report = CursorContextReport{std::nullopt, Quality::none,
                                             PastePlace{u"app"_s, u"App"_s, std::nullopt}};
        ScriptedInsertion insertion(journal);
        insertion.pasted = PasteOutcome::notInserted(Cause::keysNotSent, true);
        auto history = std::make_unique<ContextPasteHistory>(*database);
        ContextPasteHistory* historyView = history.get();
        PasteAtCursorService service(AccessibilityPermissionService(trust),
                                     std::unique_ptr<CursorContextReading>(reader),
                                     std::move(history), *defaults, insertion);
        QCOMPARE(service.paste(u"Hello"_s), insertion.pasted);
        QCOMPARE(service.paste(u"Hello"_s), insertion.pasted);
        QCOMPARE(historyView->apps().size(), 1);
        QCOMPARE(historyView->apps().first().unreadPastes, 2);
    }
};

QTEST_GUILESS_MAIN(TestPasteAtCursorService)
#include "tst_paste_at_cursor_service.moc"
