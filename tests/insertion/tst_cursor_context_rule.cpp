#include "insertion/cursor_context_resolution.h"
#include "insertion/cursor_context_rule.h"

#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

using P = ElementPattern;
using M = CursorContextMethod;

QSet<QString> setOf(const QStringList& names) {
    return QSet<QString>(names.begin(), names.end());
}

ElementFacts facts(const QStringList& attributes, const QStringList& classes, bool children) {
    return {setOf(attributes), setOf(classes), children};
}

} // namespace

Q_DECLARE_METATYPE(tavrel::ElementPattern)

class TestCursorContextRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resolvesFirstMatchingRule_data() {
        QTest::addColumn<QStringList>("attributes");
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<bool>("children");
        QTest::addColumn<QString>("rule");
        const QString quill = u"Empty Quill editor"_s;
        const QString chromium = u"Chromium rich text editor"_s;
        const QString noCursor = u"No character cursor"_s;
        const QString fallback = u"Default"_s;
        const QString range = u"AXSelectedTextRange"_s;
        const QString nodeId = u"ChromeAXNodeId"_s;
        QTest::newRow("blank Quill")
            << QStringList() << QStringList{u"ql-blank"_s} << false << quill;
        QTest::newRow("blank Quill inside Chromium with everything")
            << QStringList{nodeId, range, u"AXValue"_s}
            << QStringList{u"ql-editor"_s, u"ql-blank"_s} << true << quill;
        QTest::newRow("Chromium editor with children")
            << QStringList{nodeId} << QStringList() << true << chromium;
        QTest::newRow("Chromium editor with children and a range")
            << QStringList{nodeId, range} << QStringList{u"ql-editor"_s} << true << chromium;
        QTest::newRow("Chromium input without range")
            << QStringList{nodeId} << QStringList() << false << noCursor;
        QTest::newRow("Chromium textarea with range")
            << QStringList{nodeId, range} << QStringList() << false << fallback;
        QTest::newRow("value but no range")
            << QStringList{u"AXValue"_s, u"AXRole"_s} << QStringList() << true << noCursor;
        QTest::newRow("empty facts") << QStringList() << QStringList() << false << noCursor;
        QTest::newRow("plain text field")
            << QStringList{range, u"AXValue"_s} << QStringList() << false << fallback;
        QTest::newRow("text view with children")
            << QStringList{range} << QStringList() << true << fallback;
        QTest::newRow("class differs in case")
            << QStringList{range} << QStringList{u"QL-blank"_s} << false << fallback;
        QTest::newRow("attribute differs in case")
            << QStringList{u"chromeAXNodeId"_s, range} << QStringList() << true << fallback;
        QTest::newRow("range name differs in case")
            << QStringList{u"AXSelectedTextrange"_s} << QStringList() << false << noCursor;
        QTest::newRow("class given as attribute")
            << QStringList{u"ql-blank"_s, range} << QStringList() << false << fallback;
        QTest::newRow("attribute given as class")
            << QStringList{range} << QStringList{nodeId} << true << fallback;
    }
    void resolvesFirstMatchingRule() {
        QFETCH(QStringList, attributes);
        QFETCH(QStringList, classes);
        QFETCH(bool, children);
        QFETCH(QString, rule);
        const ElementFacts elementFacts = facts(attributes, classes, children);
        const CursorContextRule resolved = CursorContextRule::resolve(elementFacts);
        QCOMPARE(resolved.name, rule);
        QCOMPARE(CursorContextRule::resolve(elementFacts), resolved);
    }

    void tableHoldsTheFourRules() {
        const QList<CursorContextRule> expected = {
            {u"Empty Quill editor"_s,
             P::hasDOMClass(u"ql-blank"_s),
             {M::emptyField},
             u"Chromium exposes Quill's CSS placeholder as AXValue. Tested on a blank Quill "
             u"editor in Chromium."_s},
            {u"Chromium rich text editor"_s,
             P::all({P::hasAttribute(u"ChromeAXNodeId"_s), P::hasChildren()}),
             {M::textMarkerParagraphs, M::childrenTreeWalk, M::nativeValue},
             u"Chromium's AXSelectedTextRange skips paragraph breaks, so the native offset "
             u"drifts one per paragraph. Paragraph markers read it right, also in a document of "
             u"3,000 paragraphs. Inputs and textareas have no children and stay native. Tested "
             u"on Chromium contenteditables and textareas."_s},
            {u"No character cursor"_s,
             P::not_(P::hasAttribute(u"AXSelectedTextRange"_s)),
             {M::textMarkerParagraphs, M::textMarkerSelection},
             u"For fields that expose text markers but no caret. Text marker selection reads "
             u"from the document start, so it's only the fallback. No field tested here falls "
             u"under it: they all have a caret, and xterm exposes no field at all."_s},
            {u"Default"_s,
             P::always(),
             {M::nativeValue},
             u"Correct in every field tested here: GTK 3 and GTK 4, Qt 6, Chromium and Firefox "
             u"textareas, Firefox contenteditables and xfce4-terminal."_s},
        };
        const auto& rules = CursorContextRule::rules();
        QCOMPARE(rules.size(), expected.size());
        for (qsizetype i = 0; i < rules.size(); ++i) {
            QCOMPARE(rules[i].name, expected[i].name);
            QVERIFY2(rules[i].when == expected[i].when, qPrintable(rules[i].name));
            QCOMPARE(rules[i].methods, expected[i].methods);
            QCOMPARE(rules[i].evidence, expected[i].evidence);
        }
    }

    void patternsMatch_data() {
        QTest::addColumn<ElementPattern>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("all of nothing") << P::all({}) << true;
        QTest::newRow("any of nothing") << P::any({}) << false;
        QTest::newRow("not always") << P::not_(P::always()) << false;
        QTest::newRow("not not always") << P::not_(P::not_(P::always())) << true;
        QTest::newRow("all with one failing")
            << P::all({P::hasAttribute(u"AXValue"_s), P::hasDOMClass(u"missing"_s)}) << false;
        QTest::newRow("any with one matching")
            << P::any({P::hasDOMClass(u"missing"_s), P::hasDOMClass(u"editor"_s)}) << true;
        QTest::newRow("children") << P::hasChildren() << false;
        QTest::newRow("nested") << P::any({P::hasChildren(),
                                           P::all({P::hasAttribute(u"AXValue"_s),
                                                   P::not_(P::hasDOMClass(u"ql-blank"_s))})})
                                << true;
    }
    void patternsMatch() {
        QFETCH(ElementPattern, pattern);
        QFETCH(bool, matches);
        QCOMPARE(pattern.matches(facts({u"AXValue"_s}, {u"editor"_s}, false)), matches);
    }

    void unmatchedTableFallsBackToItsLastRule() {
        const QList<CursorContextRule> table = {
            {u"first"_s, P::hasChildren(), {M::nativeValue}, u"a"_s},
            {u"last"_s, P::hasDOMClass(u"x"_s), {M::emptyField}, u"b"_s},
        };
        QCOMPARE(CursorContextRule::resolve(ElementFacts{}, table)->name, u"last"_s);
        QCOMPARE(CursorContextRule::resolve(facts({}, {}, true), table)->name, u"first"_s);
        QVERIFY(!CursorContextRule::resolve(ElementFacts{}, {}));
    }

    void firstMethodThatReadsWins() {
        const CursorContextRule rule = CursorContextRule::rules().at(1);
        QList<CursorContextMethod> tried;
        const auto resolution =
            CursorContextResolution::byReading(rule, [&](CursorContextMethod method) {
                tried << method;
                return method == M::textMarkerParagraphs
                           ? std::nullopt
                           : std::optional<CursorReading>({u"abc"_s, u"def"_s});
            });
        QCOMPARE(tried, (QList<CursorContextMethod>{M::textMarkerParagraphs, M::childrenTreeWalk}));
        QCOMPARE(resolution.rule(), rule);
        QCOMPARE(resolution.method(), M::childrenTreeWalk);
        QCOMPARE(resolution.reading(), (CursorReading{u"abc"_s, u"def"_s}));
        QCOMPARE(resolution.methodName(), u"childrenTreeWalk"_s);
    }

    void emptyReadingWins() {
        const CursorContextRule rule = CursorContextRule::rules().at(0);
        const auto resolution = CursorContextResolution::byReading(rule, [](CursorContextMethod) {
            return CursorReading{QString(), QString()};
        });
        QCOMPARE(resolution.method(), M::emptyField);
        QCOMPARE(resolution.reading(), (CursorReading{QString(), QString()}));
    }

    void noReadingLeavesNeitherMethodNorReading() {
        const CursorContextRule rule = CursorContextRule::rules().at(2);
        int calls = 0;
        const auto resolution = CursorContextResolution::byReading(rule, [&](CursorContextMethod) {
            ++calls;
            return std::optional<CursorReading>();
        });
        QCOMPARE(calls, 2);
        QVERIFY(!resolution.method());
        QVERIFY(!resolution.reading());
        QCOMPARE(resolution.methodName(), u"none (paste unchanged)"_s);
    }
};

QTEST_GUILESS_MAIN(TestCursorContextRule)
#include "tst_cursor_context_rule.moc"
