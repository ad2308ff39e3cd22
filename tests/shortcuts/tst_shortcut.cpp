#include "shortcuts/key_code.h"
#include "shortcuts/shortcut.h"

#include <QJsonDocument>
#include <QTest>

using namespace tavrel;

namespace {

std::optional<Shortcut> decoded(const QByteArray& json) {
    return JsonCoding<Shortcut>::decode(QJsonDocument::fromJson(json).object());
}

QByteArray encoded(const Shortcut& shortcut) {
    return QJsonDocument(JsonCoding<Shortcut>::encode(shortcut)->toObject())
        .toJson(QJsonDocument::Compact);
}

} // namespace

class TestShortcut : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesValidObjects_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("stored order") << QByteArray(R"({"keyCode":49,"modifiers":2})") << 49 << 2;
        QTest::newRow("other order") << QByteArray(R"({"modifiers":2,"keyCode":49})") << 49 << 2;
        QTest::newRow("extra key ignored")
            << QByteArray(R"({"keyCode":0,"modifiers":15,"note":"x"})") << 0 << 15;
        QTest::newRow("modifiers only")
            << QByteArray(R"({"keyCode":65535,"modifiers":6})") << 65535 << 6;
        QTest::newRow("unnamed bit kept")
            << QByteArray(R"({"keyCode":49,"modifiers":18})") << 49 << 18;
        QTest::newRow("upper bounds")
            << QByteArray(R"({"keyCode":65535,"modifiers":255})") << 65535 << 255;
    }
    void decodesValidObjects() {
        QFETCH(QByteArray, json);
        QFETCH(int, keyCode);
        QFETCH(int, modifiers);
        const auto shortcut = decoded(json);
        QVERIFY(shortcut);
        QCOMPARE(shortcut->keyCode, keyCode);
        QCOMPARE(shortcut->modifiers.rawValue(), modifiers);
    }

    void refusesInvalidObjects_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no modifiers") << QByteArray(R"({"keyCode":49})");
        QTest::newRow("no key code") << QByteArray(R"({"modifiers":2})");
        QTest::newRow("key code too large") << QByteArray(R"({"keyCode":70000,"modifiers":2})");
        QTest::newRow("key code as text") << QByteArray(R"({"keyCode":"49","modifiers":2})");
        QTest::newRow("negative key code") << QByteArray(R"({"keyCode":-1,"modifiers":2})");
        QTest::newRow("modifiers too large") << QByteArray(R"({"keyCode":49,"modifiers":256})");
        QTest::newRow("fractional modifiers") << QByteArray(R"({"keyCode":49,"modifiers":2.5})");
        QTest::newRow("null key code") << QByteArray(R"({"keyCode":null,"modifiers":2})");
        QTest::newRow("boolean modifiers") << QByteArray(R"({"keyCode":49,"modifiers":true})");
    }
    void refusesInvalidObjects() {
        QFETCH(QByteArray, json);
        QVERIFY(!decoded(json));
    }

    void encodesCompactlyInStoredOrder() {
        QCOMPARE(encoded(Shortcut::defaultToggleRecording()),
                 QByteArray(R"({"keyCode":49,"modifiers":2})"));
    }

    void encodingThenDecodingGivesAnEqualShortcut_data() {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("zero") << 0 << 0;
        QTest::newRow("chord") << 65535 << 6;
        QTest::newRow("every bit") << 65535 << 255;
        QTest::newRow("escape") << 53 << 0;
    }
    void encodingThenDecodingGivesAnEqualShortcut() {
        QFETCH(int, keyCode);
        QFETCH(int, modifiers);
        const Shortcut shortcut{quint16(keyCode), ShortcutModifiers(quint8(modifiers))};
        QCOMPARE(JsonCoding<Shortcut>::decode(*JsonCoding<Shortcut>::encode(shortcut)), shortcut);
    }

    void displaySymbolsAndCarbonMask_data() {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("symbols");
        QTest::addColumn<quint32>("carbonMask");
        QTest::newRow("Option-Space") << 49 << 2 << QStringList{"Alt", "Space"} << 0x0800u;
        QTest::newRow("hold chord") << 65535 << 6 << QStringList{"Ctrl", "Alt"} << 0x1800u;
        QTest::newRow("Command-Shift-K")
            << 40 << 9 << QStringList{"Shift", "Super", "K"} << 0x0300u;
        QTest::newRow("unnamed bit ignored") << 49 << 18 << QStringList{"Alt", "Space"} << 0x0800u;
        QTest::newRow("no key, no modifier") << 65535 << 0 << QStringList{"Key 65535"} << 0u;
        QTest::newRow("all four on A")
            << 0 << 15 << QStringList{"Ctrl", "Alt", "Shift", "Super", "A"} << 0x1B00u;
    }
    void displaySymbolsAndCarbonMask() {
        QFETCH(int, keyCode);
        QFETCH(int, modifiers);
        QFETCH(QStringList, symbols);
        QFETCH(quint32, carbonMask);
        const Shortcut shortcut{quint16(keyCode), ShortcutModifiers(quint8(modifiers))};
        QCOMPARE(shortcut.displaySymbols(), symbols);
        QCOMPARE(shortcut.carbonModifiers(), carbonMask);
    }

    void keyNames_data() {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<QString>("name");
        QTest::newRow("section key") << 10 << "Key 10";
        QTest::newRow("escape") << 53 << "Esc";
        QTest::newRow("forward delete") << 117 << "Forward Delete";
        QTest::newRow("page up") << 116 << "Page Up";
        QTest::newRow("punctuation") << 24 << "Key 24";
        QTest::newRow("no key") << 65535 << "Key 65535";
    }
    void keyNames() {
        QFETCH(int, keyCode);
        QFETCH(QString, name);
        QCOMPARE(KeyCode::keyName(quint16(keyCode)), name);
    }

    void keyCodeForCharacter_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("keyCode"); // -1: nothing
        QTest::newRow("capital Q") << "Q" << 12;
        QTest::newRow("small q") << "q" << 12;
        QTest::newRow("space") << " " << 49;
        QTest::newRow("digit 5") << "5" << 23;
        QTest::newRow("accented letter") << "é" << -1;
        QTest::newRow("hyphen") << "-" << -1;
        QTest::newRow("two characters") << "ab" << -1;
        QTest::newRow("lower case of two characters") << "\u0130" << -1;
    }
    void keyCodeForCharacter() {
        QFETCH(QString, character);
        QFETCH(int, keyCode);
        const auto code = KeyCode::keyCodeForCharacter(character);
        QCOMPARE(code ? int(*code) : -1, keyCode);
    }

    void everyCharacterKeyHasAName() {
        const QString characters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789 ");
        for (const QChar c : characters) {
            const auto code = KeyCode::keyCodeForCharacter(QString(c));
            QVERIFY(code);
            QVERIFY2(!KeyCode::keyName(*code).startsWith(QStringLiteral("Key ")),
                     qPrintable(QString(c)));
        }
    }
};

QTEST_GUILESS_MAIN(TestShortcut)
#include "tst_shortcut.moc"
