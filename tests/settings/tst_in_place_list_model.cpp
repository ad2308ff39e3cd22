#include "settings/in_place_list_model.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace tavrel;

using Edits = QList<ListEdit>;
Q_DECLARE_METATYPE(ListEdit)

namespace {

class TextModel : public InPlaceListModel<QString> {
    QVariant itemData(const QString& text, int role) const override {
        return role == Qt::DisplayRole ? QVariant(text) : QVariant();
    }
};

QStringList letters(const char* text) {
    QStringList list;
    for (const char* c = text; *c; ++c)
        list << QString(QLatin1Char(*c));
    return list;
}

} // namespace

class TestInPlaceListModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void edits_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<Edits>("edits");
        QTest::newRow("same") << letters("abc") << letters("abc") << Edits{};
        QTest::newRow("one replaced in place")
            << letters("abcd") << letters("abXd") << Edits{{2, 1, 2, 1}};
        QTest::newRow("one added at the end")
            << letters("abc") << letters("abcd") << Edits{{3, 0, 3, 1}};
        QTest::newRow("one removed") << letters("abcd") << letters("acd") << Edits{{1, 1, 1, 0}};
        // A switch that makes a later snippet a twin: it changes, the twin goes.
        QTest::newRow("one replaced, a later one removed")
            << letters("abcdef") << letters("aXcdf") << Edits{{1, 1, 1, 1}, {4, 1, 4, 0}};
        QTest::newRow("everything else") << letters("abc") << letters("xyz") << Edits{{0, 3, 0, 3}};
    }

    void edits() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(Edits, edits);
        QCOMPARE(listEdits(before, after), edits);
    }

    void aStretchTooLongToCompareIsOneRun() {
        QCOMPARE(listEdits(letters("abcdef"), letters("axbycz"), 4), (Edits{{1, 5, 1, 5}}));
    }

    // Whatever the two lists, the model ends as the new one, by insertions, removals and changes
    // in place, never a reset.
    void replaceAllReachesTheNewListInPlace() {
        QRandomGenerator random(36);
        for (int round = 0; round < 300; ++round) {
            const auto randomList = [&] {
                QStringList list;
                const int size = random.bounded(12);
                for (int i = 0; i < size; ++i)
                    list << QString(QLatin1Char('a' + random.bounded(6)));
                return list;
            };
            const QStringList before = randomList();
            const QStringList after = randomList();
            TextModel model;
            model.replaceAll(before);
            QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
            model.replaceAll(after);
            QCOMPARE(model.items(), after);
            QCOMPARE(resets.count(), 0);
        }
    }

    void aRenameIsADataChange() {
        TextModel model;
        model.replaceAll({"Lisbon", "Marta", "Porto"});
        const QPersistentModelIndex marta(model.index(1));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.replaceAll({"Lisbon", "MARTA", "Porto"});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(marta.row(), 1);
        QCOMPARE(marta.data().toString(), QStringLiteral("MARTA"));
    }
};

QTEST_MAIN(TestInPlaceListModel)
#include "tst_in_place_list_model.moc"
