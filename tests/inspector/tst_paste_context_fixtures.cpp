// Snapshots kept as regression tests: each replays through the production rules to the text its
// fixture expects pasting its sample to give.

#include "inspector/paste_preview.h"
#include "inspector/quoted_text.h"
#include "inspector/snapshot_file.h"
#include "inspector/snapshot_json.h"
#include "inspector/window/fixture_verdict.h"

#include <QDir>
#include <QLoggingCategory>
#include <QTest>

using namespace tavrel;

class TestPasteContextFixtures : public QObject {
    Q_OBJECT

    static QDir fixturesFolder() {
        return QDir(QStringLiteral(TAVREL_SOURCE_DIR "/") + regressionFixturesFolder());
    }

    static QStringList snapshotNames() {
        return fixturesFolder().entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    }

private Q_SLOTS:
    void initTestCase() {
        QLoggingCategory::setFilterRules(
            QStringLiteral("fr.tavrel.vivazid.PasteTextTransformer=false"));
    }

    // A folder moved or emptied would leave nothing to replay.
    void holdsSnapshots() {
        QVERIFY2(!snapshotNames().isEmpty(),
                 qPrintable(fixturesFolder().path() + QStringLiteral(" holds no snapshot")));
    }

    void replaysToTheExpectedText_data() {
        QTest::addColumn<QString>("path");
        for (const QString& name : snapshotNames())
            QTest::newRow(qPrintable(name)) << fixturesFolder().filePath(name);
    }

    void replaysToTheExpectedText() {
        if (!QTest::currentDataTag())
            QSKIP("no snapshot to replay");
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        CursorContextSnapshot snapshot;
        try {
            snapshot = decodeSnapshot(file.readAll());
        } catch (const SnapshotCodingError& error) {
            QFAIL(qPrintable(error.localizedDescription()));
        }
        QVERIFY2(snapshot.expectedResult,
                 "no expected result: fill it in before the snapshot becomes a fixture");
        const QString production = productionPasteResult(snapshot, snapshot.sampleText);
        const std::optional<FixtureVerdict> verdict =
            FixtureVerdict::of(*snapshot.expectedResult, production);
        QVERIFY2(verdict && verdict->matches,
                 qPrintable(QStringLiteral("pasting %1 gives %2, the fixture expects %3 (note: %4)")
                                .arg(quotedText(snapshot.sampleText), quotedText(production),
                                     quotedText(*snapshot.expectedResult),
                                     snapshot.note.value_or(QStringLiteral("none")))));
    }
};

QTEST_GUILESS_MAIN(TestPasteContextFixtures)
#include "tst_paste_context_fixtures.moc"
