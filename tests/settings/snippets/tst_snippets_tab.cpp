#include "settings/snippets/full_sentence_match_label.h"
#include "settings/snippets/snippet_full_match_toggle.h"
#include "settings/snippets/snippet_list_editor.h"
#include "settings/snippets/snippet_row.h"
#include "settings/snippets/snippets_tab_view.h"
#include "settings_fixture.h"
#include "widgets/inline_input_field.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;

using Snippets = QList<Snippet>;
Q_DECLARE_METATYPE(Snippet)

namespace {

Snippet snippet(const char* key, const char* value, bool fullMatch = false) {
    return Snippet{QString::fromUtf8(key), QString::fromUtf8(value), fullMatch};
}

} // namespace

class TestSnippetsTab : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SettingsStore> m_defaults;

    SnippetListEditor editorWith(const Snippets& stored) {
        m_defaults = SettingsStore::inMemory();
        snippetStore(*m_defaults).save(stored);
        return SnippetListEditor(*m_defaults);
    }

private Q_SLOTS:
    void collapseWhitespace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("collapsed");
        QTest::newRow("outer and doubled spaces") << "  my   address "
                                                  << "my address";
        QTest::newRow("tabs and line breaks") << "a\t\tb\nc\r\n"
                                              << "a b c";
        QTest::newRow("only whitespace") << " \n\t "
                                         << "";
        QTest::newRow("no-break space") << QStringLiteral("a\u00a0 b") << "a b";
    }

    void collapseWhitespace() {
        QFETCH(QString, text);
        QFETCH(QString, collapsed);
        QCOMPARE(SnippetListEditor::collapseWhitespace(text), collapsed);
    }

    void addSnippet_data() {
        QTest::addColumn<Snippets>("stored");
        QTest::addColumn<Snippet>("typed");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<Snippets>("result");
        const Snippet address = snippet("address", "123 rue du blé", true);
        QTest::newRow("new, collapsed, at the end")
            << Snippets{address} << snippet(" brb  now ", "be right\nback") << true
            << Snippets{address, snippet("brb now", "be right back")};
        QTest::newRow("differs only in case: nothing stored, fields cleared")
            << Snippets{address} << snippet("ADDRESS", "123 RUE DU BLÉ", true) << true
            << Snippets{address};
        QTest::newRow("same texts, other flag: stored")
            << Snippets{address} << snippet("address", "123 rue du blé", false) << true
            << Snippets{address, snippet("address", "123 rue du blé", false)};
        QTest::newRow("no replacement: nothing, fields kept")
            << Snippets{address} << snippet("brb", "  ") << false << Snippets{address};
    }

    void addSnippet() {
        QFETCH(Snippets, stored);
        QFETCH(Snippet, typed);
        QFETCH(bool, cleared);
        QFETCH(Snippets, result);
        const SnippetListEditor editor = editorWith(stored);
        QCOMPARE(editor.addSnippet(typed.key, typed.value, typed.fullMatch), cleared);
        QCOMPARE(editor.snippets(), result);
    }

    void addingToUnreadableBytesStoresOnlyTheNewSnippet() {
        m_defaults = SettingsStore::inMemory();
        m_defaults->setData(QStringLiteral("savedSnippets"), "{not json");
        const SnippetListEditor editor(*m_defaults);
        QVERIFY(editor.snippets().isEmpty());
        QVERIFY(editor.addSnippet(QStringLiteral("a"), QStringLiteral("b"), false));
        QCOMPARE(editor.snippets(), Snippets{snippet("a", "b")});
    }

    void toggleAndEditDeduplicate_data() {
        QTest::addColumn<Snippets>("stored");
        QTest::addColumn<QString>("change");
        QTest::addColumn<Snippets>("result");
        const Snippet on = snippet("sig", "Noe", true);
        const Snippet off = snippet("sig", "Noe", false);
        const Snippet other = snippet("brb", "be right back");
        QTest::newRow("switching the later one off removes it")
            << Snippets{off, other, on} << "toggle 2 off" << Snippets{off, other};
        QTest::newRow("switching the earlier one on removes the later")
            << Snippets{off, on, other} << "toggle 0 on"
            << Snippets{snippet("sig", "Noe", true), other};
        QTest::newRow("an edit equal ignoring case removes the later one")
            << Snippets{off, other} << "key 1 SIG"
            << Snippets{off, snippet("SIG", "be right back")};
        QTest::newRow("the edited later twin goes, the earlier stays as it was")
            << Snippets{off, snippet("sig", "Marta")} << "value 1 NOE" << Snippets{off};
        QTest::newRow("a blank edit changes nothing")
            << Snippets{off, other} << "key 0  " << Snippets{off, other};
        QTest::newRow("an edit is collapsed")
            << Snippets{off} << "value 0  Noe   Varlet " << Snippets{snippet("sig", "Noe Varlet")};
    }

    void toggleAndEditDeduplicate() {
        QFETCH(Snippets, stored);
        QFETCH(QString, change);
        QFETCH(Snippets, result);
        const SnippetListEditor editor = editorWith(stored);
        const QStringList words = change.split(QLatin1Char(' '));
        const Snippet& target = stored.at(words.at(1).toInt());
        const QString text = change.section(QLatin1Char(' '), 2);
        if (words.at(0) == QLatin1String("toggle"))
            editor.toggleFullMatch(target, text == QLatin1String("on"));
        else if (words.at(0) == QLatin1String("key"))
            editor.editKey(target, text);
        else
            editor.editValue(target, text);
        QCOMPARE(editor.snippets(), result);
    }

    void changesToASnippetNoLongerStoredDoNothing() {
        const SnippetListEditor editor = editorWith({snippet("a", "b")});
        const QByteArray before = *m_defaults->data(QStringLiteral("savedSnippets"));
        editor.toggleFullMatch(snippet("a", "B"), true);
        editor.editKey(snippet("x", "b"), QStringLiteral("y"));
        QCOMPARE(*m_defaults->data(QStringLiteral("savedSnippets")), before);
    }

    void removeDropsEveryExactCopy() {
        const SnippetListEditor editor =
            editorWith({snippet("a", "b"), snippet("a", "B"), snippet("a", "b")});
        editor.removeSnippet(snippet("a", "b"));
        QCOMPARE(editor.snippets(), Snippets{snippet("a", "B")});
    }

    void retiredKeyReadsAsFullMatch() {
        SettingsFixture f;
        f.defaults->setData(QStringLiteral("savedSnippets"),
                            R"([{"key":"addr","value":"12 rue","matchEntireSentenceOnly":true}])");
        SnippetsTabView view(f.environment);
        QCOMPARE(view.rows().size(), 1);
        SnippetRow* row = view.rows().first();
        QVERIFY(row->snippet().fullMatch);
        QVERIFY(row->fullMatchToggle()->isShown());
        QCOMPARE(row->menuActions().first()->text(), QStringLiteral("Disable Full Match"));
        row->menuActions().first()->trigger();
        QCOMPARE(SnippetListEditor(*f.defaults).snippets(), Snippets{snippet("addr", "12 rue")});
        QTRY_COMPARE(view.rows().size(), 1);
        QVERIFY(!view.rows().first()->fullMatchToggle()->isShown());
        QCOMPARE(view.rows().first()->menuActions().first()->text(),
                 QStringLiteral("Enable Full Match"));
    }

    void addRowClearsOnlyWhenBothFieldsHoldText() {
        SettingsFixture f;
        SnippetsTabView view(f.environment);
        QCOMPARE(view.findChildren<QWidget*>(QStringLiteral("emptyState")).size(), 1);
        QTest::keyClicks(view.triggerField()->lineEdit(), QStringLiteral("  brb  "));
        QVERIFY(!view.addButton()->isEnabled());
        QTest::keyClick(view.triggerField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(view.triggerField()->text(), QStringLiteral("  brb  "));
        QVERIFY(!f.defaults->contains(QStringLiteral("savedSnippets")));

        QTest::keyClicks(view.replacementField()->lineEdit(), QStringLiteral("be right back"));
        QVERIFY(view.addButton()->isEnabled());
        view.fullMatchCheckBox()->setChecked(true);
        QTest::keyClick(view.replacementField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(view.triggerField()->text(), QString());
        QCOMPARE(view.replacementField()->text(), QString());
        QVERIFY(!view.fullMatchCheckBox()->isChecked());
        QVERIFY(!view.addButton()->isEnabled());
        QTRY_COMPARE(view.rows().size(), 1);
        QCOMPARE(view.rows().first()->snippet(), snippet("brb", "be right back", true));
    }

    void clickingTheLabelExplainsWithoutToggling() {
        SettingsFixture f;
        SnippetsTabView view(f.environment);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseClick(view.fullMatchLabel(), Qt::LeftButton);
        QVERIFY(view.fullMatchLabel()->isTooltipPresented());
        QVERIFY(!view.fullMatchCheckBox()->isChecked());
        view.fullMatchLabel()->tooltip()->close();
        QTest::mouseClick(view.fullMatchCheckBox(), Qt::LeftButton);
        QVERIFY(view.fullMatchCheckBox()->isChecked());
        QVERIFY(!view.fullMatchLabel()->isTooltipPresented());
    }

    void rowShowsItsSwitchOnlyWhileHovered() {
        SettingsFixture f;
        snippetStore(*f.defaults).save({snippet("a", "b")});
        SnippetsTabView view(f.environment);
        SnippetRow* row = view.rows().first();
        QVERIFY(!row->fullMatchToggle()->isShown());
        QVERIFY(!row->fullMatchToggle()->isEnabled());
        row->setHovered(true);
        QVERIFY(row->fullMatchToggle()->isEnabled());
        row->fullMatchToggle()->click();
        QCOMPARE(SnippetListEditor(*f.defaults).snippets(), Snippets{snippet("a", "b", true)});
        QCOMPARE(row->menuActions().at(2)->text(), QStringLiteral("Remove snippet"));
        QVERIFY(row->menuActions().at(1)->isSeparator());
    }
};

QTEST_MAIN(TestSnippetsTab)
#include "tst_snippets_tab.moc"
