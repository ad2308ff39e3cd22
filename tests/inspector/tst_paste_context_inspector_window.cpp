// The inspector window's views: which method a paste uses, the cursor text, the verdict, the
// enabling of the toolbar in each state, the details card, and pictures of every state.

#include "inspector/paste_context_inspector_model.h"
#include "inspector/window/badge.h"
#include "inspector/window/cursor_text_view.h"
#include "inspector/window/disclosure_group.h"
#include "inspector/window/element_header.h"
#include "inspector/window/element_line.h"
#include "inspector/window/fixture_section.h"
#include "inspector/window/fixture_verdict.h"
#include "inspector/window/inspector_toolbar.h"
#include "inspector/window/method_row.h"
#include "inspector/window/paste_context_inspector_view.h"
#include "inspector/window/paste_context_inspector_window.h"
#include "inspector/window/paste_preview_section.h"
#include "inspector/window/routing_summary.h"
#include "inspector/window/single_line_label.h"
#include "inspector/window/snapshot_details_section.h"
#include "inspector/window/tree_node_view.h"
#include "snapshot_fixtures.h"
#include "support/held_read.h"
#include "support/platform/in_memory_accessibility_desktop.h"
#include "support/platform/in_memory_accessibility_trust.h"
#include "support/platform/in_memory_application_icons.h"
#include "support/platform/in_memory_file_browser.h"
#include "support/platform/in_memory_pasteboard.h"
#include "support/platform/in_memory_running_applications.h"
#include "support/platform/memory_accessibility_element.h"
#include "support/screenshots.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QToolButton>

Q_DECLARE_METATYPE(QList<tavrel::CursorContextMethod>)
Q_DECLARE_METATYPE(std::optional<tavrel::CursorContextMethod>)
Q_DECLARE_METATYPE(QList<tavrel::MethodRow::Role>)
Q_DECLARE_METATYPE(std::optional<tavrel::FixtureVerdict>)

using namespace tavrel;
using namespace tavrel::fixtures;
using namespace tavrel::testing;

namespace {

using M = CursorContextMethod;
using Role = MethodRow::Role;

constexpr qint64 ownPid = 4242;
constexpr qint64 otherPid = 42;
const QString otherBundle = QStringLiteral("org.gnome.TextEditor");

// Notes whether it was ever asked on the main thread, where reading files holds up the window.
class ThreadNotingIcons final : public ApplicationIcons {
public:
    QImage icon(const QString& bundleIdentifier, int side) const override {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            askedOnTheMainThread = true;
        return icons.icon(bundleIdentifier, side);
    }

    InMemoryApplicationIcons icons;
    mutable std::atomic<bool> askedOnTheMainThread = false;
};

// A stand-in for an application's icon: a rounded square with a letter.
QImage applicationIconImage() {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x35, 0x84, 0xe4));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(36);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("T"));
    return image;
}

CursorContextRule ruleTrying(QList<CursorContextMethod> methods) {
    return {QStringLiteral("Test rule"), ElementPattern::always(), std::move(methods),
            QStringLiteral("For the test.")};
}

} // namespace

class TestPasteContextInspectorWindow : public QObject {
    Q_OBJECT

    InMemoryAccessibilityDesktop desktop;
    InMemoryRunningApplications applications;
    InMemoryPasteboard pasteboard;
    InMemoryFileBrowser fileBrowser;
    InMemoryAccessibilityTrust trust;
    std::unique_ptr<ThreadNotingIcons> icons;
    // Waited for at the end of each test, before the icons go.
    QThreadPool iconReads;
    std::shared_ptr<MemoryAccessibilityElement> element;
    std::unique_ptr<QTemporaryDir> home;

    QString folder() const { return home->filePath(QStringLiteral("PasteContextSnapshots")); }

    std::unique_ptr<PasteContextInspectorView> makeView(ApplicationIcons* shownIcons = nullptr) {
        auto* model =
            new PasteContextInspectorModel(AccessibilityPermissionService(trust), desktop,
                                           applications, pasteboard, fileBrowser, folder(), ownPid);
        return std::make_unique<PasteContextInspectorView>(
            model, folder(), shownIcons ? shownIcons : icons.get(), iconReads);
    }

    void focus(const QString& text, qsizetype cursor) {
        element = MemoryAccessibilityElement::createText(text, cursor);
        element->setProcessId(otherPid);
        desktop.focused = element->handle();
    }

    static QStringList badges(const PasteContextInspectorView& view) {
        QStringList shown;
        for (const MethodRow* row : view.pastePreview()->methodRows()) {
            const Badge* badge = row->findChild<Badge*>();
            shown << (badge ? badge->text() : QString());
        }
        return shown;
    }

private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(
            QStringLiteral("fr.tavrel.vivazid.CursorContextReader=false"));
        applications.applications.insert(
            otherPid, RunningApplication{otherBundle, QStringLiteral("Text Editor")});
    }

    void init() {
        home = std::make_unique<QTemporaryDir>();
        desktop.focused = {};
        trust = InMemoryAccessibilityTrust();
        icons = std::make_unique<ThreadNotingIcons>();
        icons->icons.setIcon(otherBundle, applicationIconImage());
        pasteboard.contents.clear();
        fileBrowser.revealed.clear();
        useDarkPalette(false);
    }

    void cleanup() { iconReads.waitForDone(); }

    void methodRoles_data() {
        QTest::addColumn<QList<M>>("ruleMethods");
        QTest::addColumn<std::optional<M>>("usedMethod");
        QTest::addColumn<QList<Role>>("roles");
        const QList<M> two{M::cfRangeLines, M::nativeValue};
        // Roles in method order: nativeValue, childrenTreeWalk, ..., cfRangeLines, ...
        QTest::newRow("second method read")
            << two << std::optional<M>(M::nativeValue)
            << QList<Role>{Role::used,     Role::unused, Role::unused, Role::unused,
                           Role::fallback, Role::unused, Role::unused, Role::unused};
        QTest::newRow("none read")
            << two << std::optional<M>()
            << QList<Role>{Role::fallback, Role::unused, Role::unused, Role::unused,
                           Role::fallback, Role::unused, Role::unused, Role::unused};
        QTest::newRow("rule tries nothing")
            << QList<M>{} << std::optional<M>()
            << QList<Role>{Role::unused, Role::unused, Role::unused, Role::unused,
                           Role::unused, Role::unused, Role::unused, Role::unused};
    }

    void methodRoles() {
        QFETCH(QList<M>, ruleMethods);
        QFETCH(std::optional<M>, usedMethod);
        QFETCH(QList<Role>, roles);
        const CursorContextRule rule = ruleTrying(ruleMethods);
        const CursorContextResolution resolution =
            usedMethod ? CursorContextResolution(rule, *usedMethod, CursorReading{})
                       : CursorContextResolution(rule);
        QList<Role> found;
        for (const M method : M::allCases())
            found << methodRole(method, resolution);
        QCOMPARE(found, roles);
        QCOMPARE(MethodRow::badgeText(Role::used), QStringLiteral("USED WHEN PASTING"));
        QCOMPARE(MethodRow::badgeText(Role::fallback), QStringLiteral("FALLBACK"));
        QVERIFY(!MethodRow::badgeText(Role::unused));
    }

    void routingTexts() {
        const CursorContextRule rule = ruleTrying({M::textMarkerParagraphs, M::nativeValue});
        QCOMPARE(
            RoutingSummary::triesText(rule),
            QStringLiteral("Tries: TextMarker paragraphs \u2192 AXValue + AXSelectedTextRange"));
        QCOMPARE(RoutingSummary::triesText(ruleTrying({})),
                 QStringLiteral("Tries: nothing, pastes unchanged"));
        QCOMPARE(RoutingSummary::resultText(CursorContextResolution(rule), QStringLiteral("Hi")),
                 QStringLiteral("Pasting gives \"Hi\" (unchanged, no method could read)"));
        QCOMPARE(RoutingSummary::resultText(
                     CursorContextResolution(rule, M::nativeValue, CursorReading{}),
                     QStringLiteral("a\nb")),
                 QStringLiteral("Pasting gives \"a\\nb\""));
    }

    void verdicts_data() {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<std::optional<QString>>("production");
        QTest::addColumn<std::optional<FixtureVerdict>>("verdict");
        const std::optional<QString> hello(QStringLiteral(" Hello"));
        QTest::newRow("nothing expected") << QString() << hello << std::optional<FixtureVerdict>();
        QTest::newRow("no production")
            << QStringLiteral("x") << std::optional<QString>() << std::optional<FixtureVerdict>();
        QTest::newRow("equal") << QStringLiteral(" Hello") << hello
                               << std::optional<FixtureVerdict>(FixtureVerdict{
                                      true, QStringLiteral("Production matches the expectation")});
        QTest::newRow("canonically equal")
            << QStringLiteral("Caf\u00E9") << std::optional<QString>(QStringLiteral("Cafe\u0301"))
            << std::optional<FixtureVerdict>(
                   FixtureVerdict{true, QStringLiteral("Production matches the expectation")});
        QTest::newRow("different, line feed quoted")
            << QStringLiteral("Hello") << std::optional<QString>(QStringLiteral("\nHello"))
            << std::optional<FixtureVerdict>(
                   FixtureVerdict{false, QStringLiteral("Production gives \"\\nHello\"")});
        QTest::newRow("spaces only are an expectation")
            << QStringLiteral("  ") << hello
            << std::optional<FixtureVerdict>(
                   FixtureVerdict{false, QStringLiteral("Production gives \" Hello\"")});
    }

    void verdicts() {
        QFETCH(QString, expected);
        QFETCH(std::optional<QString>, production);
        QFETCH(std::optional<FixtureVerdict>, verdict);
        QCOMPARE(FixtureVerdict::of(expected, production), verdict);
    }

    void cursorTextRuns_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<std::optional<QString>>("after");
        QTest::addColumn<QString>("shownBefore");
        QTest::addColumn<QString>("shownAfter");
        const QString longBefore = QString(60, QLatin1Char('x')) + QString(240, QLatin1Char('y'));
        QTest::newRow("last 240 before") << longBefore << std::optional<QString>()
                                         << QString(240, QLatin1Char('y')) << QString();
        QTest::newRow("first 80 after")
            << QString()
            << std::optional<QString>(QString(80, QLatin1Char('a')) + QStringLiteral("b"))
            << QString() << QString(80, QLatin1Char('a'));
        // A letter with its combining mark is one character: 240 of them keep every mark.
        const QString accented =
            QString(241, QLatin1Char('e')).replace(QLatin1String("e"), QStringLiteral("e\u0301"));
        QTest::newRow("combined characters count once")
            << accented << std::optional<QString>() << accented.mid(2) << QString();
        QTest::newRow("substitutions")
            << QStringLiteral("a\tb\u00A0c\nd") << std::optional<QString>(QStringLiteral("\n\te"))
            << QStringLiteral("a\u21E5b\u237Dc\u21B5\nd") << QStringLiteral("\u21B5\n\u21E5e");
        QTest::newRow("empty field")
            << QString() << std::optional<QString>(QString()) << QString() << QString();
    }

    void cursorTextRuns() {
        QFETCH(QString, before);
        QFETCH(std::optional<QString>, after);
        QFETCH(QString, shownBefore);
        QFETCH(QString, shownAfter);
        QCOMPARE(CursorTextRuns::of(before, after), (CursorTextRuns{shownBefore, shownAfter}));
    }

    void elementAndTreeLines() {
        CursorContextSnapshot::ElementSummary summary;
        summary.role = QStringLiteral("AXGroup");
        summary.subrole = QStringLiteral("AXEditor");
        summary.identifier = QStringLiteral("body");
        summary.domClassList = {QStringLiteral("monaco"), QStringLiteral("focused")};
        summary.description = QStringLiteral("Editor");
        QCOMPARE(ElementLine::text(summary),
                 QStringLiteral("AXGroup / AXEditor #body .monaco.focused \"Editor\""));
        CursorContextSnapshot::TreeNode node;
        node.role = QStringLiteral("AXStaticText");
        node.numberOfCharacters = 5;
        node.selectedRange = CursorContextSnapshot::RangeInfo{2, 1};
        node.domClassList = {QStringLiteral("line")};
        node.valuePreview = QStringLiteral("a\tb");
        QCOMPARE(TreeNodeView::nodeLine(node),
                 QStringLiteral("AXStaticText  chars=5  sel=2+1  .line  \"a\\tb\""));
        QCOMPARE(TreeNodeView::nodeLine(CursorContextSnapshot::TreeNode{}), QString());
    }

    // Read from the desktop entries off the main thread, once per application.
    void headerShowsTheApplicationIcon() {
        auto view = makeView();
        trust.trusted = true;
        focus(QStringLiteral("Hello world"), 6);
        view->model().tick();
        QTRY_VERIFY(view->elementHeader()->applicationIcon());
        QVERIFY(!view->elementHeader()->applicationIcon()->pixmap().isNull());
        QVERIFY(!icons->askedOnTheMainThread);
        element->document()->setCursor(7);
        view->model().tick();
        QVERIFY(view->elementHeader()->applicationIcon());
        QCOMPARE(icons->icons.lookups, 1);
    }

    void headerWithoutAnIconShowsNone() {
        icons = std::make_unique<ThreadNotingIcons>();
        auto view = makeView();
        trust.trusted = true;
        focus(QStringLiteral("Hello world"), 6);
        view->model().tick();
        QTRY_COMPARE(icons->icons.lookups, 1);
        QCoreApplication::processEvents();
        QVERIFY(!view->elementHeader()->applicationIcon());
    }

    // An icon is read from desktop entries and an icon theme, which may take long; the window
    // must not wait for the read as it closes.
    void closingWaitsForNoIconRead() {
        HeldRead read;
        HeldIcons heldIcons(read);
        auto view = makeView(&heldIcons);
        trust.trusted = true;
        focus(QStringLiteral("Hello world"), 6);
        view->model().tick();
        QTRY_VERIFY(read.started.available() > 0);

        view.reset();
        read.mayEnd.release();
        QVERIFY(read.ended.tryAcquire(1, 15000));
        QVERIFY2(read.endedWhenLetGo, "the window waited for the icon's read as it closed");
    }

    // The caption names the repository's folder whose snapshots the tests replay.
    void fixtureCaptionNamesTheRepositorysFixtureFolder() {
        auto view = makeView();
        const QString caption = view->fixture()->caption().value_or(QString());
        static const QRegularExpression named(
            QStringLiteral("copy the JSON into (\\S+) to make it a regression test\\.$"));
        const QRegularExpressionMatch match = named.match(caption);
        QVERIFY2(match.hasMatch(), qPrintable(caption));
        const QString folder = match.captured(1);
        QVERIFY2(QDir::isRelativePath(folder), qPrintable(folder));
        QVERIFY2(!QDir(QStringLiteral(TAVREL_SOURCE_DIR "/") + folder)
                      .entryList({QStringLiteral("*.json")}, QDir::Files)
                      .isEmpty(),
                 qPrintable(folder + QStringLiteral(" holds no snapshot")));
    }

    void headerRows() {
        CursorContextSnapshot::ElementSummary element;
        element.role = QStringLiteral("AXTextArea");
        element.identifier = QString();
        element.placeholder = QStringLiteral("Write here");
        element.domClassList = {QStringLiteral("a"), QStringLiteral("b")};
        element.selectedRange = CursorContextSnapshot::RangeInfo{6, 2};
        element.numberOfCharacters = 11;
        element.title = QStringLiteral("never shown");
        const QList<QPair<QString, QString>> expected{
            {QStringLiteral("Role"), QStringLiteral("AXTextArea")},
            {QStringLiteral("Placeholder"), QStringLiteral("Write here")},
            {QStringLiteral("DOM classes"), QStringLiteral("a b")},
            {QStringLiteral("Selection"), QStringLiteral("location 6, length 2")},
            {QStringLiteral("Characters"), QStringLiteral("11")}};
        QCOMPARE(ElementHeader::rows(element), expected);
    }

    void detailsWithoutTreeHaveNoTreeGroup() {
        CursorContextSnapshot snapshot = textAreaSnapshot();
        SnapshotDetailsSection details;
        details.showSnapshot(snapshot);
        details.show();
        QVERIFY(details.treeGroup()->isVisible());
        QCOMPARE(details.attributesGroup()->title(), QStringLiteral("Attributes (4)"));
        QCOMPARE(details.actionsGroup()->title(), QStringLiteral("Actions (0)"));
        QVERIFY(!details.attributesGroup()->isExpanded());
        QVERIFY(details.treeGroup()->content()->findChild<TreeNodeView*>());
        snapshot.tree.reset();
        details.showSnapshot(snapshot);
        QVERIFY(!details.treeGroup()->isVisible());
        // The line above the tree group goes with it: three lines between four groups remain.
        int lines = 0;
        for (const QWidget* child : details.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            lines += child->inherits("tavrel::SeparatorLine") && child->isVisible();
        QCOMPARE(lines, 3);
    }

    void ancestorsIndentTenPointsPerLevel() {
        CursorContextSnapshot snapshot = textAreaSnapshot();
        snapshot.ancestors = QList<CursorContextSnapshot::ElementSummary>(5, snapshot.element);
        SnapshotDetailsSection details;
        details.showSnapshot(snapshot);
        QList<int> indents;
        for (const ElementLine* line :
             details.ancestorsGroup()->content()->findChildren<ElementLine*>())
            indents << line->contentsMargins().left();
        QCOMPARE(indents, (QList<int>{0, 10, 20, 30, 40}));
        QCOMPARE(details.ancestorsGroup()->title(), QStringLiteral("Ancestors (5)"));
    }

    void truncatedTreeNodeSaysSo() {
        CursorContextSnapshot::TreeNode root;
        root.role = QStringLiteral("AXGroup");
        root.children = QList<CursorContextSnapshot::TreeNode>{CursorContextSnapshot::TreeNode{}};
        root.isTruncated = true;
        TreeNodeView view(root, true);
        QVERIFY(view.group() && view.group()->isExpanded());
        const QList<QLabel*> notes = view.findChildren<QLabel*>(QStringLiteral("truncationNote"));
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first()->text(), QStringLiteral(" \u2026 more children not loaded"));
    }

    // Live, Capture now: always; Copy report and Save: only with a snapshot, whatever the trust.
    void enablingAndStates() {
        auto view = makeView();
        InspectorToolbar* toolbar = view->toolbar();
        auto check = [&](PasteContextInspectorView::State state, bool withSnapshot) {
            QCOMPARE(view->state(), state);
            QVERIFY(toolbar->liveSwitch()->isEnabled());
            QVERIFY(toolbar->captureButton()->isEnabled());
            QCOMPARE(toolbar->copyButton()->isEnabled(), withSnapshot);
            QCOMPARE(toolbar->saveMenu()->isEnabled(), withSnapshot);
            QCOMPARE(toolbar->saveSnapshotAction()->isEnabled(), withSnapshot);
        };
        check(PasteContextInspectorView::State::accessNeeded, false);
        trust.trusted = true;
        view->model().tick();
        check(PasteContextInspectorView::State::noSnapshot, false);
        focus(QStringLiteral("Hello world"), 6);
        view->model().tick();
        check(PasteContextInspectorView::State::snapshot, true);
        trust.trusted = false;
        view->model().tick();
        check(PasteContextInspectorView::State::accessNeeded, true);
    }

    void grantAccessAsksForTrust() {
        auto view = makeView();
        trust.grantOnRequest = true;
        view->grantButton()->click();
        QTRY_COMPARE(trust.requestCount, 1);
        view->model().tick();
        QCOMPARE(view->state(), PasteContextInspectorView::State::noSnapshot);
    }

    void pollsOnlyWhileShown() {
        auto view = makeView();
        QVERIFY(!view->model().isUpdatingLive());
        view->show();
        QVERIFY(view->model().isUpdatingLive());
        view->hide();
        QVERIFY(!view->model().isUpdatingLive());
    }

    void contentFollowsTheModel() {
        auto view = makeView();
        trust.trusted = true;
        focus(QStringLiteral("Hello\nworld"), 6);
        view->model().tick();
        const QList<MethodRow*> rows = view->pastePreview()->methodRows();
        QCOMPARE(rows.size(), 8);
        QCOMPARE(view->elementHeader()->ruleChip()->text(),
                 view->model().snapshot()->productionResolution().rule().name);
        QVERIFY(badges(*view).contains(QStringLiteral("USED WHEN PASTING")));
        // Typing a sample changes every result; an expectation gives a verdict.
        view->pastePreview()->sampleField()->setText(QString());
        QTest::keyClicks(view->pastePreview()->sampleField(), QStringLiteral("hi"));
        QCOMPARE(view->model().sampleText(), QStringLiteral("hi"));
        const QString production = *view->model().productionResult();
        QCOMPARE(view->fixture()->expectedField()->placeholderText(), production);
        QVERIFY(view->fixture()->verdictText().isEmpty());
        QTest::keyClicks(view->fixture()->expectedField(), production);
        QCOMPARE(view->fixture()->verdictText(),
                 QStringLiteral("Production matches the expectation"));
        QTest::keyClicks(view->fixture()->expectedField(), QStringLiteral("!"));
        QVERIFY(view->fixture()->verdictText().startsWith(QStringLiteral("Production gives ")));
        // The rows were built again for the new sample. The empty-field row always reads: an
        // empty text, nil chips, no line break.
        const MethodRow* empty = view->pastePreview()->methodRows().last();
        QCOMPARE(empty->method(), M(M::emptyField));
        QVERIFY(empty->findChild<CursorTextView*>());
        QStringList chips;
        for (const QLabel* value : empty->findChildren<QLabel*>(QStringLiteral("value")))
            chips << value->text();
        QCOMPARE(chips, (QStringList{QStringLiteral("nil"), QStringLiteral("nil"),
                                     QStringLiteral("\"no\"")}));
    }

    void toolbarCallsTheModel() {
        auto view = makeView();
        trust.trusted = true;
        focus(QStringLiteral("Hello world"), 6);
        view->model().tick();
        view->toolbar()->copyButton()->click();
        QVERIFY(pasteboard.contents.size() == 1);
        QCOMPARE(view->toolbar()->status()->fullText(),
                 QStringLiteral("Report copied to the clipboard."));
        view->toolbar()->saveMenu()->click();
        QVERIFY(view->toolbar()->status()->fullText().startsWith(QStringLiteral("Saved ")));
        QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 1);
        view->toolbar()->revealFolderAction()->trigger();
        QCOMPARE(fileBrowser.revealed, QStringList{folder()});
        view->toolbar()->liveSwitch()->click();
        QVERIFY(!view->model().isLive());
    }

    void screenshots_data() { addPaletteRows(); }

    void screenshots() {
        QFETCH(bool, dark);
        useDarkPalette(dark);
        const QString suffix = paletteSuffix(dark);
        auto* model =
            new PasteContextInspectorModel(AccessibilityPermissionService(trust), desktop,
                                           applications, pasteboard, fileBrowser, folder(), ownPid);
        PasteContextInspectorWindow window(model, folder(), icons.get(), iconReads);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(
            !saveScreenshot(window, QStringLiteral("inspector-access-needed") + suffix).isNull());
        trust.trusted = true;
        model->tick();
        QVERIFY(!saveScreenshot(window, QStringLiteral("inspector-no-snapshot") + suffix).isNull());
        focus(QStringLiteral("Dear team,\nthe build is green.\tnext\u00A0step"), 30);
        model->tick();
        model->setExpectedResult(QStringLiteral("Hello world"));
        model->copyReport();
        QTRY_VERIFY(window.view()->elementHeader()->applicationIcon());
        QVERIFY(!saveScreenshot(window, QStringLiteral("inspector-content") + suffix).isNull());
        window.resize(560, 2200);
        window.view()->details()->attributesGroup()->setExpanded(true);
        window.view()->details()->ancestorsGroup()->setExpanded(true);
        window.view()->details()->treeGroup()->setExpanded(true);
        QVERIFY(
            !saveScreenshot(window, QStringLiteral("inspector-content-full") + suffix).isNull());
        useDarkPalette(false);
    }
};

QTEST_MAIN(TestPasteContextInspectorWindow)
#include "tst_paste_context_inspector_window.moc"
