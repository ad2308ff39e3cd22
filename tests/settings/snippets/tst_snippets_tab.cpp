#include "settings/snippets/full_sentence_match_label.h"
#include "settings/snippets/snippet_full_match_toggle.h"
#include "settings/snippets/snippet_list_editor.h"
#include "settings/snippets/snippet_row.h"
#include "settings/snippets/snippets_tab_view.h"
#include "settings_fixture.h"
#include "widgets/field_note.h"
#include "widgets/inline_editable_text.h"
#include "widgets/inline_input_field.h"
#include "widgets/lazy_row_list.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;

using Snippets = QList<Snippet>;
Q_DECLARE_METATYPE(Snippet)

namespace {

Snippet snippet(const char* key, const char* value, bool fullMatch = false) {
    return Snippet{QString::fromUtf8(key), QString::fromUtf8(value), fullMatch};
}

// The tab at a size showing several rows, active, so it lays out its rows and takes the focus.
bool showActive(SnippetsTabView& view) {
    view.resize(700, 620);
    view.show();
    view.activateWindow();
    return QTest::qWaitForWindowActive(&view);
}

// "trigger 000" → "replacement 000" to "trigger 399" → "replacement 399".
Snippets numberedSnippets() {
    Snippets snippets;
    for (int i = 0; i < 400; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        snippets << Snippet{QStringLiteral("trigger ") + number,
                            QStringLiteral("replacement ") + number, false};
    }
    return snippets;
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
        const QString trigger100(100, QLatin1Char('k'));
        const QString replacement2000(2000, QLatin1Char('v'));
        QTest::newRow("trigger of 100 and replacement of 2000 characters: stored")
            << Snippets{} << Snippet{trigger100, replacement2000} << true
            << Snippets{Snippet{trigger100, replacement2000}};
        QTest::newRow("trigger over 100 characters: nothing, fields kept")
            << Snippets{address} << Snippet{trigger100 + QLatin1Char('k'), QStringLiteral("v")}
            << false << Snippets{address};
        QTest::newRow("replacement over 2000 characters: nothing, fields kept")
            << Snippets{address} << Snippet{QStringLiteral("k"), replacement2000 + QLatin1Char('v')}
            << false << Snippets{address};
        QTest::newRow("the limit counts collapsed text")
            << Snippets{} << Snippet{trigger100 + QStringLiteral("   "), QStringLiteral("v")}
            << true << Snippets{Snippet{trigger100, QStringLiteral("v")}};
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
        QTest::newRow("a trigger over its limit changes nothing")
            << Snippets{off} << "key 0 " + QString(101, QLatin1Char('k')) << Snippets{off};
        QTest::newRow("a replacement over its limit changes nothing")
            << Snippets{off} << "value 0 " + QString(2001, QLatin1Char('v')) << Snippets{off};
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
        QVERIFY(showActive(view));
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

    // A pasted replacement over the limit stays whole in the field; the line under the row says
    // the limit, "Add" is off and Return stores nothing.
    void replacementOverTheLimitStaysWithItsLine() {
        SettingsFixture f;
        SnippetsTabView view(f.environment);
        QVERIFY(showActive(view));
        QTest::keyClicks(view.triggerField()->lineEdit(), QStringLiteral("boiler"));
        QVERIFY(!view.replacementLimitNote()->isVisible());
        const QString pasted(2500, QLatin1Char('r'));
        QApplication::clipboard()->setText(pasted);
        view.replacementField()->lineEdit()->setFocus();
        view.replacementField()->lineEdit()->paste();
        QCOMPARE(view.replacementField()->text(), pasted);
        QVERIFY(view.replacementLimitNote()->isVisible());
        QCOMPARE(view.replacementLimitNote()->text(),
                 QStringLiteral("Replacements are up to 2000 characters."));
        QVERIFY(!view.triggerLimitNote()->isVisible());
        QVERIFY(!view.addButton()->isEnabled());
        QTest::keyClick(view.replacementField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(view.replacementField()->text(), pasted);
        QVERIFY(!f.defaults->contains(QStringLiteral("savedSnippets")));
        QTest::keyClick(view.replacementField()->lineEdit(), Qt::Key_End);
        QTest::keyClick(view.replacementField()->lineEdit(), Qt::Key_Backspace);
        QVERIFY(view.replacementLimitNote()->isVisible());
        view.replacementField()->lineEdit()->setSelection(0, 600);
        QTest::keyClick(view.replacementField()->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!view.replacementLimitNote()->isVisible());
        QVERIFY(view.addButton()->isEnabled());
    }

    void changesElsewhereKeepPlaceFocusAndDraft_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("add (from elsewhere)") << "add";
        QTest::newRow("edit of another row") << "edit";
        QTest::newRow("removal of another row") << "remove";
        QTest::newRow("full-match switch of another row") << "fullMatch";
    }

    // Scrolled half-way through 400 snippets, one row's replacement open in its editor with a
    // draft: a change elsewhere leaves the rows on screen where they were, the editor open with
    // its draft and the focus in it.
    void changesElsewhereKeepPlaceFocusAndDraft() {
        QFETCH(QString, change);
        SettingsFixture f;
        Snippets stored;
        for (int i = 0; i < 400; ++i)
            stored << Snippet{QStringLiteral("trigger %1").arg(i),
                              QStringLiteral("text %1").arg(i)};
        snippetStore(*f.defaults).save(stored);
        SnippetsTabView view(f.environment);
        QVERIFY(showActive(view));
        QScrollBar* scroll = view.list()->verticalScrollBar();
        scroll->setValue(scroll->maximum() / 2);
        const QList<SnippetRow*> rows = view.rows();
        QVERIFY(rows.size() > 4);
        SnippetRow* edited = rows.at(1);
        SnippetRow* other = rows.at(3);
        const int editedY = edited->y();
        const Snippet above = rows.at(0)->snippet();
        edited->replacementText()->beginEditing();
        QTest::keyClicks(edited->replacementText()->editor(), QStringLiteral("draft"));
        QCOMPARE(QApplication::focusWidget(), edited->replacementText()->editor());

        std::optional<Snippet> removed;
        if (change == QLatin1String("add")) {
            QVERIFY(SnippetListEditor(*f.defaults)
                        .addSnippet(QStringLiteral("new"), QStringLiteral("one"), false));
        } else if (change == QLatin1String("edit")) {
            Q_EMIT other->triggerText()->committed(QStringLiteral("edited"));
            QCOMPARE(other->snippet().key, QStringLiteral("edited"));
        } else if (change == QLatin1String("remove")) {
            removed = other->snippet();
            other->menuActions().at(2)->trigger();
        } else {
            other->menuActions().first()->trigger();
            QVERIFY(other->snippet().fullMatch);
            QVERIFY(other->fullMatchToggle()->isShown());
        }
        QCoreApplication::processEvents();

        const QList<SnippetRow*> after = view.rows();
        QVERIFY(after.contains(edited));
        for (const SnippetRow* row : after)
            QVERIFY(row->snippet() != removed);
        QCOMPARE(edited->y(), editedY);
        QCOMPARE(after.at(after.indexOf(edited) - 1)->snippet(), above);
        QVERIFY(edited->replacementText()->isEditing());
        QCOMPARE(edited->replacementText()->editor()->text(), QStringLiteral("draft"));
        QCOMPARE(QApplication::focusWidget(), edited->replacementText()->editor());
        QCOMPARE(SnippetListEditor(*f.defaults).snippets().size(),
                 change == QLatin1String("add")      ? 401
                 : change == QLatin1String("remove") ? 399
                                                     : 400);
    }

    void overLimitDraftStaysWithItsSnippet_data() {
        QTest::addColumn<bool>("trigger");
        QTest::addColumn<int>("length");
        QTest::newRow("trigger") << true << 120;
        QTest::newRow("replacement") << false << 2100;
    }

    // A draft over the limit keeps its editor open when the focus leaves it; the list scrolled
    // half-way, the draft, shortened and committed wherever the user finds it open, changes the
    // snippet it was opened on and no other.
    void overLimitDraftStaysWithItsSnippet() {
        QFETCH(bool, trigger);
        QFETCH(int, length);
        SettingsFixture f;
        const Snippets snippets = numberedSnippets();
        snippetStore(*f.defaults).save(snippets);
        SnippetsTabView view(f.environment);
        QVERIFY(showActive(view));
        const auto editorOf = [trigger](SnippetRow* row) {
            return trigger ? row->triggerText() : row->replacementText();
        };
        InlineEditableText* text = editorOf(view.rows().at(2));
        text->beginEditing();
        text->editor()->insert(QString(length, QLatin1Char('x')));
        QTest::mouseClick(view.triggerField()->lineEdit(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), view.triggerField()->lineEdit());
        QVERIFY(text->isEditing());

        QScrollBar* scroll = view.list()->verticalScrollBar();
        scroll->setValue(scroll->maximum() / 2);
        QCoreApplication::processEvents();
        SnippetRow* open = nullptr;
        const auto rows = view.list()->findChildren<SnippetRow*>();
        for (SnippetRow* row : rows) {
            if (!row->isHidden() && editorOf(row)->isEditing()) {
                QVERIFY(!open);
                open = row;
            }
        }
        QVERIFY(open);
        QCOMPARE(open->snippet(), snippets.at(2));
        QCOMPARE(editorOf(open)->editor()->text(), QString(length, QLatin1Char('x')));
        editorOf(open)->editor()->selectAll();
        QTest::keyClicks(editorOf(open)->editor(), QStringLiteral("edited"));
        QTest::keyClick(editorOf(open)->editor(), Qt::Key_Return);

        Snippets expected = snippets;
        (trigger ? expected[2].key : expected[2].value) = QStringLiteral("edited");
        QCOMPARE(SnippetListEditor(*f.defaults).snippets(), expected);
    }

    // A snippet removed while its row holds an open draft takes the draft along: no row shown
    // afterwards holds it.
    void removedSnippetTakesItsDraftAlong() {
        SettingsFixture f;
        const Snippets snippets = numberedSnippets();
        snippetStore(*f.defaults).save(snippets);
        SnippetsTabView view(f.environment);
        QVERIFY(showActive(view));
        SnippetRow* row = view.rows().at(2);
        row->triggerText()->beginEditing();
        row->triggerText()->editor()->insert(QString(120, QLatin1Char('x')));
        QTest::mouseClick(view.triggerField()->lineEdit(), Qt::LeftButton);
        row->menuActions().at(2)->trigger();
        QScrollBar* scroll = view.list()->verticalScrollBar();
        scroll->setValue(scroll->maximum() / 2);
        QCoreApplication::processEvents();
        const auto rows = view.list()->findChildren<SnippetRow*>();
        for (const SnippetRow* shown : rows)
            QVERIFY(shown->isHidden() || !shown->triggerText()->isEditing());
        Snippets expected = snippets;
        expected.removeAt(2);
        QCOMPARE(SnippetListEditor(*f.defaults).snippets(), expected);
    }

    // The view as a window of its own, closed by its deletion with a row open: the focus leaves
    // the editor, which commits the draft into the view.
    void anOpenEditIsStoredWhenTheViewGoes() {
        SettingsFixture f;
        snippetStore(*f.defaults).save({snippet("addr", "Lisbon")});
        {
            SnippetsTabView view(f.environment);
            QVERIFY(showActive(view));
            InlineEditableText* value = view.rows().first()->replacementText();
            value->beginEditing();
            QTest::keyClicks(value->editor(), QStringLiteral("Porto"));
        }
        QCOMPARE(SnippetListEditor(*f.defaults).snippets(), Snippets{snippet("addr", "Porto")});
    }

    // A row's editors count a draft as the store does, runs of spaces as one: a trigger the
    // "Add" field takes is taken in place too.
    void rowEditorsCountAsTheStoreDoes() {
        SettingsFixture f;
        snippetStore(*f.defaults).save({snippet("addr", "Lisbon")});
        SnippetsTabView view(f.environment);
        QVERIFY(showActive(view));
        const QString trigger = QString(50, u'a') + QStringLiteral("   ") + QString(49, u'b');
        QVERIFY(SnippetListEditor::canAddSnippet(trigger, QStringLiteral("Lisbon")));
        InlineEditableText* key = view.rows().first()->triggerText();
        key->beginEditing();
        key->editor()->selectAll();
        QTest::keyClicks(key->editor(), trigger);
        QVERIFY(!key->limitNote());
        QTest::keyClick(key->editor(), Qt::Key_Return);
        QVERIFY(!key->isEditing());
        QCOMPARE(SnippetListEditor(*f.defaults).snippets().first().key,
                 SnippetListEditor::collapseWhitespace(trigger));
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
        QVERIFY(showActive(view));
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
