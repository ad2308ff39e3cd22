#include "insertion/context_paste_history.h"
#include "support/log_capture.h"

#include <QSignalSpy>
#include <QTest>

using namespace tavrel;
using namespace Qt::StringLiterals;

namespace {

using Quality = CursorContextReport::Quality;

const PastePlace editor{u"org.gnome.TextEditor"_s, u"Text Editor"_s, std::nullopt};
const PastePlace browserPage{u"chromium"_s, u"Chromium"_s, u"example.org"_s};

CursorContextReport report(const PastePlace& place, Quality quality) {
    return {std::nullopt, quality, place};
}

struct Fixture {
    std::unique_ptr<SqliteDatabase> database = SqliteDatabase::openInMemory();
    QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    ContextPasteHistory history{*database, [this] {
                                    clock = clock.addSecs(1);
                                    return clock;
                                }};
};

} // namespace

class TestContextPasteHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placeKeysAndLabels_data() {
        QTest::addColumn<PastePlace>("place");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("application") << editor << u"org.gnome.TextEditor"_s << u"Text Editor"_s;
        QTest::newRow("web site") << browserPage << u"chromium|example.org"_s
                                  << u"example.org (Chromium)"_s;
        QTest::newRow("no identifier")
            << PastePlace{std::nullopt, u"Unknown app"_s, u"example.org"_s}
            << u"Unknown app|example.org"_s << u"example.org (Unknown app)"_s;
    }
    void placeKeysAndLabels() {
        QFETCH(PastePlace, place);
        QFETCH(QString, key);
        QFETCH(QString, label);
        QCOMPARE(place.historyKey(), key);
        QCOMPARE(place.label(), label);
    }

    void theFirstPasteCreatesACountedRecord() {
        Fixture f;
        QSignalSpy changes(&ContextPasteHistoryChanges::shared(),
                           &ContextPasteHistoryChanges::historyChanged);
        f.history.recordPaste(report(editor, Quality::good));
        const auto apps = f.history.apps();
        QCOMPARE(apps.size(), 1);
        const ContextPasteApp& app = apps.first();
        QCOMPARE(app.key, u"org.gnome.TextEditor"_s);
        QCOMPARE(app.bundleIdentifier, u"org.gnome.TextEditor"_s);
        QCOMPARE(app.appName, u"Text Editor"_s);
        QCOMPARE(app.website, std::nullopt);
        QCOMPARE(app.goodPastes, 1);
        QCOMPARE(app.partialPastes, 0);
        QCOMPARE(app.unreadPastes, 0);
        QCOMPARE(app.lastQualityRaw, u"good"_s);
        QCOMPARE(app.totalPastes(), 1);
        QCOMPARE(app.lastPasteAt, f.clock);
        QCOMPARE(changes.size(), 1);
    }

    void laterPastesUpdateTheSameRecord() {
        Fixture f;
        f.history.recordPaste(report(editor, Quality::good));
        const QDateTime first = f.history.apps().first().lastPasteAt;
        PastePlace renamed = editor;
        renamed.appName = u"Editor"_s;
        f.history.recordPaste(report(renamed, Quality::none));
        f.history.recordPaste(report(renamed, Quality::partial));
        const auto apps = f.history.apps();
        QCOMPARE(apps.size(), 1);
        QCOMPARE(apps.first().appName, u"Editor"_s);
        QCOMPARE(apps.first().goodPastes, 1);
        QCOMPARE(apps.first().unreadPastes, 1);
        QCOMPARE(apps.first().partialPastes, 1);
        QCOMPARE(apps.first().lastQuality(), Quality::partial);
        QCOMPARE(apps.first().totalPastes(), 3);
        QVERIFY(apps.first().lastPasteAt > first);
    }

    void aWebSiteIsAPlaceOfItsOwn() {
        Fixture f;
        PastePlace browser = browserPage;
        browser.website.reset();
        f.history.recordPaste(report(browser, Quality::good));
        f.history.recordPaste(report(browserPage, Quality::none));
        const auto apps = f.history.apps();
        QCOMPARE(apps.size(), 2);
        QCOMPARE(apps.at(0).key, u"chromium|example.org"_s);
        QCOMPARE(apps.at(0).website, u"example.org"_s);
        QCOMPARE(apps.at(0).unreadPastes, 1);
        QCOMPARE(apps.at(1).key, u"chromium"_s);
    }

    void keysAreValuesNeverSql() {
        Fixture f;
        const PastePlace hostile{u"x' OR '1'='1"_s, u"App'); DROP TABLE ContextPasteApp;--"_s,
                                 std::nullopt};
        f.history.recordPaste(report(editor, Quality::good));
        f.history.recordPaste(report(hostile, Quality::good));
        const auto apps = f.history.apps();
        QCOMPARE(apps.size(), 2);
        QCOMPARE(apps.at(0).appName, hostile.appName);
        QCOMPARE(apps.at(1).goodPastes, 1);
    }

    void anUnknownLastQualityReadsAsNone() {
        ContextPasteApp app;
        for (const QString& raw : {u"none"_s, u"Good"_s, u""_s, u"excellent"_s}) {
            app.lastQualityRaw = raw;
            QCOMPARE(app.lastQuality(), Quality::none);
        }
        app.lastQualityRaw = u"partial"_s;
        QCOMPARE(app.lastQuality(), Quality::partial);
    }

    void recordsSurviveAnotherWriterOverTheSameStore() {
        Fixture f;
        f.history.recordPaste(report(editor, Quality::good));
        ContextPasteHistory again(*f.database);
        again.recordPaste(report(editor, Quality::good));
        QCOMPARE(again.apps().size(), 1);
        QCOMPARE(again.apps().first().goodPastes, 2);
    }

    void clearingDeletesEveryRecord() {
        Fixture f;
        f.history.recordPaste(report(editor, Quality::good));
        f.history.recordPaste(report(browserPage, Quality::good));
        testing::LogCapture logs;
        ContextPasteHistory::clearHistory(*f.database);
        QVERIFY(f.history.apps().isEmpty());
        ContextPasteHistory::clearHistory(*f.database);
        QVERIFY(logs.entries(u"ContextPasteHistory"_s).isEmpty());
    }

    void aFailingSaveIsLoggedAndSwallowed() {
        Fixture f;
        f.database->execute(u"DROP TABLE ContextPasteApp"_s);
        testing::LogCapture logs;
        f.history.recordPaste(report(editor, Quality::good));
        QVERIFY(logs.contains(u"Couldn't save the paste history"_s));
    }
};

QTEST_GUILESS_MAIN(TestContextPasteHistory)
#include "tst_context_paste_history.moc"
