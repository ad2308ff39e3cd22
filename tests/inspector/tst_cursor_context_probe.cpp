// The capture probe on in-memory accessibility trees: limits, descriptions, fingerprints,
// password fields and hung applications.

#include "inspector/attribute_description.h"
#include "inspector/character_cuts.h"
#include "inspector/cursor_context_probe.h"
#include "inspector/snapshot_json.h"
#include "snapshot_fixtures.h"
#include "support/platform/in_memory_running_applications.h"
#include "support/platform/memory_accessibility_element.h"

#include <QLoggingCategory>
#include <QTest>
#include <QThread>
#include <QTimeZone>

using namespace tavrel;

namespace {

using Element = std::shared_ptr<MemoryAccessibilityElement>;
using Snapshot = CursorContextSnapshot;

class FocusDesktop final : public AccessibilityDesktop {
public:
    AccessibilityElement focusedElement() override { return focused; }
    AccessibilityElement focused;
};

QString attributeValue(const Snapshot& snapshot, const QString& name) {
    for (const Snapshot::AttributeReading& attribute : snapshot.attributes) {
        if (attribute.name == name)
            return attribute.value;
    }
    return QStringLiteral("<missing>");
}

int nodeCount(const Snapshot::TreeNode& node) {
    int count = 1;
    for (const Snapshot::TreeNode& child : node.children.value_or(QList<Snapshot::TreeNode>()))
        count += nodeCount(child);
    return count;
}

// A chain of nested groups, the given number of levels deep: its root and its leaf.
std::pair<Element, Element> nestedGroups(int levels) {
    Element root = MemoryAccessibilityElement::create(QStringLiteral("AXGroup"));
    Element current = root;
    for (int i = 0; i < levels; ++i) {
        Element child = MemoryAccessibilityElement::create(QStringLiteral("AXGroup"));
        current->appendChild(child);
        current = child;
    }
    return {root, current};
}

} // namespace

class TestCursorContextProbe : public QObject {
    Q_OBJECT

    FocusDesktop desktop;
    InMemoryRunningApplications applications;

    CursorContextProbe probe() { return CursorContextProbe(desktop, applications); }

    Element focusText(const QString& text, qsizetype cursor) {
        Element element = MemoryAccessibilityElement::createText(text, cursor);
        element->setProcessId(42);
        desktop.focused = element->handle();
        return element;
    }

private Q_SLOTS:
    void initTestCase() {
        // The readers' own account of every read.
        QLoggingCategory::setFilterRules(QStringLiteral("fr.tavrel.vivazid.*=false"));
    }

    void init() {
        desktop.focused = {};
        applications.applications.clear();
    }

    void noFocusGivesNothing() {
        QVERIFY(!probe().focusedFingerprint());
        QVERIFY(!probe().capture());
    }

    void capturesASmallTree() {
        applications.applications.insert(
            42, RunningApplication{QStringLiteral("org.example.Notes"), QStringLiteral("Notes")});
        Element parent = MemoryAccessibilityElement::create(QStringLiteral("AXGroup"));
        parent->setAttribute(QStringLiteral("AXDOMClassList"),
                             QStringList{QStringLiteral("editor")});
        Element field = focusText(QStringLiteral("Hello world"), 6);
        field->setActionNames({QStringLiteral("AXShowMenu"), QStringLiteral("AXPress")});
        field->setAttribute(QStringLiteral("AXURL"), QStringLiteral("https://example.com/a"));
        parent->appendChild(field);
        std::optional<Snapshot> snapshot = probe().capture();
        QVERIFY(snapshot);
        QVERIFY(!snapshot->id.isNull());
        QCOMPARE(snapshot->capturedAt.time().msec(), 0);
        snapshot->id = QUuid::fromString(QStringLiteral("6f1c2d3e-4a5b-4c6d-8e7f-90a1b2c3d4e5"));
        snapshot->capturedAt = QDateTime(QDate(2026, 1, 31), QTime(9, 15), QTimeZone::utc());
        const QString json = QString::fromUtf8(encodeSnapshot(*snapshot));
        QCOMPARE(json.split(QLatin1Char('\n')),
                 QString::fromUtf8(fixtures::golden(QStringLiteral("small_tree_capture.json")))
                     .split(QLatin1Char('\n')));
        QCOMPARE(snapshot->strategies.size(), 8);
        QCOMPARE(snapshot->strategies[0].textBeforeCursor, QStringLiteral("Hello "));
        QCOMPARE(snapshot->strategies[0].textAfterCursor, QStringLiteral("world"));
        QCOMPARE(attributeValue(*snapshot, QStringLiteral("AXURL")),
                 QStringLiteral("https://example.com/a"));
        QVERIFY(!snapshot->isCutShort);
        QVERIFY(!snapshot->isPasswordField);
    }

    void unknownProcessGivesNoApplication() {
        Element field = focusText(QStringLiteral("x"), 1);
        field->setProcessId(std::nullopt);
        const std::optional<Snapshot> snapshot = probe().capture();
        QCOMPARE(snapshot->app, (Snapshot::AppInfo{std::nullopt, std::nullopt, -1}));
        QCOMPARE(probe().focusedFingerprint()->pid, -1);
    }

    void cutsMethodTexts() {
        const QString before = QString(500, QLatin1Char('b'));
        const QString after = QString(120, QLatin1Char('a'));
        Element field = focusText(QLatin1Char('X') + before + after + QLatin1Char('Y'), 501);
        const Snapshot snapshot = *probe().capture();
        QCOMPARE(snapshot.strategies[0].textBeforeCursor, before);
        QCOMPARE(snapshot.strategies[0].textAfterCursor, after);
        // Without a selected range the native value reads nothing; its entry stays.
        field->removeAttribute(QStringLiteral("AXSelectedTextRange"));
        const Snapshot::StrategyReading unread = probe().capture()->strategies[0];
        QCOMPARE(unread.name, QStringLiteral("AXValue + AXSelectedTextRange"));
        QCOMPARE(unread.summary, QStringLiteral("Full AXValue split at the selection start."));
        QVERIFY(!unread.textBeforeCursor && !unread.textAfterCursor);
    }

    void cutsAttributeValues_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("described");
        const QString full = QString(400, QLatin1Char('v'));
        QTest::newRow("400 stays whole") << full << full;
        QTest::newRow("401 is cut")
            << full + QLatin1Char('w') << full + QStringLiteral("\u2026 (401 chars)");
    }

    void cutsAttributeValues() {
        QFETCH(QString, value);
        QFETCH(QString, described);
        Element field = focusText(QStringLiteral("x"), 0);
        field->setAttribute(QStringLiteral("AXHelp"), value);
        QCOMPARE(attributeValue(*probe().capture(), QStringLiteral("AXHelp")), described);
    }

    void describesValues() {
        const QList<std::pair<AccessibilityValue, QString>> cases = {
            {AccessibilityValue(), QStringLiteral("nil")},
            {AccessibilityValue(QStringLiteral("a/b")), QStringLiteral("a/b")},
            {AccessibilityValue(qint64(-3)), QStringLiteral("-3")},
            {AccessibilityValue(QStringList{QStringLiteral("a"), QStringLiteral("b")}),
             QStringLiteral("[a, b]")},
            {AccessibilityValue(QStringList()), QStringLiteral("[]")},
            {AccessibilityValue(TextRange{2, 5}),
             QStringLiteral("CFRange(location: 2, length: 5)")},
            {AccessibilityValue(QList<AccessibilityElement>{{}, {}}),
             QStringLiteral("[<AXUIElement>, <AXUIElement>]")},
        };
        for (const auto& [value, described] : cases)
            QCOMPARE(describeAttributeValue(value), described);
    }

    void failedReadsNameTheirCode() {
        Element field = focusText(QStringLiteral("x"), 0);
        field->setAttribute(QStringLiteral("AXTitle"), QStringLiteral("t"));
        field->failReads(QStringLiteral("AXTitle"));
        QCOMPARE(attributeValue(*probe().capture(), QStringLiteral("AXTitle")),
                 QStringLiteral("<unavailable: -25212>"));
    }

    void sortsNames() {
        Element field = focusText(QStringLiteral("x"), 0);
        field->setActionNames({QStringLiteral("b"), QStringLiteral("a")});
        field->setParameterizedAttribute(QStringLiteral("AAFirst"), [](const AccessibilityValue&) {
            return AccessibilityValue();
        });
        const Snapshot snapshot = *probe().capture();
        QCOMPARE(snapshot.actions, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(snapshot.parameterizedAttributes.first(), QStringLiteral("AAFirst"));
        QStringList names;
        for (const auto& attribute : snapshot.attributes)
            names << attribute.name;
        QStringList sortedNames = names;
        sortedNames.sort();
        QCOMPARE(names, sortedNames);
    }

    void boundsTheTreeByNodes() {
        Element root = MemoryAccessibilityElement::create(QStringLiteral("AXList"));
        for (int i = 0; i < 400; ++i)
            root->appendChild(MemoryAccessibilityElement::create(QStringLiteral("AXStaticText")));
        desktop.focused = root->handle();
        const Snapshot::TreeNode tree = *probe().capture()->tree;
        QCOMPARE(nodeCount(tree), 300);
        QVERIFY(tree.isTruncated);
        QCOMPARE(tree.children->size(), 299);
        QCOMPARE(tree.children->last().id, QStringLiteral("root.298"));
        for (const Snapshot::TreeNode& child : *tree.children)
            QVERIFY(!child.children && !child.isTruncated);
    }

    void boundsTheTreeByDepth() {
        const auto [root, leaf] = nestedGroups(8);
        desktop.focused = root->handle();
        const Snapshot::TreeNode tree = *probe().capture()->tree;
        const Snapshot::TreeNode* node = &tree;
        for (int depth = 0; depth < 6; ++depth) {
            QVERIFY2(node->children && node->children->size() == 1, qPrintable(node->id));
            QVERIFY(!node->isTruncated);
            node = &node->children->first();
        }
        QCOMPARE(node->id, QStringLiteral("root.0.0.0.0.0.0"));
        QVERIFY(!node->children);
        QVERIFY(node->isTruncated);
    }

    void boundsTheAncestors() {
        const auto [root, leaf] = nestedGroups(15);
        desktop.focused = leaf->handle();
        QCOMPARE(probe().capture()->ancestors.size(), 12);
        CursorContextProbe none = probe();
        none.maxAncestors = 0;
        QVERIFY(none.capture()->ancestors.isEmpty());
    }

    void fingerprintsFollowTheCursorAndTheElement() {
        Element field = focusText(QStringLiteral("Hello"), 2);
        const auto first = probe().focusedFingerprint();
        QCOMPARE(probe().focusedFingerprint(), first);
        QCOMPARE(first->numberOfCharacters, std::nullopt);
        QCOMPARE(first->selectedRange, (Snapshot::RangeInfo{2, 0}));
        field->document()->setCursor(3);
        QVERIFY(probe().focusedFingerprint() != first);
        field->document()->setCursor(2);
        QCOMPARE(probe().focusedFingerprint(), first);
        focusText(QStringLiteral("Hello"), 2);
        QVERIFY(probe().focusedFingerprint()->elementHash != first->elementHash);
    }

    void keepsNoTextOfPasswordFields() {
        const QString secret = QStringLiteral("hunter2secret");
        Element field = focusText(secret, 6);
        field->setAttribute(QStringLiteral("AXSubrole"), QStringLiteral("AXSecureTextField"));
        field->setAttribute(QStringLiteral("AXNumberOfCharacters"), qint64(secret.size()));
        const Snapshot snapshot = *probe().capture();
        QVERIFY(snapshot.isPasswordField);
        for (const Snapshot::StrategyReading& strategy : snapshot.strategies)
            QVERIFY2(!strategy.textBeforeCursor && !strategy.textAfterCursor,
                     qPrintable(strategy.name));
        QCOMPARE(attributeValue(snapshot, QStringLiteral("AXValue")),
                 QStringLiteral("<not captured: password field>"));
        const QByteArray json = encodeSnapshot(snapshot);
        QVERIFY(!json.contains("hunter"));
        QVERIFY(!json.contains("secret"));
        QVERIFY(!json.contains("\"numberOfCharacters\""));
        QVERIFY(json.contains("\"isPasswordField\": true"));
    }

    void hungApplicationEndsTheCaptureCutShort() {
        Element parent = MemoryAccessibilityElement::create(QStringLiteral("AXGroup"));
        Element field = focusText(QStringLiteral("Hello world"), 6);
        parent->appendChild(field);
        field->hangReads(QStringLiteral("AXSelectedTextRange"));
        const std::optional<Snapshot> snapshot = probe().capture();
        QVERIFY(snapshot);
        QVERIFY(snapshot->isCutShort);
        QCOMPARE(snapshot->element.role, QStringLiteral("AXTextArea"));
        QVERIFY(!snapshot->strategies[0].textBeforeCursor);
        QVERIFY(snapshot->ancestors.isEmpty());
        // The element's summary is read up to the hung read; nothing is asked of it after.
        const int reads = field->readCount();
        QVERIFY2(reads <= 11, qPrintable(QString::number(reads)));
        // The next capture has a deadline of its own.
        QCOMPARE(probe().capture()->element.role, QStringLiteral("AXTextArea"));
    }

    void slowMethodLeavesTimeForTheOthers() {
        Element field = focusText(QStringLiteral("Hello world"), 6);
        field->setParameterizedAttribute(QStringLiteral("AXLineForIndex"),
                                         [](const AccessibilityValue&) {
                                             QThread::msleep(60);
                                             return AccessibilityValue(qint64(0));
                                         });
        CursorContextProbe slowProbe = probe();
        slowProbe.methodBudget = std::chrono::milliseconds(20);
        const Snapshot snapshot = *slowProbe.capture();
        QVERIFY(snapshot.isCutShort);
        QCOMPARE(snapshot.strategies[4].name, QStringLiteral("CFRange line by line"));
        QVERIFY(!snapshot.strategies[4].textBeforeCursor);
        QCOMPARE(snapshot.strategies[6].textBeforeCursor, QStringLiteral("Hello "));
        QCOMPARE(attributeValue(snapshot, QStringLiteral("AXValue")),
                 QStringLiteral("Hello world"));
    }

    void goneElementGivesNothing() {
        Element field = MemoryAccessibilityElement::create();
        desktop.focused = field->handle();
        QVERIFY(!probe().capture());
    }
};

QTEST_GUILESS_MAIN(TestCursorContextProbe)
#include "tst_cursor_context_probe.moc"
