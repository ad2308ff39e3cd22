// The inspector model: when it captures, what it keeps, the paste previews and its outputs.

#include "inspector/paste_context_inspector_model.h"
#include "inspector/paste_preview.h"
#include "inspector/snapshot_json.h"
#include "snapshot_fixtures.h"
#include "support/log_capture.h"
#include "support/platform/in_memory_file_browser.h"
#include "support/platform/in_memory_pasteboard.h"
#include "support/platform/in_memory_running_applications.h"
#include "support/platform/memory_accessibility_element.h"

#include <QDir>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tavrel;
using namespace tavrel::fixtures;

namespace {

using Element = std::shared_ptr<MemoryAccessibilityElement>;
using M = CursorContextMethod;

constexpr qint64 ownPid = 4242;
constexpr qint64 otherPid = 42;

class FocusDesktop final : public AccessibilityDesktop {
public:
    AccessibilityElement focusedElement() override { return focused; }
    AccessibilityElement focused;
};

class CountingTrust final : public AccessibilityTrust {
public:
    bool isTrusted() const override {
        ++checks;
        return trusted;
    }
    void requestTrust() override {}

    bool trusted = true;
    mutable int checks = 0;
};

} // namespace

class TestPasteContextInspectorModel : public QObject {
    Q_OBJECT

    FocusDesktop desktop;
    InMemoryRunningApplications applications;
    InMemoryPasteboard pasteboard;
    InMemoryFileBrowser fileBrowser;
    CountingTrust trust;
    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<PasteContextInspectorModel> model;

    QString folder() const { return home->filePath(QStringLiteral("PasteContextSnapshots")); }

    Element focus(const QString& text, qsizetype cursor, qint64 pid = otherPid) {
        Element element = MemoryAccessibilityElement::createText(text, cursor);
        element->setProcessId(pid);
        desktop.focused = element->handle();
        return element;
    }

private Q_SLOTS:
    void initTestCase() {
        // The readers' own account of every read.
        QLoggingCategory::setFilterRules(
            QStringLiteral("fr.tavrel.vivazid.CursorContextReader=false"));
    }

    void init() {
        home = std::make_unique<QTemporaryDir>();
        desktop.focused = {};
        trust = CountingTrust();
        pasteboard.contents.clear();
        fileBrowser.revealed.clear();
        model = std::make_unique<PasteContextInspectorModel>(AccessibilityPermissionService(trust),
                                                             desktop, applications, pasteboard,
                                                             fileBrowser, folder(), ownPid);
    }

    void startsEmpty() {
        QVERIFY(model->isLive());
        QCOMPARE(model->sampleText(), QStringLiteral("Hello world"));
        QVERIFY(model->expectedResult().isEmpty() && model->note().isEmpty());
        QVERIFY(!model->snapshot());
        QVERIFY(!model->isAccessibilityTrusted());
        QVERIFY(!model->statusMessage());
        QVERIFY(!model->isUpdatingLive());
        QCOMPARE(trust.checks, 0);
    }

    void startsOneTimerAndTicksOnce() {
        model->startLiveUpdates();
        model->startLiveUpdates();
        QCOMPARE(trust.checks, 1);
        QVERIFY(model->isUpdatingLive());
        QTRY_COMPARE_WITH_TIMEOUT(trust.checks, 2, 2000);
        model->stopLiveUpdates();
        QVERIFY(!model->isUpdatingLive());
    }

    void assignsEqualValuesSilently() {
        QSignalSpy sample(model.get(), &PasteContextInspectorModel::sampleTextChanged);
        QSignalSpy live(model.get(), &PasteContextInspectorModel::isLiveChanged);
        model->setSampleText(QStringLiteral("Hello world"));
        model->setLive(true);
        QCOMPARE(sample.size(), 0);
        QCOMPARE(live.size(), 0);
        model->setSampleText(QStringLiteral("Hi"));
        QCOMPARE(sample.size(), 1);
    }

    void capturesOnlyWhenTheFieldChanges() {
        Element field = focus(QStringLiteral("Hello world"), 6);
        QSignalSpy captures(model.get(), &PasteContextInspectorModel::snapshotChanged);
        model->tick();
        model->tick();
        QCOMPARE(captures.size(), 1);
        model->setExpectedResult(QStringLiteral("Hello hello world"));
        model->setNote(QStringLiteral("same field"));
        field->document()->setCursor(7);
        model->tick();
        QCOMPARE(captures.size(), 2);
        QCOMPARE(model->expectedResult(), QStringLiteral("Hello hello world"));
        QCOMPARE(model->note(), QStringLiteral("same field"));
        focus(QStringLiteral("Other"), 5);
        model->tick();
        QCOMPARE(captures.size(), 3);
        QVERIFY(model->expectedResult().isEmpty() && model->note().isEmpty());
    }

    void ignoresItsOwnFields() {
        focus(QStringLiteral("Hello world"), 6);
        model->tick();
        const QUuid captured = model->snapshot()->id;
        focus(QStringLiteral("sample"), 3, ownPid);
        model->tick();
        QCOMPARE(model->snapshot()->id, captured);
    }

    void capturesNothingWithoutTrust() {
        trust.trusted = false;
        focus(QStringLiteral("Hello"), 1);
        model->tick();
        QVERIFY(!model->snapshot());
        trust.trusted = true;
        model->tick();
        QVERIFY(model->isAccessibilityTrusted());
        QVERIFY(model->snapshot());
    }

    void notLiveCapturesOnlyOnRequest() {
        Element field = focus(QStringLiteral("Hello world"), 6);
        model->setLive(false);
        model->tick();
        QVERIFY(!model->snapshot());
        model->captureNow();
        QVERIFY(model->snapshot());
        const CursorContextSnapshot first = *model->snapshot();
        model->setNote(QStringLiteral("kept"));
        model->captureNow();
        QVERIFY(model->snapshot()->id != first.id);
        QCOMPARE(model->note(), QStringLiteral("kept"));
    }

    void captureNowTakesTheFieldTheUserLeft() {
        focus(QStringLiteral("Hello world"), 6);
        model->tick();
        const QUuid first = model->snapshot()->id;
        // The button puts the focus into the inspector itself.
        focus(QStringLiteral("Hello"), 1, ownPid);
        model->captureNow();
        QVERIFY(model->snapshot()->id != first);
        QCOMPARE(model->snapshot()->app.pid, otherPid);
        QCOMPARE(model->snapshot()->strategies[0].textBeforeCursor, QStringLiteral("Hello "));
    }

    // With Live off no tick captures, yet the ticks follow the focus: the button takes the field
    // the user left for it, not the one seen live earlier, nor nothing.
    void notLiveCaptureNowTakesTheFieldTheUserLeft_data() {
        QTest::addColumn<bool>("capturedLiveBefore");
        QTest::newRow("nothing captured before") << false;
        QTest::newRow("another field captured live before") << true;
    }

    void notLiveCaptureNowTakesTheFieldTheUserLeft() {
        QFETCH(bool, capturedLiveBefore);
        Element earlier = focus(QStringLiteral("Earlier field"), 7);
        if (capturedLiveBefore) {
            model->tick();
            model->setNote(QStringLiteral("for the earlier field"));
        }
        model->setLive(false);
        const std::optional<QUuid> shown =
            model->snapshot() ? std::optional(model->snapshot()->id) : std::nullopt;
        Element field = focus(QStringLiteral("Hello world"), 6);
        model->tick();
        QCOMPARE(model->snapshot() ? std::optional(model->snapshot()->id) : std::nullopt, shown);
        Element own = focus(QStringLiteral("sample"), 3, ownPid);
        model->captureNow();
        QVERIFY(model->snapshot());
        QCOMPARE(model->snapshot()->strategies[0].textBeforeCursor, QStringLiteral("Hello "));
        QVERIFY(model->note().isEmpty());
    }

    void doesNotRetryAFailedCapture() {
        Element field = MemoryAccessibilityElement::create();
        field->setProcessId(otherPid);
        desktop.focused = field->handle();
        model->tick();
        QVERIFY(!model->snapshot());
        // The element comes back with the same fingerprint: the ticks leave it alone.
        field->setAttribute(QStringLiteral("AXRole"), QStringLiteral("AXTextField"));
        model->tick();
        QVERIFY(!model->snapshot());
        model->captureNow();
        QVERIFY(model->snapshot());
    }

    void marksACaptureCutShort() {
        Element field = focus(QStringLiteral("Hello world"), 6);
        field->hangReads(QStringLiteral("AXValue"));
        model->tick();
        QVERIFY(model->snapshot()->isCutShort);
        QCOMPARE(model->statusMessage(),
                 QStringLiteral("Capture cut short: the application did not answer in time."));
    }

    void previewsPastes() {
        QVERIFY(!model->productionResult());
        QVERIFY(!model->result(M::emptyField));
        QVERIFY(!model->strategiesDisagree());
        focus(QStringLiteral("Say it"), 4);
        model->setSampleText(QStringLiteral("Hello"));
        model->tick();
        QCOMPARE(model->productionResult(), QStringLiteral("hello"));
        QCOMPARE(model->result(M::nativeValue), QStringLiteral("hello"));
        QCOMPARE(model->result(M::emptyField), QStringLiteral("Hello"));
    }

    void judgesDisagreement_data() {
        QTest::addColumn<QStringList>("befores");
        QTest::addColumn<bool>("disagree");
        QTest::newRow("no method reads") << QStringList() << false;
        QTest::newRow("one method reads text") << QStringList{QStringLiteral("Say ")} << false;
        QTest::newRow("two agree")
            << QStringList{QStringLiteral("Say "), QStringLiteral("So say ")} << false;
        QTest::newRow("two differ")
            << QStringList{QStringLiteral("Say "), QStringLiteral("Done.")} << true;
        QTest::newRow("one reads an empty text")
            << QStringList{QStringLiteral("Say "), QString()} << true;
    }

    void judgesDisagreement() {
        QFETCH(QStringList, befores);
        QFETCH(bool, disagree);
        CursorContextSnapshot snapshot = textAreaSnapshot();
        setReading(snapshot, M::nativeValue, std::nullopt);
        const QList<M> methods = {M::childrenTreeWalk, M::cfRangeLines};
        for (qsizetype i = 0; i < befores.size(); ++i)
            setReading(snapshot, methods[i], befores[i]);
        QCOMPARE(strategiesDisagree(snapshot), disagree);
    }

    void previewsFromTheSnapshot() {
        CursorContextSnapshot snapshot = textAreaSnapshot();
        setReading(snapshot, M::nativeValue, QStringLiteral("Say "));
        QCOMPARE(productionPasteResult(snapshot, QStringLiteral("Hello")), QStringLiteral("hello"));
        QVERIFY(!methodPasteResult(snapshot, M::childrenTreeWalk, QStringLiteral("Hello")));
        setReading(snapshot, M::nativeValue, std::nullopt);
        QCOMPARE(productionPasteResult(snapshot, QStringLiteral("Hello")), QStringLiteral("Hello"));
        QCOMPARE(methodPasteResult(snapshot, M::emptyField, QStringLiteral("Hello")),
                 QStringLiteral("Hello"));
    }

    void exportsTheFixtureAsTyped() {
        QVERIFY(!model->exportedSnapshot());
        focus(QStringLiteral("x"), 0);
        model->tick();
        model->setSampleText(QStringLiteral("Sample"));
        model->setExpectedResult(QStringLiteral("  "));
        const CursorContextSnapshot exported = *model->exportedSnapshot();
        QCOMPARE(exported.sampleText, QStringLiteral("Sample"));
        QCOMPARE(exported.expectedResult, QStringLiteral("  "));
        QVERIFY(!exported.note);
        QVERIFY(!encodeSnapshot(exported).contains("\"note\""));
    }

    void copiesTheReport() {
        model->copyReport();
        QVERIFY(pasteboard.contents.isEmpty());
        QVERIFY(!model->statusMessage());
        focus(QStringLiteral("x"), 0);
        model->tick();
        model->setNote(QStringLiteral("why"));
        pasteboard.copyFromElsewhere(QStringLiteral("old"));
        model->copyReport();
        QCOMPARE(pasteboard.text(), PasteContextInspectorModel::report(*model->exportedSnapshot()));
        QCOMPARE(model->statusMessage(), QStringLiteral("Report copied to the clipboard."));
    }

    void savesTheSnapshot() {
        testing::LogCapture logs;
        model->saveSnapshot();
        QVERIFY(!QDir(folder()).exists());
        focus(QStringLiteral("x"), 0);
        model->tick();
        model->setExpectedResult(QStringLiteral("Hello Hello world"));
        model->saveSnapshot();
        const QString name = PasteContextInspectorModel::snapshotFileName(*model->snapshot());
        QCOMPARE(model->statusMessage(), QStringLiteral("Saved ") + name);
        QVERIFY(
            logs.contains(QStringLiteral("Saved snapshot to ") + QDir(folder()).filePath(name)));
        QFile file(QDir(folder()).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(decodeSnapshot(file.readAll()).expectedResult,
                 QStringLiteral("Hello Hello world"));
        model->saveSnapshot();
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{name});
    }

    void reportsAFailedSave() {
        QFile blocker(folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        focus(QStringLiteral("x"), 0);
        model->tick();
        testing::LogCapture logs;
        model->saveSnapshot();
        QVERIFY(model->statusMessage()->startsWith(QStringLiteral("Save failed: ")));
        QCOMPARE(logs.entries(QStringLiteral("PasteContextInspector")).size(), 1);
        QCOMPARE(logs.entries(QStringLiteral("PasteContextInspector")).first().type, QtWarningMsg);
    }

    void revealsTheFolder() {
        model->revealSnapshotsFolder();
        QVERIFY(QDir(folder()).exists());
        QCOMPARE(fileBrowser.revealed, QStringList{folder()});
    }
};

QTEST_GUILESS_MAIN(TestPasteContextInspectorModel)
#include "tst_paste_context_inspector_model.moc"
