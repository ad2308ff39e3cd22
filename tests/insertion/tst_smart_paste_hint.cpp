#include "insertion/smart_paste_hint.h"

#include <QSignalSpy>
#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

const QString hintsKey = u"experimental.smartPasteHints"_s;
const QString dismissedKey = u"ui.dismissedSmartPasteHints"_s;

SmartPasteHint hint(const QString& place) {
    return {SmartPasteHint::Kind::monacoScreenReaderMode, place};
}

} // namespace

class TestSmartPasteHint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void storesHintsAsCompactJsonData() {
        auto defaults = SettingsStore::inMemory();
        SmartPasteHint::recordHint(u"E"_s, *defaults);
        SmartPasteHint::recordHint(u"W (B)"_s, *defaults);
        QCOMPARE(defaults->data(hintsKey),
                 QByteArray(R"j([{"kind":"monacoScreenReaderMode","place":"E"},)j"
                            R"j({"kind":"monacoScreenReaderMode","place":"W (B)"}])j"));
        const auto hints = SmartPasteHint::loadHints(*defaults);
        QCOMPARE(hints, (QList<SmartPasteHint>{hint(u"E"_s), hint(u"W (B)"_s)}));
        QCOMPARE(hints.at(0).id(), u"monacoScreenReaderMode|E"_s);
        QCOMPARE(hints.at(1).id(), u"monacoScreenReaderMode|W (B)"_s);

        SmartPasteHint::dismiss(hints.at(1), *defaults);
        QCOMPARE(defaults->data(dismissedKey), QByteArray(R"j(["monacoScreenReaderMode|W (B)"])j"));
        QCOMPARE(
            SmartPasteHint::visibleHints(defaults->data(hintsKey), defaults->data(dismissedKey)),
            QList<SmartPasteHint>{hint(u"E"_s)});
    }

    void recordingTheSamePlaceTwiceKeepsOneHint() {
        auto defaults = SettingsStore::inMemory();
        SmartPasteHint::recordHint(u"E"_s, *defaults);
        QSignalSpy changes(defaults.get(), &SettingsStore::valueChanged);
        SmartPasteHint::recordHint(u"E"_s, *defaults);
        QCOMPARE(SmartPasteHint::loadHints(*defaults), QList<SmartPasteHint>{hint(u"E"_s)});
        QCOMPARE(changes.count(), 0);
    }

    void readsLooselyDecodedKeysOnly() {
        auto defaults = SettingsStore::inMemory();
        defaults->setData(hintsKey, R"([{"place":"E","kind":"monacoScreenReaderMode","extra":1}])");
        QCOMPARE(SmartPasteHint::loadHints(*defaults), QList<SmartPasteHint>{hint(u"E"_s)});
    }

    void unreadableHintsReadAsEmptyAndAreReplaced_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("another kind") << QVariant(QByteArray(
            R"([{"kind":"monacoScreenReaderMode","place":"E"},{"kind":"somethingElse","place":"F"}])"));
        QTest::newRow("missing place")
            << QVariant(QByteArray(R"([{"kind":"monacoScreenReaderMode"}])"));
        QTest::newRow("missing kind") << QVariant(QByteArray(R"([{"place":"E"}])"));
        QTest::newRow("place not text")
            << QVariant(QByteArray(R"([{"kind":"monacoScreenReaderMode","place":3}])"));
        QTest::newRow("kind differs in case")
            << QVariant(QByteArray(R"([{"kind":"MonacoScreenReaderMode","place":"E"}])"));
        QTest::newRow("element not an object") << QVariant(QByteArray(R"(["E"])"));
        QTest::newRow("object, not array")
            << QVariant(QByteArray(R"({"kind":"monacoScreenReaderMode","place":"E"})"));
        QTest::newRow("not JSON") << QVariant(QByteArray("[{"));
        QTest::newRow("text, not data")
            << QVariant(u"[{\"kind\":\"monacoScreenReaderMode\",\"place\":\"E\"}]"_s);
    }
    void unreadableHintsReadAsEmptyAndAreReplaced() {
        QFETCH(QVariant, stored);
        auto defaults = SettingsStore::inMemory();
        defaults->setValue(hintsKey, stored);
        QVERIFY(SmartPasteHint::loadHints(*defaults).isEmpty());
        QVERIFY(SmartPasteHint::visibleHints(defaults->data(hintsKey), std::nullopt).isEmpty());

        SmartPasteHint::removeHint(u"E"_s, *defaults);
        QCOMPARE(defaults->value(hintsKey), stored);

        SmartPasteHint::recordHint(u"G"_s, *defaults);
        QCOMPARE(SmartPasteHint::loadHints(*defaults), QList<SmartPasteHint>{hint(u"G"_s)});
    }

    void visibleHints_data() {
        QTest::addColumn<std::optional<QByteArray>>("hintsData");
        QTest::addColumn<std::optional<QByteArray>>("dismissedData");
        QTest::addColumn<QStringList>("places");
        const QByteArray three = R"([{"kind":"monacoScreenReaderMode","place":"c"},)"
                                 R"({"kind":"monacoScreenReaderMode","place":"a"},)"
                                 R"({"kind":"monacoScreenReaderMode","place":"b"}])";
        using Data = std::optional<QByteArray>;
        QTest::newRow("nothing stored") << Data() << Data() << QStringList();
        QTest::newRow("no dismissals") << Data(three) << Data() << QStringList{"c", "a", "b"};
        QTest::newRow("one dismissed")
            << Data(three) << Data(R"(["monacoScreenReaderMode|a"])") << QStringList{"c", "b"};
        QTest::newRow("dismissed id of an unknown place")
            << Data(three) << Data(R"(["monacoScreenReaderMode|z"])") << QStringList{"c", "a", "b"};
        QTest::newRow("place alone is no id")
            << Data(three) << Data(R"(["a"])") << QStringList{"c", "a", "b"};
        QTest::newRow("unreadable dismissals")
            << Data(three) << Data(R"(["monacoScreenReaderMode|a", 4])")
            << QStringList{"c", "a", "b"};
        QTest::newRow("unreadable hints")
            << Data(R"([{"kind":"x","place":"a"}])") << Data() << QStringList();
    }
    void visibleHints() {
        QFETCH(std::optional<QByteArray>, hintsData);
        QFETCH(std::optional<QByteArray>, dismissedData);
        QFETCH(QStringList, places);
        QList<SmartPasteHint> expected;
        for (const QString& place : places)
            expected << hint(place);
        QCOMPARE(SmartPasteHint::visibleHints(hintsData, dismissedData), expected);
    }

    void dismissedIdsAreUniqueAndSorted() {
        auto defaults = SettingsStore::inMemory();
        SmartPasteHint::dismiss(hint(u"b"_s), *defaults);
        SmartPasteHint::dismiss(hint(u"b"_s), *defaults);
        QCOMPARE(defaults->data(dismissedKey), QByteArray(R"(["monacoScreenReaderMode|b"])"));
        SmartPasteHint::dismiss(hint(u"a"_s), *defaults);
        QCOMPARE(defaults->data(dismissedKey),
                 QByteArray(R"(["monacoScreenReaderMode|a","monacoScreenReaderMode|b"])"));
        QCOMPARE(SmartPasteHint::loadDismissedIds(*defaults),
                 (QSet<QString>{u"monacoScreenReaderMode|a"_s, u"monacoScreenReaderMode|b"_s}));
    }

    void unreadableDismissalsAreReplaced() {
        auto defaults = SettingsStore::inMemory();
        defaults->setData(dismissedKey, R"({"ids":["monacoScreenReaderMode|a"]})");
        QVERIFY(SmartPasteHint::loadDismissedIds(*defaults).isEmpty());
        SmartPasteHint::dismiss(hint(u"b"_s), *defaults);
        QCOMPARE(defaults->data(dismissedKey), QByteArray(R"(["monacoScreenReaderMode|b"])"));
    }

    void removingDropsOnlyThatPlace() {
        auto defaults = SettingsStore::inMemory();
        for (const QString& place : {u"a"_s, u"b"_s, u"c"_s})
            SmartPasteHint::recordHint(place, *defaults);
        SmartPasteHint::removeHint(u"b"_s, *defaults);
        QCOMPARE(SmartPasteHint::loadHints(*defaults),
                 (QList<SmartPasteHint>{hint(u"a"_s), hint(u"c"_s)}));

        QSignalSpy changes(defaults.get(), &SettingsStore::valueChanged);
        SmartPasteHint::removeHint(u"B"_s, *defaults);
        QCOMPARE(changes.count(), 0);
    }

    void dismissedHintStaysHiddenWhenAddedAgain() {
        auto defaults = SettingsStore::inMemory();
        SmartPasteHint::recordHint(u"E"_s, *defaults);
        SmartPasteHint::dismiss(hint(u"E"_s), *defaults);
        SmartPasteHint::removeHint(u"E"_s, *defaults);
        QCOMPARE(defaults->data(hintsKey), QByteArray("[]"));
        SmartPasteHint::recordHint(u"E"_s, *defaults);
        QCOMPARE(SmartPasteHint::loadHints(*defaults), QList<SmartPasteHint>{hint(u"E"_s)});
        QVERIFY(SmartPasteHint::visibleHints(defaults->data(hintsKey), defaults->data(dismissedKey))
                    .isEmpty());
    }

    void hintThatCannotBeEncodedRemovesTheList() {
        auto defaults = SettingsStore::inMemory();
        SmartPasteHint::recordHint(u"E"_s, *defaults);
        SmartPasteHint::recordHint(QString(QChar(0xD800)) + u" (B)"_s, *defaults);
        QVERIFY(!defaults->contains(hintsKey));
        QVERIFY(SmartPasteHint::loadHints(*defaults).isEmpty());
    }

    void screenReaderModeIsOffWithoutLineBreaks_data() {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<bool>("off");
        using Value = std::optional<QString>;
        QTest::newRow("no value") << Value() << true;
        QTest::newRow("empty") << Value(QString()) << true;
        QTest::newRow("one line") << Value(u"const x = 1;"_s) << true;
        QTest::newRow("line feed") << Value(u"a\nb"_s) << false;
        QTest::newRow("CRLF") << Value(u"a\r\nb"_s) << false;
        QTest::newRow("vertical tab") << Value(u"a\u000Bb"_s) << false;
        QTest::newRow("next line") << Value(u"a\u0085"_s) << false;
        QTest::newRow("paragraph separator") << Value(u"\u2029"_s) << false;
        QTest::newRow("tab is no line break") << Value(u"a\tb"_s) << true;
    }
    void screenReaderModeIsOffWithoutLineBreaks() {
        QFETCH(std::optional<QString>, value);
        QFETCH(bool, off);
        QCOMPARE(SmartPasteHint::isScreenReaderModeOff(value), off);
    }

    void equalHintsHashAlike() {
        const QSet<SmartPasteHint> hints{hint(u"E"_s), hint(u"E"_s), hint(u"W (E)"_s)};
        QCOMPARE(hints.size(), 2);
        QCOMPARE(SmartPasteHint::kindFromRawValue(u"monacoScreenReaderMode"_s),
                 SmartPasteHint::Kind::monacoScreenReaderMode);
        QVERIFY(!SmartPasteHint::kindFromRawValue(u"somethingElse"_s));
    }
};

QTEST_GUILESS_MAIN(TestSmartPasteHint)
#include "tst_smart_paste_hint.moc"
