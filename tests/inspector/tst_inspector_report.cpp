// The Markdown report of a snapshot, byte for byte, and the quoting it shares with the window.

#include "inspector/inspector_report.h"
#include "inspector/quoted_text.h"
#include "snapshot_fixtures.h"

#include <QTest>

using namespace tavrel;
using namespace tavrel::fixtures;

namespace {

using M = CursorContextMethod;

// Nothing reads for the rule; one other method read a long text ending in a line feed.
CursorContextSnapshot unreadSnapshot() {
    CursorContextSnapshot snapshot = textAreaSnapshot();
    setReading(snapshot, M::nativeValue, std::nullopt);
    setReading(snapshot, M::cfRangeLines, QString(499, QLatin1Char('a')) + QLatin1Char('\n'));
    snapshot.app = {QStringLiteral("Editor"), QStringLiteral("org.example.Editor"), 7};
    snapshot.element.roleDescription = QStringLiteral("text area");
    snapshot.element.identifier.reset();
    snapshot.element.selectedRange.reset();
    snapshot.element.domClassList = {QStringLiteral("a"), QStringLiteral("b")};
    snapshot.expectedResult = QStringLiteral("\n");
    snapshot.note = QStringLiteral("first\n## not a heading");
    snapshot.attributes.clear();
    snapshot.parameterizedAttributes.clear();
    snapshot.ancestors = {{}, {}, {}};
    snapshot.ancestors[0].role = QStringLiteral("AXGroup");
    snapshot.ancestors[2].subrole = QStringLiteral("AXSecureTextField");
    return snapshot;
}

QStringList linesOf(const QString& report) {
    return report.split(QLatin1Char('\n'));
}

} // namespace

class TestInspectorReport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printsTheReport() {
        QCOMPARE(inspectorReport(textAreaSnapshot()),
                 QString::fromUtf8(golden(QStringLiteral("text_area_report.md"))));
    }

    // Names come from other applications: a "%1" in them is text, not a place for the pid.
    void headerKeepsPercentSignsOfNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bundleIdentifier");
        QTest::addColumn<QString>("header");
        QTest::newRow("%1 in the name")
            << QStringLiteral("Notes 100%1") << QStringLiteral("org.example.Notes")
            << QStringLiteral("## Notes 100%1 (org.example.Notes, pid 7)");
        QTest::newRow("%2 in the name") << QStringLiteral("50%2 off") << QStringLiteral("b")
                                        << QStringLiteral("## 50%2 off (b, pid 7)");
        QTest::newRow("%3 in the bundle id")
            << QStringLiteral("Notes") << QStringLiteral("org.%3.notes")
            << QStringLiteral("## Notes (org.%3.notes, pid 7)");
        QTest::newRow("%1 in the bundle id") << QStringLiteral("N") << QStringLiteral("x%1y")
                                             << QStringLiteral("## N (x%1y, pid 7)");
    }

    void headerKeepsPercentSignsOfNames() {
        QFETCH(QString, name);
        QFETCH(QString, bundleIdentifier);
        QFETCH(QString, header);
        CursorContextSnapshot snapshot = textAreaSnapshot();
        snapshot.app = {name, bundleIdentifier, 7};
        QCOMPARE(linesOf(inspectorReport(snapshot)).first(), header);
    }

    void printsOptionalLinesAndCuts() {
        const QStringList lines = linesOf(inspectorReport(unreadSnapshot()));
        QCOMPARE(lines.first(), QStringLiteral("## Editor (org.example.Editor, pid 7)"));
        QCOMPARE(lines.mid(2, 7),
                 (QStringList{
                     QStringLiteral("- Element: AXTextArea \u2014 text area"),
                     QStringLiteral("- DOM classes: a b"),
                     QStringLiteral("- Rule: No character cursor \u2192 paste unchanged"),
                     QStringLiteral("- Sample text: \"Hello world\""),
                     QStringLiteral("- Expected result: \"\\n\""),
                     QStringLiteral("- Note: \"first\\n## not a heading\""),
                     QString(),
                 }));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("(used when pasting)")));
        const qsizetype block = lines.indexOf(QStringLiteral("**CFRange line by line**"));
        QCOMPARE(lines.at(block + 1), QStringLiteral("```"));
        QCOMPARE(lines.at(block + 2), QString(199, QLatin1Char('a')));
        QCOMPARE(lines.at(block + 3), QStringLiteral("<CURSOR>"));
        QCOMPARE(lines.at(block + 4), QStringLiteral("```"));
        QCOMPARE(lines.at(block + 5),
                 QStringLiteral("prev=Optional(\"\\n\") prevNonWS=Optional(\"a\") lineBreak=true"));
        const qsizetype attributes = lines.indexOf(QStringLiteral("### Attributes"));
        QCOMPARE(lines.mid(attributes, 4),
                 (QStringList{QStringLiteral("### Attributes"), QString(),
                              QStringLiteral("Parameterized: "), QStringLiteral("Actions: ")}));
        QCOMPARE(lines.mid(lines.size() - 4),
                 (QStringList{QStringLiteral("### Ancestors"), QStringLiteral("- AXGroup"),
                              QStringLiteral("  - "), QStringLiteral("    - AXSecureTextField")}));
    }

    void endsWithTheAncestorsHeadingWhenThereAreNone() {
        CursorContextSnapshot snapshot = textAreaSnapshot();
        snapshot.ancestors.clear();
        QVERIFY(inspectorReport(snapshot).endsWith(QStringLiteral("\n### Ancestors")));
    }

    void cutsUserPerceivedCharacters() {
        CursorContextSnapshot snapshot = textAreaSnapshot();
        const QString accented = QStringLiteral("e\u0301");
        QString before;
        for (int i = 0; i < 201; ++i)
            before += accented;
        QString after = QStringLiteral("\r\n");
        for (int i = 0; i < 60; ++i)
            after += QLatin1Char('x');
        setReading(snapshot, M::nativeValue, before, after);
        const QStringList lines = linesOf(inspectorReport(snapshot));
        const qsizetype fence = lines.indexOf(QStringLiteral("```"));
        QString shown = before.mid(2) + QStringLiteral("<CURSOR>\r");
        QCOMPARE(lines.at(fence + 1), shown);
        QCOMPARE(lines.at(fence + 2), QString(59, QLatin1Char('x')));
    }

    void fencesTextHoldingBackticks() {
        CursorContextSnapshot snapshot = textAreaSnapshot();
        setReading(snapshot, M::nativeValue, QStringLiteral("```\nx"), QStringLiteral("``"));
        const QStringList lines = linesOf(inspectorReport(snapshot));
        const qsizetype block = lines.indexOf(QStringLiteral("**AXValue + AXSelectedTextRange** "
                                                             "(used when pasting)"));
        QCOMPARE(lines.mid(block + 1, 4),
                 (QStringList{QStringLiteral("````"), QStringLiteral("```"),
                              QStringLiteral("x<CURSOR>``"), QStringLiteral("````")}));
    }

    void marksCapturesThatAreNotWhole() {
        CursorContextSnapshot snapshot = textAreaSnapshot();
        snapshot.isPasswordField = true;
        snapshot.isCutShort = true;
        const QStringList lines = linesOf(inspectorReport(snapshot));
        QVERIFY(lines.contains(QStringLiteral("- Password field: its text was not captured.")));
        QVERIFY(lines.contains(QStringLiteral(
            "- Cut short: the application did not answer in time, so parts are missing.")));
    }

    void quotes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << QStringLiteral("Hi there") << QStringLiteral("\"Hi there\"");
        QTest::newRow("escapes") << QStringLiteral("\\\"'\t\n\r") + QChar(0)
                                 << QStringLiteral("\"\\\\\\\"\\'\\t\\n\\r\\0\"");
        QTest::newRow("other control")
            << QStringLiteral("\x1b\u0085") << QStringLiteral("\"\\u{1B}\\u{85}\"");
        QTest::newRow("format") << QStringLiteral("a\u200bb\ufeff\u00ad")
                                << QStringLiteral("\"a\\u{200B}b\\u{FEFF}\\u{AD}\"");
        QTest::newRow("separators")
            << QStringLiteral("\u2028\u2029") << QStringLiteral("\"\\u{2028}\\u{2029}\"");
        QTest::newRow("spaces other than the space")
            << QStringLiteral("a b\u00a0c\u3000") << QStringLiteral("\"a b\\u{A0}c\\u{3000}\"");
        QTest::newRow("private use and unassigned")
            << QStringLiteral("\ue000") + QString(QChar(0x0378))
            << QStringLiteral("\"\\u{E000}\\u{378}\"");
        QTest::newRow("lone surrogate")
            << QString(QChar(0xD83D)) + QLatin1Char('x') << QStringLiteral("\"\\u{D83D}x\"");
        QTest::newRow("printable stays") << QStringLiteral("\u00e9e\u0301\U0001F600\u4e2d")
                                         << QStringLiteral("\"\u00e9e\u0301\U0001F600\u4e2d\"");
    }

    void quotes() {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(quotedText(text), quoted);
    }
};

QTEST_GUILESS_MAIN(TestInspectorReport)
#include "tst_inspector_report.moc"
