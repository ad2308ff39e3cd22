#include "core/user_defaults_codable_store.h"

#include <QTest>

using namespace tavrel;

namespace {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

} // namespace

template <> struct tavrel::JsonCoding<Point> {
    static std::optional<QJsonValue> encode(const Point& p) {
        if (p.x < 0)
            return std::nullopt; // stands for a value that cannot be encoded
        return QJsonObject{{QStringLiteral("x"), p.x}, {QStringLiteral("y"), p.y}};
    }
    static std::optional<Point> decode(const QJsonValue& json) {
        const QJsonObject o = json.toObject();
        if (!o.value(QStringLiteral("x")).isDouble() || !o.value(QStringLiteral("y")).isDouble())
            return std::nullopt;
        return Point{o.value(QStringLiteral("x")).toInt(), o.value(QStringLiteral("y")).toInt()};
    }
};

class TestUserDefaultsCodableStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadGivesNothingForUnreadableValues_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("text, not data") << QVariant(QStringLiteral(R"({"x":1,"y":2})"));
        QTest::newRow("not JSON") << QVariant(QByteArray("{x:1"));
        QTest::newRow("JSON of another shape") << QVariant(QByteArray(R"(["x","y"])"));
        QTest::newRow("number") << QVariant(5);
    }
    void loadGivesNothingForUnreadableValues() {
        QFETCH(QVariant, stored);
        auto defaults = SettingsStore::inMemory();
        if (stored.isValid())
            defaults->setValue(QStringLiteral("k"), stored);
        UserDefaultsCodableStore<Point> store(QStringLiteral("k"), *defaults);
        QVERIFY(!store.load());
        QCOMPARE(defaults->value(QStringLiteral("k")), stored);
    }

    void saveWritesCompactDataThatLoadsBack() {
        auto defaults = SettingsStore::inMemory();
        UserDefaultsCodableStore<Point> store(QStringLiteral("k"), *defaults);
        store.save({3, 4});
        QCOMPARE(defaults->data(QStringLiteral("k")), QByteArray(R"({"x":3,"y":4})"));
        QCOMPARE(store.load(), (Point{3, 4}));
    }

    void failedEncodingLeavesStoredValueUntouched() {
        auto defaults = SettingsStore::inMemory();
        UserDefaultsCodableStore<Point> store(QStringLiteral("k"), *defaults);
        store.save({1, 2});
        store.save({-1, 0});
        QCOMPARE(store.load(), (Point{1, 2}));
    }

    void stringListsRoundTrip() {
        auto defaults = SettingsStore::inMemory();
        UserDefaultsCodableStore<QStringList> store(QStringLiteral("savedWords"), *defaults);
        store.save({QStringLiteral("Tavrel"), QStringLiteral("Qt")});
        QCOMPARE(defaults->data(QStringLiteral("savedWords")), QByteArray(R"(["Tavrel","Qt"])"));
        QCOMPARE(store.load(), (QStringList{QStringLiteral("Tavrel"), QStringLiteral("Qt")}));
    }
};

QTEST_GUILESS_MAIN(TestUserDefaultsCodableStore)
#include "tst_user_defaults_codable_store.moc"
