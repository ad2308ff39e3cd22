#include "settings/dictionary/dictionary_tab_view.h"
#include "settings/dictionary/dictionary_word_filter.h"
#include "settings/dictionary/word_row.h"
#include "settings_fixture.h"
#include "widgets/empty_state_view.h"
#include "widgets/inline_editable_text.h"
#include "widgets/inline_input_field.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;

namespace {

QStringList shownWords(const DictionaryTabView& view) {
    QStringList words;
    for (const WordRow* row : view.rows())
        words << row->word();
    return words;
}

QString emptyStateTitle(const DictionaryTabView& view) {
    const auto states = view.findChildren<EmptyStateView*>();
    for (const EmptyStateView* state : states) {
        if (!state->isHidden())
            return state->title();
    }
    return {};
}

} // namespace

class TestDictionaryTab : public QObject {
    Q_OBJECT

private:
    void store(SettingsFixture& f, const QStringList& words) {
        KeyTermsStore(*f.defaults).store().save(words);
    }

private Q_SLOTS:
    void filter_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("kept");
        const QStringList none;
        QTest::newRow("accents and case") << "cafe"
                                          << "fr_FR" << QStringList{"Café"};
        QTest::newRow("accented query") << "CAFÉ"
                                        << "en_US" << QStringList{"Café"};
        QTest::newRow("substring") << "lis"
                                   << "en_US" << QStringList{"Lisbon"};
        QTest::newRow("blank keeps all") << "  \n"
                                         << "en_US" << QStringList{"Café", "Lisbon", "İzmir"};
        QTest::newRow("Turkish dotted capital I") << "izmir"
                                                  << "tr_TR" << QStringList{"İzmir"};
        QTest::newRow("no match") << "zz"
                                  << "en_US" << none;
    }

    void filter() {
        QFETCH(QString, query);
        QFETCH(QString, locale);
        QFETCH(QStringList, kept);
        QCOMPARE(filteredWords({"Café", "Lisbon", "İzmir"}, query, QLocale(locale)), kept);
    }

    void newestFirstAndFiltered() {
        SettingsFixture f;
        store(f, {"Lisbon", "Marta"});
        DictionaryTabView view(f.environment);
        QCOMPARE(shownWords(view), (QStringList{"Marta", "Lisbon"}));
        QTest::keyClicks(view.searchField()->lineEdit(), QStringLiteral("lis"));
        QCOMPARE(view.addField()->text(), QStringLiteral("lis"));
        QTRY_COMPARE(shownWords(view), QStringList{"Lisbon"});
        QTest::keyClick(view.searchField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(view.addField()->text(), QString());
        QCOMPARE(view.searchField()->text(), QString());
        QTRY_COMPARE(shownWords(view), (QStringList{"lis", "Marta", "Lisbon"}));
    }

    void adding_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("fieldAfter");
        const QString fifty(50, QLatin1Char('a'));
        const QString fiftyOne(51, QLatin1Char('b'));
        QTest::newRow("duplicate ignoring case: list kept, field cleared")
            << "lisbon" << QStringList{"Lisbon"} << "";
        QTest::newRow("50 characters stored") << fifty << QStringList{"Lisbon", fifty} << "";
        QTest::newRow("51 characters dropped, field cleared")
            << fiftyOne << QStringList{"Lisbon"} << "";
        QTest::newRow("only spaces: nothing, spaces stay")
            << "   " << QStringList{"Lisbon"} << "   ";
    }

    void adding() {
        QFETCH(QString, typed);
        QFETCH(QStringList, words);
        QFETCH(QString, fieldAfter);
        SettingsFixture f;
        store(f, {"Lisbon"});
        DictionaryTabView view(f.environment);
        QTest::keyClicks(view.addField()->lineEdit(), typed);
        QTest::keyClick(view.addField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(view.words(), words);
        QCOMPARE(view.addField()->text(), fieldAfter);
        QCOMPARE(KeyTermsStore(*f.defaults).store().load().value_or(QStringList{}), words);
    }

    void listIsReadOnceThenWhatTheStoreReturns() {
        SettingsFixture f;
        store(f, {" Lisbon ", "lisbon", "Marta"});
        DictionaryTabView view(f.environment);
        QCOMPARE(view.words(), (QStringList{"Lisbon", "Marta"}));
        store(f, {"Elsewhere"});
        QCoreApplication::processEvents();
        QCOMPARE(view.words(), (QStringList{"Lisbon", "Marta"}));
        view.rows().first()->removeAction()->trigger();
        QCOMPARE(view.words(), QStringList{"Elsewhere"});
    }

    void renameAndRemove() {
        SettingsFixture f;
        store(f, {"Lisbon", "Marta"});
        DictionaryTabView view(f.environment);
        WordRow* lisbon = view.rows().at(1);
        Q_EMIT lisbon->wordText()->committed(QStringLiteral("marta"));
        QCOMPARE(view.words(), (QStringList{"Lisbon", "Marta"}));
        QTRY_COMPARE(shownWords(view), (QStringList{"Marta", "Lisbon"}));
        Q_EMIT view.rows().at(1)->wordText()->committed(QStringLiteral("LISBON"));
        QCOMPARE(view.words(), (QStringList{"LISBON", "Marta"}));
        for (int i = 0; i < 2; ++i) {
            QTRY_VERIFY(!view.rows().isEmpty());
            view.rows().first()->removeAction()->trigger();
        }
        QTRY_COMPARE(emptyStateTitle(view), QStringLiteral("No words yet"));
    }

    void noMatches() {
        SettingsFixture f;
        store(f, {"Lisbon"});
        DictionaryTabView view(f.environment);
        QTest::keyClicks(view.addField()->lineEdit(), QStringLiteral("zz"));
        QTRY_COMPARE(emptyStateTitle(view), QStringLiteral("No matches"));
    }

    void voxtralWarning_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("warned");
        QTest::newRow("voxtral, two words") << "voxtral_mini"
                                            << "New York" << true;
        QTest::newRow("voxtral, comma") << "voxtral_mini"
                                        << "a,b" << true;
        QTest::newRow("voxtral, one word") << "voxtral_mini"
                                           << "Lisbon" << false;
        QTest::newRow("scribe, two words") << "scribe_v2"
                                           << "New York" << false;
        QTest::newRow("unknown provider") << "whisper"
                                          << "New York" << false;
    }

    void voxtralWarning() {
        QFETCH(QString, provider);
        QFETCH(QString, word);
        QFETCH(bool, warned);
        SettingsFixture f;
        f.defaults->setValue(QStringLiteral("transcription.provider"), provider);
        store(f, {word});
        DictionaryTabView view(f.environment);
        IgnoredWordWarning* warning = view.rows().first()->warning();
        QCOMPARE(warning != nullptr, warned);
        if (warning) {
            QCOMPARE(warning->toolTip(),
                     QStringLiteral("Ignored by Voxtral 3: only single words without commas are "
                                    "supported."));
        }
    }

    void warningFollowsTheProvider() {
        SettingsFixture f;
        store(f, {"New York"});
        DictionaryTabView view(f.environment);
        QVERIFY(!view.rows().first()->warning());
        f.defaults->setValue(QStringLiteral("transcription.provider"),
                             QStringLiteral("voxtral_mini"));
        QTRY_VERIFY(!view.rows().isEmpty() && view.rows().first()->warning());
    }

    void focusedSearchTakesTwoThirds() {
        SettingsFixture f;
        DictionaryTabView view(f.environment);
        view.resize(610, 400);
        view.show();
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QCOMPARE(view.searchShare(), 1.0 / 3);
        view.searchField()->lineEdit()->setFocus();
        QTRY_COMPARE(view.searchShare(), 2.0 / 3);
        QTRY_VERIFY(view.searchField()->width() > view.addField()->width());
        view.addField()->lineEdit()->setFocus();
        QTRY_COMPARE(view.searchShare(), 1.0 / 3);
    }
};

QTEST_MAIN(TestDictionaryTab)
#include "tst_dictionary_tab.moc"
