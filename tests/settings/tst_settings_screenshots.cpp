#include "settings/content_view.h"
#include "settings/dictionary/dictionary_tab_view.h"
#include "settings/dictionary/word_row.h"
#include "settings/onboarding/onboarding_completion_view.h"
#include "settings/onboarding/onboarding_view.h"
#include "settings/snippets/full_sentence_match_label.h"
#include "settings/snippets/snippet_row.h"
#include "settings/snippets/snippets_tab_view.h"
#include "settings/tabs_view.h"
#include "settings_fixture.h"
#include "support/screenshots.h"
#include "widgets/field_note.h"
#include "widgets/inline_editable_text.h"
#include "widgets/inline_input_field.h"
#include "widgets/lazy_row_list.h"
#include "widgets/row_delete_button.h"
#include "widgets/section_box.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

using namespace tavrel;
using namespace tavrel::testing;

namespace {

qreal lightness(const QImage& image, QPoint point) {
    return QColor(image.pixel(point)).lightnessF();
}

// At the size the pictures of the tabs are taken at.
void showWindow(QWidget& window) {
    window.resize(760, 580);
    window.show();
}

} // namespace

// Renders each state of the settings window in the light and the dark palette, saves the
// pictures for a reviewer, and checks that the dark one really is dark.
class TestSettingsScreenshots : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void states_data() { addPaletteRows(); }

    void states() {
        QFETCH(bool, dark);
        const QString suffix = paletteSuffix(dark);
        useDarkPalette(dark);

        SettingsFixture f(true, false);
        ContentView onboarding(f.environment, Tabs::home);
        onboarding.resize(720, 560);
        onboarding.show();
        const QImage onboardingImage =
            saveScreenshot(onboarding, QStringLiteral("onboarding") + suffix);
        QCOMPARE(lightness(onboardingImage, {5, 5}) < 0.3, dark);

        f.grant(true, true);
        QVERIFY(onboarding.onboardingView()->completionSheet());
        saveScreenshot(*onboarding.onboardingView()->completionSheet(),
                       QStringLiteral("onboarding-complete") + suffix);
        f.shortcuts.registrationState().report(f.shortcuts.toggleRecording(),
                                               Shortcut::defaultToggleRecording());
        saveScreenshot(*onboarding.onboardingView()->completionSheet(),
                       QStringLiteral("onboarding-complete-refused") + suffix);

        SettingsFixture t(false, false);
        t.completeOnboarding();
        t.defaults->setData(QStringLiteral("experimental.smartPasteHints"),
                            R"([{"kind":"monacoScreenReaderMode","place":"Code"}])");
        ContentView tabs(t.environment, Tabs::home);
        showWindow(tabs);
        tabs.tabsView()->selectTab(Tabs::dictionary);
        const QImage tabsImage = saveScreenshot(tabs, QStringLiteral("tabs-with-banner") + suffix);
        QCOMPARE(lightness(tabsImage, {tabsImage.width() - 20, tabsImage.height() - 20}) < 0.3,
                 dark);

        QWidget gallery;
        gallery.resize(520, 260);
        auto* cards = new QVBoxLayout(&gallery);
        auto* titled = new SectionBoxWithTitle(QStringLiteral("Controls"),
                                               QStringLiteral("A caption below the content"));
        auto* row = new QHBoxLayout;
        row->addWidget(new InlineEditableText(QStringLiteral("Editable label"), gallery.font(),
                                              QStringLiteral("Click to rename")));
        row->addWidget(new RowDeleteButton(QStringLiteral("Delete")));
        row->addStretch();
        titled->contentLayout()->addLayout(row);
        titled->contentLayout()->addWidget(
            new InlineInputField(QStringLiteral("Add a word"),
                                 {.systemImage = QStringLiteral("book"), .expandToFill = true}));
        titled->contentLayout()->addWidget(new InlineInputField(
            QStringLiteral("Light field"), {.width = 200, .style = TavrelInputFieldStyle::light}));
        cards->addWidget(titled);
        cards->addWidget(new SectionBox);
        gallery.show();
        saveScreenshot(gallery, QStringLiteral("controls") + suffix);

        SettingsFixture s(true, true);
        s.completeOnboarding();
        ContentView emptySnippets(s.environment, Tabs::snippets);
        showWindow(emptySnippets);
        saveScreenshot(emptySnippets, QStringLiteral("snippets-empty") + suffix);
        s.defaults->setData(
            QStringLiteral("savedSnippets"),
            R"([{"key":"address","value":"123 rue du blé","fullMatch":true},)"
            R"({"key":"brb","value":"be right back","fullMatch":false},)"
            R"({"key":"pro signature","value":"Noe Varlet, Dev","fullMatch":false}])");
        ContentView snippets(s.environment, Tabs::snippets);
        showWindow(snippets);
        QCoreApplication::processEvents();
        if (auto* row = snippets.findChildren<SnippetRow*>().value(1))
            row->setHovered(true);
        saveScreenshot(snippets, QStringLiteral("snippets") + suffix);
        FullSentenceMatchTooltipView explainer;
        explainer.show();
        saveScreenshot(explainer, QStringLiteral("snippets-full-match-explainer") + suffix);

        ContentView emptyDictionary(s.environment, Tabs::dictionary);
        showWindow(emptyDictionary);
        saveScreenshot(emptyDictionary, QStringLiteral("dictionary-empty") + suffix);
        s.defaults->setValue(QStringLiteral("transcription.provider"),
                             QStringLiteral("voxtral_mini"));
        s.defaults->setData(QStringLiteral("savedWords"),
                            R"(["Lisbon","Marta","New York","Café","Tavrel"])");
        ContentView dictionary(s.environment, Tabs::dictionary);
        showWindow(dictionary);
        QCoreApplication::processEvents();
        if (auto* row = dictionary.findChildren<WordRow*>().value(1))
            row->setHovered(true);
        saveScreenshot(dictionary, QStringLiteral("dictionary") + suffix);

        dictionaryStates(s, suffix);
        snippetStates(s, suffix);
        rowLimitStates(suffix);
    }

private:
    // A search that finds nothing, a word over the limit, an open edit.
    void dictionaryStates(SettingsFixture& s, const QString& suffix) {
        ContentView window(s.environment, Tabs::dictionary);
        showWindow(window);
        auto* tab = window.findChild<DictionaryTabView*>();
        QVERIFY(tab);
        QLineEdit* search = tab->searchField()->lineEdit();
        QTest::keyClicks(search, QStringLiteral("zz"));
        saveScreenshot(window, QStringLiteral("dictionary-no-matches") + suffix);
        search->selectAll();
        QTest::keyClicks(search,
                         QStringLiteral("Supercalifragilisticexpialidocious and a lot more words"));
        saveScreenshot(window, QStringLiteral("dictionary-limit") + suffix);
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Backspace);
        tab->rows().at(1)->wordText()->beginEditing();
        QTest::keyClicks(tab->rows().at(1)->wordText()->editor(), QStringLiteral("Martina"));
        saveScreenshot(window, QStringLiteral("dictionary-editing") + suffix);
    }

    // A row's word and a row's trigger typed past their limits in lists scrolled a little: the
    // line stands under the editor, over the next row.
    void rowLimitStates(const QString& suffix) {
        SettingsFixture s(true, true);
        s.completeOnboarding();
        QStringList words;
        QList<Snippet> snippets;
        for (int i = 0; i < 40; ++i) {
            words << QStringLiteral("Word %1").arg(i);
            snippets << Snippet{QStringLiteral("trigger %1").arg(i),
                                QStringLiteral("replacement %1").arg(i), false};
        }
        KeyTermsStore(*s.defaults).store().save(words);
        snippetStore(*s.defaults).save(snippets);
        for (const Tabs tab : {Tabs::dictionary, Tabs::snippets}) {
            ContentView window(s.environment, tab);
            showWindow(window);
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            LazyRowList* list = window.findChild<LazyRowList*>();
            QVERIFY(list);
            list->verticalScrollBar()->setValue(30);
            QCoreApplication::processEvents();
            auto* text = list->findChildren<InlineEditableText*>().value(4);
            QVERIFY(text);
            text->beginEditing();
            QTest::keyClicks(text->editor(), QString(tab == Tabs::dictionary ? 60 : 110, u'x'));
            QVERIFY(text->limitNote());
            saveScreenshot(window,
                           (tab == Tabs::dictionary ? QStringLiteral("dictionary-row-limit")
                                                    : QStringLiteral("snippets-row-limit")) +
                               suffix,
                           QList<QWidget*>{text->limitNote()});
        }
    }

    // A trigger over the limit, an open edit of a replacement.
    void snippetStates(SettingsFixture& s, const QString& suffix) {
        ContentView window(s.environment, Tabs::snippets);
        showWindow(window);
        auto* tab = window.findChild<SnippetsTabView*>();
        QVERIFY(tab);
        QTest::keyClicks(tab->triggerField()->lineEdit(), QString(101, QLatin1Char('w')));
        QTest::keyClicks(tab->replacementField()->lineEdit(), QStringLiteral("a long trigger"));
        saveScreenshot(window, QStringLiteral("snippets-limit") + suffix);
        tab->rows().at(1)->replacementText()->beginEditing();
        QTest::keyClicks(tab->rows().at(1)->replacementText()->editor(),
                         QStringLiteral("be right back, promise"));
        saveScreenshot(window, QStringLiteral("snippets-editing") + suffix);
    }
};

QTEST_MAIN(TestSettingsScreenshots)
#include "tst_settings_screenshots.moc"
