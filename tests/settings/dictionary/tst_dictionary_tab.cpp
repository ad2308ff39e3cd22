#include "settings/dictionary/dictionary_tab_view.h"
#include "settings/dictionary/dictionary_word_filter.h"
#include "settings/dictionary/word_row.h"
#include "settings_fixture.h"
#include "widgets/empty_state_view.h"
#include "widgets/field_note.h"
#include "widgets/inline_editable_text.h"
#include "widgets/inline_input_field.h"
#include "widgets/lazy_row_list.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringListModel>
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

QStringList keptBy(const DictionaryWordFilter& filter) {
    QStringList kept;
    for (int row = 0; row < filter.rowCount(); ++row)
        kept << filter.index(row, 0).data().toString();
    return kept;
}

// The tab at a size showing a dozen rows, active, so it lays out its rows and takes the focus.
bool showActive(DictionaryTabView& view) {
    view.resize(640, 560);
    view.show();
    view.activateWindow();
    return QTest::qWaitForWindowActive(&view);
}

// Words "word 000" to "word 399", stored oldest first.
QStringList numberedWords() {
    QStringList words;
    for (int i = 0; i < 400; ++i)
        words << QStringLiteral("word %1").arg(i, 3, 10, QLatin1Char('0'));
    return words;
}

// The one row, wherever it stands, whose word is open in its editor.
WordRow* rowWithOpenEditor(const DictionaryTabView& view) {
    WordRow* open = nullptr;
    const auto rows = view.list()->findChildren<WordRow*>();
    for (WordRow* row : rows) {
        if (!row->isHidden() && row->wordText()->isEditing()) {
            if (open)
                return nullptr;
            open = row;
        }
    }
    return open;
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

    void commitShortened(WordRow* row) {
        row->wordText()->editor()->selectAll();
        QTest::keyClicks(row->wordText()->editor(), QStringLiteral("renamed"));
        QTest::keyClick(row->wordText()->editor(), Qt::Key_Return);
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
        QStringListModel words({"Café", "Lisbon", "İzmir"});
        DictionaryWordFilter filter{QLocale(locale)};
        filter.setSourceModel(&words);
        filter.setQuery(query);
        QCOMPARE(keptBy(filter), kept);
    }

    // The filter folds each word once, as it comes into the source or changes there.
    void filterFollowsTheSource_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("insertion") << "insert" << QStringList{"Lisboa", "Lisbon"};
        QTest::newRow("rename into a match") << "rename in" << QStringList{"Lisbon", "Lisieux"};
        QTest::newRow("rename out of a match") << "rename out" << QStringList{};
        QTest::newRow("removal before a match") << "remove" << QStringList{"Lisbon"};
        QTest::newRow("reset") << "reset" << QStringList{"Élisa"};
    }

    void filterFollowsTheSource() {
        QFETCH(QString, change);
        QFETCH(QStringList, kept);
        QStringListModel words({"Café", "Lisbon", "Porto"});
        DictionaryWordFilter filter{QLocale(QStringLiteral("en_US"))};
        filter.setSourceModel(&words);
        filter.setQuery(QStringLiteral("lis"));
        if (change == QLatin1String("insert")) {
            words.insertRows(0, 1);
            words.setData(words.index(0), QStringLiteral("Lisboa"));
        } else if (change == QLatin1String("rename in")) {
            words.setData(words.index(2), QStringLiteral("Lisieux"));
        } else if (change == QLatin1String("rename out")) {
            words.setData(words.index(1), QStringLiteral("Braga"));
        } else if (change == QLatin1String("remove")) {
            words.removeRows(0, 1);
        } else {
            words.setStringList({"Élisa", "Bob"});
        }
        QCOMPARE(keptBy(filter), kept);
    }

    void newestFirstAndFiltered() {
        SettingsFixture f;
        store(f, {"Lisbon", "Marta"});
        DictionaryTabView view(f.environment);
        QVERIFY(showActive(view));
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
        QTest::addColumn<bool>("limitShown");
        const QString fifty(50, QLatin1Char('a'));
        const QString fiftyOne(51, QLatin1Char('b'));
        // 50 user-perceived characters, each an e and a combining acute accent.
        const QString fiftyAccented = QString(QStringLiteral("e\u0301")).repeated(50);
        QTest::newRow("duplicate ignoring case: list kept, field cleared")
            << "lisbon" << QStringList{"Lisbon"} << "" << false;
        QTest::newRow("50 characters stored")
            << fifty << QStringList{"Lisbon", fifty} << "" << false;
        QTest::newRow("50 characters of two code points each stored")
            << fiftyAccented << QStringList{"Lisbon", fiftyAccented} << "" << false;
        QTest::newRow("51 characters: not stored, kept in the field, limit said")
            << fiftyOne << QStringList{"Lisbon"} << fiftyOne << true;
        QTest::newRow("only spaces: nothing, spaces stay")
            << "   " << QStringList{"Lisbon"} << "   " << false;
    }

    void adding() {
        QFETCH(QString, typed);
        QFETCH(QStringList, words);
        QFETCH(QString, fieldAfter);
        QFETCH(bool, limitShown);
        SettingsFixture f;
        store(f, {"Lisbon"});
        DictionaryTabView view(f.environment);
        // As typed or pasted: QTest types only Latin-1.
        view.addField()->lineEdit()->insert(typed);
        QTest::keyClick(view.addField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(view.words(), words);
        QCOMPARE(view.addField()->text(), fieldAfter);
        QCOMPARE(view.searchField()->text(), fieldAfter);
        QCOMPARE(KeyTermsStore(*f.defaults).store().load().value_or(QStringList{}), words);
        QCOMPARE(view.limitNote()->isVisibleTo(&view), limitShown);
        if (limitShown)
            QCOMPARE(view.limitNote()->text(), QStringLiteral("Words are up to 50 characters."));
    }

    void listIsReadOnceThenWhatTheStoreReturns() {
        SettingsFixture f;
        store(f, {" Lisbon ", "lisbon", "Marta"});
        DictionaryTabView view(f.environment);
        QVERIFY(showActive(view));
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
        QVERIFY(showActive(view));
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
        QVERIFY(showActive(view));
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
        QVERIFY(showActive(view));
        QVERIFY(!view.rows().first()->warning());
        f.defaults->setValue(QStringLiteral("transcription.provider"),
                             QStringLiteral("voxtral_mini"));
        QTRY_VERIFY(!view.rows().isEmpty() && view.rows().first()->warning());
    }

    void changesElsewhereKeepPlaceFocusAndDraft_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("add") << "add";
        QTest::newRow("rename of another row") << "rename";
        QTest::newRow("removal of another row") << "remove";
        QTest::newRow("provider switch") << "provider";
    }

    // Scrolled half-way through 400 words, one row open in its editor with a draft: a change
    // elsewhere leaves the rows on screen where they were, the editor open with its draft and
    // the focus in it.
    void changesElsewhereKeepPlaceFocusAndDraft() {
        QFETCH(QString, change);
        SettingsFixture f;
        store(f, numberedWords());
        DictionaryTabView view(f.environment);
        QVERIFY(showActive(view));
        QScrollBar* scroll = view.list()->verticalScrollBar();
        scroll->setValue(scroll->maximum() / 2);
        const QList<WordRow*> rows = view.rows();
        QVERIFY(rows.size() > 5);
        WordRow* edited = rows.at(2);
        WordRow* other = rows.at(4);
        const int editedY = edited->y();
        const QString topWord = rows.at(1)->word();
        edited->wordText()->beginEditing();
        QTest::keyClicks(edited->wordText()->editor(), QStringLiteral("draft"));
        QCOMPARE(QApplication::focusWidget(), edited->wordText()->editor());

        if (change == QLatin1String("add")) {
            view.addField()->setText(QStringLiteral("zebra"));
            view.addNewWord();
            QCOMPARE(view.words().last(), QStringLiteral("zebra"));
        } else if (change == QLatin1String("rename")) {
            Q_EMIT other->wordText()->committed(QStringLiteral("renamed"));
            QCOMPARE(other->word(), QStringLiteral("renamed"));
        } else if (change == QLatin1String("remove")) {
            const QString removed = other->word();
            other->removeAction()->trigger();
            QVERIFY(!view.words().contains(removed));
        } else {
            f.defaults->setValue(QStringLiteral("transcription.provider"),
                                 QStringLiteral("voxtral_mini"));
        }
        QCoreApplication::processEvents();

        const QList<WordRow*> after = view.rows();
        QVERIFY(after.contains(edited));
        QCOMPARE(edited->y(), editedY);
        QCOMPARE(after.at(after.indexOf(edited) - 1)->word(), topWord);
        QVERIFY(edited->wordText()->isEditing());
        QCOMPARE(edited->wordText()->editor()->text(), QStringLiteral("draft"));
        QCOMPARE(QApplication::focusWidget(), edited->wordText()->editor());
        if (change == QLatin1String("provider"))
            QVERIFY(edited->warning());
    }

    void overLimitDraftStaysWithItsWord_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("list scrolled half-way") << "scroll";
        QTest::newRow("row filtered out, then back") << "filter";
    }

    // A draft over the limit keeps its editor open when the focus leaves it. Whatever the list
    // does with its rows meanwhile, the draft stays reachable and, shortened and committed
    // wherever the user finds it open, renames the word it was opened on and no other.
    void overLimitDraftStaysWithItsWord() {
        QFETCH(QString, change);
        SettingsFixture f;
        const QStringList words = numberedWords();
        store(f, words);
        DictionaryTabView view(f.environment);
        QVERIFY(showActive(view));
        WordRow* edited = view.rows().at(2);
        QCOMPARE(edited->word(), QStringLiteral("word 397"));
        edited->wordText()->beginEditing();
        QTest::keyClicks(edited->wordText()->editor(), QString(60, QLatin1Char('x')));
        QTest::mouseClick(view.searchField()->lineEdit(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), view.searchField()->lineEdit());
        QVERIFY(edited->wordText()->isEditing());

        if (change == QLatin1String("scroll")) {
            QScrollBar* scroll = view.list()->verticalScrollBar();
            scroll->setValue(scroll->maximum() / 2);
        } else {
            QTest::keyClick(view.searchField()->lineEdit(), Qt::Key_1);
            QTRY_VERIFY(!shownWords(view).contains(QStringLiteral("word 397")));
            if (WordRow* open = rowWithOpenEditor(view))
                commitShortened(open);
            QTest::keyClick(view.searchField()->lineEdit(), Qt::Key_Backspace);
        }
        QCoreApplication::processEvents();

        WordRow* open = rowWithOpenEditor(view);
        QVERIFY(open);
        QCOMPARE(open->word(), QStringLiteral("word 397"));
        QCOMPARE(open->wordText()->editor()->text(), QString(60, QLatin1Char('x')));
        commitShortened(open);
        QStringList expected = words;
        expected[397] = QStringLiteral("renamed");
        QCOMPARE(view.words(), expected);
        QCOMPARE(KeyTermsStore(*f.defaults).store().load().value_or(QStringList{}), expected);
    }

    // The line under an editor holding a draft over the limit moves with its row as the list
    // scrolls, and is gone while the row is off screen.
    void limitLineFollowsItsRow() {
        SettingsFixture f;
        store(f, numberedWords());
        DictionaryTabView view(f.environment);
        QVERIFY(showActive(view));
        InlineEditableText* word = view.rows().at(2)->wordText();
        word->beginEditing();
        QTest::keyClicks(word->editor(), QString(60, QLatin1Char('x')));
        const auto noteBelowEditor = [word] {
            return word->limitNote() &&
                   word->limitNote()->pos() ==
                       word->editor()->mapToGlobal(QPoint(0, word->editor()->height() + 2));
        };
        QVERIFY(noteBelowEditor());
        const auto notePosition = [word] {
            return word->limitNote() ? std::optional(word->limitNote()->pos()) : std::nullopt;
        };
        QScrollBar* scroll = view.list()->verticalScrollBar();
        const QPoint before = word->limitNote()->pos();
        scroll->setValue(20);
        QTRY_COMPARE(notePosition(), std::optional(before - QPoint(0, 20)));
        QVERIFY(noteBelowEditor());
        scroll->setValue(scroll->maximum() / 2);
        QTRY_VERIFY(!word->limitNote());
        QCOMPARE(QApplication::focusWidget(), word->editor());
        scroll->setValue(0);
        QTRY_VERIFY(noteBelowEditor());
    }

    // The view as a window of its own, closed by its deletion with a row open: the focus leaves
    // the editor, which commits the draft into the view.
    void anOpenEditIsStoredWhenTheViewGoes() {
        SettingsFixture f;
        store(f, {"Lisbon"});
        {
            DictionaryTabView view(f.environment);
            QVERIFY(showActive(view));
            InlineEditableText* word = view.rows().first()->wordText();
            word->beginEditing();
            QTest::keyClicks(word->editor(), QStringLiteral("Porto"));
        }
        QCOMPARE(KeyTermsStore(*f.defaults).store().load().value_or(QStringList{}),
                 QStringList{"Porto"});
    }

    // Clicking another row's word while one is open commits the first and opens the second.
    void clickOnAnotherRowOpensItAfterTheCommit() {
        SettingsFixture f;
        store(f, {"Lisbon", "Marta", "Porto"});
        DictionaryTabView view(f.environment);
        QVERIFY(showActive(view));
        WordRow* porto = view.rows().at(0);
        WordRow* lisbon = view.rows().at(2);
        porto->wordText()->beginEditing();
        QTest::keyClicks(porto->wordText()->editor(), QStringLiteral("Braga"));
        QTest::mouseClick(lisbon->wordText(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(view.words(), (QStringList{"Lisbon", "Marta", "Braga"}));
        QVERIFY(view.rows().contains(lisbon));
        QVERIFY(lisbon->wordText()->isEditing());
        QCOMPARE(QApplication::focusWidget(), lisbon->wordText()->editor());
        QCOMPARE(porto->word(), QStringLiteral("Braga"));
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
