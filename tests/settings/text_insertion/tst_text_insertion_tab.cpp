#include "insertion/context_paste_history.h"
#include "insertion/smart_paste_hint.h"
#include "settings/text_insertion/context_paste_animation.h"
#include "settings/text_insertion/context_paste_app_row.h"
#include "settings/text_insertion/context_paste_history_card.h"
#include "settings/text_insertion/insertion_method_card.h"
#include "settings/text_insertion/match_surrounding_text_card.h"
#include "settings/text_insertion/quality_badge.h"
#include "settings/text_insertion/smart_paste_hint_row.h"
#include "settings/text_insertion/text_insertion_tab_view.h"
#include "settings_fixture.h"
#include "support/await.h"
#include "support/held_read.h"
#include "support/screenshots.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace tavrel;
using namespace tavrel::testing;

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(tavrel::CursorContextReport::Quality)

namespace {

const QString smartPasteKey = QStringLiteral("experimental.smartPasteFormatting");
const QString methodKey = QStringLiteral("advanced.textInsertionMethod");
const QDateTime now = QDateTime(QDate(2026, 12, 16), QTime(15, 0), Qt::UTC);

using Quality = CursorContextReport::Quality;

// Pastes at a place, each at its own moment, as the paste service records them.
void recordPastes(SqliteDatabase& store, const PastePlace& place, const QList<Quality>& qualities,
                  const QDateTime& at) {
    ContextPasteHistory history(store, [at] { return at; });
    for (Quality quality : qualities)
        history.recordPaste({std::nullopt, quality, place});
}

PastePlace app(const QString& bundle, const QString& name) {
    return {bundle, name, std::nullopt};
}

// Waits until the card has shown a read of the store made after this call.
void waitForHistory(ContextPasteHistoryCard& card) {
    QSignalSpy shown(&card, &ContextPasteHistoryCard::historyShown);
    QVERIFY(shown.wait(5000));
}

QStringList rowNames(const ContextPasteHistoryCard& card) {
    QStringList names;
    for (const ContextPasteAppRow* row : card.rows())
        names << row->name();
    return names;
}

QStringList hintTitles(const MatchSurroundingTextCard& card) {
    QStringList titles;
    for (const SmartPasteHintRow* row : card.hintRows())
        titles << row->title();
    return titles;
}

} // namespace

class TestTextInsertionTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The animations that a test's objects cancelled as they went end before the next test.
    void cleanup() { testing::settleQueuedWork(); }

    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void toggleFollowsAndWritesSmartPaste() {
        SettingsFixture f;
        TextInsertionTabView tab(f.environment);
        QCheckBox* toggle = tab.matchSurroundingTextCard()->toggle();
        QVERIFY2(toggle->isChecked(), "smart paste formatting is on by default");
        QVERIFY2(!f.defaults->contains(smartPasteKey), "showing the setting wrote it");
        toggle->click();
        QCOMPARE(f.defaults->value(smartPasteKey), QVariant(false));
        f.defaults->setValue(smartPasteKey, true);
        QVERIFY(toggle->isChecked());
        // What a screen reader's "Toggle" action does: no click.
        toggle->toggle();
        QCOMPARE(f.defaults->value(smartPasteKey), QVariant(false));
    }

    void inspectOpensTheInspector() {
        SettingsFixture f;
        int opened = 0;
        f.environment.openInspector = [&opened] { ++opened; };
        TextInsertionTabView tab(f.environment);
        QPushButton* inspect = tab.matchSurroundingTextCard()->inspectButton();
        QCOMPARE(inspect->text(), QStringLiteral("Inspect\u2026"));
        QCOMPARE(inspect->accessibleName(), inspect->text());
        QVERIFY(inspect->isEnabled());
        inspect->click();
        QCOMPARE(opened, 1);
    }

    void inspectStaysDisabledWithoutAnInspector() {
        SettingsFixture f;
        TextInsertionTabView tab(f.environment);
        QVERIFY(!tab.matchSurroundingTextCard()->inspectButton()->isEnabled());
    }

    void dismissingOneOfTwoHintsLeavesTheOther() {
        SettingsFixture f;
        SmartPasteHint::recordHint(QStringLiteral("Code"), *f.defaults);
        SmartPasteHint::recordHint(QStringLiteral("vscode.dev (Chromium)"), *f.defaults);
        TextInsertionTabView tab(f.environment);
        MatchSurroundingTextCard& card = *tab.matchSurroundingTextCard();
        QCOMPARE(hintTitles(card), (QStringList{"Turn on screen reader mode in Code",
                                                "Turn on screen reader mode in vscode.dev "
                                                "(Chromium)"}));
        card.hintRows().first()->dismissButton()->click();
        QCOMPARE(hintTitles(card),
                 QStringList{"Turn on screen reader mode in vscode.dev (Chromium)"});
        QCOMPARE(SmartPasteHint::loadDismissedIds(*f.defaults),
                 QSet<QString>{"monacoScreenReaderMode|Code"});
        QCOMPARE(SmartPasteHint::loadHints(*f.defaults).size(), 2);
        // The row that was clicked goes on the next loop turn, not under its own click.
        QTRY_COMPARE(card.findChildren<SmartPasteHintRow*>().size(), 1);
    }

    void smartPasteOffHidesTheHints() {
        SettingsFixture f;
        SmartPasteHint::recordHint(QStringLiteral("Code"), *f.defaults);
        TextInsertionTabView tab(f.environment);
        MatchSurroundingTextCard& card = *tab.matchSurroundingTextCard();
        QCOMPARE(card.hintRows().size(), 1);
        card.toggle()->click();
        QVERIFY(card.hintRows().isEmpty());
        QCOMPARE(SmartPasteHint::loadHints(*f.defaults).size(), 1);
        card.toggle()->click();
        QCOMPARE(hintTitles(card), QStringList{"Turn on screen reader mode in Code"});
    }

    void hintExplanationNamesLinuxKeys() {
        QCOMPARE(SmartPasteHintRow::explanation(),
                 QStringLiteral("The code editor there only shares the character before the "
                                "cursor, so the surrounding text is partly guessed. Press "
                                "Ctrl+Shift+P and run \"Toggle Screen Reader Accessibility "
                                "Mode\"."));
    }

    void methodPickerShowsTheStoredMethod_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("captionStart");
        QTest::newRow("missing") << QVariant() << "Paste (Ctrl+V)"
                                 << "Puts the text on the clipboard and presses Ctrl+V.";
        QTest::newRow("unknown") << QVariant("clipboardThenType") << "Paste (Ctrl+V)"
                                 << "Puts the text on the clipboard and presses Ctrl+V.";
        QTest::newRow("wrong case") << QVariant("TypeKeystrokes") << "Paste (Ctrl+V)"
                                    << "Puts the text on the clipboard";
        QTest::newRow("restore") << QVariant("pasteRestoringClipboard")
                                 << "Paste, then restore clipboard"
                                 << "Same as Paste, then";
        QTest::newRow("keystrokes") << QVariant("typeKeystrokes") << "Type as keystrokes"
                                    << "Types the text without touching the clipboard.";
        QTest::newRow("accessibility")
            << QVariant("accessibilityInsert") << "Insert via Accessibility"
            << "Replaces the selection in the focused field";
    }

    void methodPickerShowsTheStoredMethod() {
        QFETCH(QVariant, stored);
        QFETCH(QString, choice);
        QFETCH(QString, captionStart);
        SettingsFixture f;
        if (stored.isValid())
            f.defaults->setValue(methodKey, stored);
        TextInsertionTabView tab(f.environment);
        InsertionMethodCard& card = *tab.methodCard();
        QCOMPARE(card.picker()->currentText(), choice);
        QVERIFY2(card.caption().value_or(QString()).startsWith(captionStart),
                 qPrintable(card.caption().value_or(QString())));
        // Showing a method never writes one.
        QCOMPARE(f.defaults->value(methodKey), stored);
    }

    void choosingAMethodStoresItAndChangesTheCaption() {
        SettingsFixture f;
        f.defaults->setValue(methodKey, QStringLiteral("somethingElse"));
        TextInsertionTabView tab(f.environment);
        InsertionMethodCard& card = *tab.methodCard();
        QCOMPARE(card.picker()->accessibleName(), QStringLiteral("Insert text by"));
        card.picker()->setCurrentIndex(2);
        Q_EMIT card.picker()->activated(2);
        QCOMPARE(f.defaults->value(methodKey), QVariant("typeKeystrokes"));
        QVERIFY(card.caption()->endsWith("New lines are typed as Shift+Return so chat apps "
                                         "don't send."));
        f.defaults->setValue(methodKey, QStringLiteral("accessibilityInsert"));
        QCOMPARE(card.picker()->currentText(), QStringLiteral("Insert via Accessibility"));
    }

    void summaries_data() {
        QTest::addColumn<std::optional<QString>>("website");
        QTest::addColumn<QList<Quality>>("pastes");
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("summary");
        const qint64 twoHours = 2 * 3600;
        QTest::newRow("1 of 1") << std::optional<QString>() << QList<Quality>{Quality::good}
                                << twoHours << "Editor"
                                << "1 paste \u00B7 2 hours ago";
        QTest::newRow("0 of 1") << std::optional<QString>() << QList<Quality>{Quality::none}
                                << twoHours << "Editor"
                                << "0 of 1 paste fully read \u00B7 2 hours ago";
        QTest::newRow("3 of 3") << std::optional<QString>()
                                << QList<Quality>{Quality::good, Quality::good, Quality::good}
                                << twoHours << "Editor"
                                << "3 pastes \u00B7 2 hours ago";
        QTest::newRow("2 of 3") << std::optional<QString>()
                                << QList<Quality>{Quality::good, Quality::partial, Quality::good}
                                << twoHours << "Editor"
                                << "2 of 3 pastes fully read \u00B7 2 hours ago";
        QTest::newRow("web site, 1 of 1")
            << std::optional<QString>("github.com") << QList<Quality>{Quality::good} << twoHours
            << "github.com"
            << "in Editor \u00B7 1 paste \u00B7 2 hours ago";
        QTest::newRow("web site, 2 of 3")
            << std::optional<QString>("github.com")
            << QList<Quality>{Quality::good, Quality::none, Quality::good} << twoHours
            << "github.com"
            << "in Editor \u00B7 2 of 3 pastes fully read \u00B7 2 hours ago";
        QTest::newRow("yesterday") << std::optional<QString>() << QList<Quality>{Quality::good}
                                   << qint64(26 * 3600) << "Editor"
                                   << "1 paste \u00B7 yesterday";
        QTest::newRow("just now") << std::optional<QString>() << QList<Quality>{Quality::good}
                                  << qint64(0) << "Editor"
                                  << "1 paste \u00B7 now";
    }

    void summaries() {
        QFETCH(std::optional<QString>, website);
        QFETCH(QList<Quality>, pastes);
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, name);
        QFETCH(QString, summary);
        ContextPasteApp record = ContextPasteApp::forPlace(
            {QStringLiteral("editor"), QStringLiteral("Editor"), website}, pastes.first(), now);
        for (Quality quality : pastes)
            record.record(quality, now.addSecs(-secondsAgo));
        QCOMPARE(ContextPasteAppRow::nameFor(record), name);
        QCOMPARE(ContextPasteAppRow::summary(record, now, QLocale(QLocale::English)), summary);
    }

    void badges_data() {
        QTest::addColumn<Quality>("quality");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QColor>("color");
        QTest::newRow("good") << Quality::good << "Reads context"
                              << "checkmark.circle.fill" << SemanticColors::green();
        QTest::newRow("partial") << Quality::partial << "Partial"
                                 << "circle.lefthalf.filled" << SemanticColors::orange();
        QTest::newRow("none") << Quality::none << "No context"
                              << "xmark.circle" << SemanticColors(QPalette()).secondary;
    }

    void badges() {
        QFETCH(Quality, quality);
        QFETCH(QString, title);
        QFETCH(QString, symbol);
        QFETCH(QColor, color);
        QualityBadge badge(quality);
        QCOMPARE(badge.title(), title);
        QCOMPARE(badge.accessibleName(), title);
        QCOMPARE(QualityBadge::symbolFor(quality), symbol);
        QVERIFY(Symbols::contains(symbol));
        QCOMPARE(QualityBadge::colorFor(quality, QPalette()), color);
        QVERIFY(!badge.toolTip().isEmpty());
    }

    void emptyHistoryShowsOnlyTheEmptyText() {
        SettingsFixture f;
        TextInsertionTabView tab(f.environment);
        ContextPasteHistoryCard& card = *tab.historyCard();
        QVERIFY2(!card.apps(), "nothing is said before the store has answered");
        tab.show();
        waitForHistory(card);
        QVERIFY(card.emptyText()->isVisible());
        QCOMPARE(card.emptyText()->text(),
                 QStringLiteral("Vivazid into an app with this on, and it shows up here."));
        QVERIFY(card.rows().isEmpty());
        QVERIFY(!card.clearButton()->isVisible());
    }

    void withoutAStoreOrIconsTheHistoryIsEmpty() {
        SettingsFixture f;
        f.environment.localModelStore = {};
        f.environment.applicationIcons = nullptr;
        TextInsertionTabView tab(f.environment);
        tab.show();
        waitForHistory(*tab.historyCard());
        QVERIFY(tab.historyCard()->emptyText()->isVisible());
        tab.historyCard()->clearButton()->click();
    }

    void leavingTheTabWaitsForNoRead_data() {
        QTest::addColumn<bool>("slowIcons");
        QTest::newRow("store opening") << false;
        QTest::newRow("icon lookup") << true;
    }

    // The store's first opening and an icon lookup may take long; the window must not wait for
    // them when the user leaves the tab.
    void leavingTheTabWaitsForNoRead() {
        QFETCH(bool, slowIcons);
        // Before the fixture, whose workers may still use them until it goes.
        HeldRead read;
        HeldIcons icons(read);
        SettingsFixture f;
        recordPastes(*f.modelStore, app("chromium", "Chromium"), {Quality::good}, now);
        if (slowIcons) {
            f.environment.applicationIcons = &icons;
        } else {
            f.environment.localModelStore = [&f, &read]() -> SqliteDatabase& {
                read();
                return *f.modelStore;
            };
        }
        auto tab = std::make_unique<TextInsertionTabView>(f.environment);
        QTRY_VERIFY(read.started.available() > 0);

        tab.reset();
        read.mayEnd.release();
        QVERIFY(read.ended.tryAcquire(1, 15000));
        QVERIFY2(read.endedWhenLetGo, "the tab waited for the read as it went");
    }

    void historyRowsNewestFirstWithDividersBetween() {
        SettingsFixture f;
        recordPastes(*f.modelStore, app("org.gnome.TextEditor", "Text Editor"), {Quality::good},
                     now.addSecs(-300));
        recordPastes(
            *f.modelStore,
            {QStringLiteral("chromium"), QStringLiteral("Chromium"), QStringLiteral("github.com")},
            {Quality::partial}, now.addSecs(-60));
        recordPastes(*f.modelStore, app("xterm", "XTerm"), {Quality::none}, now.addDays(-3));
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        f.applicationIcons.setIcon(QStringLiteral("chromium"), icon);
        TextInsertionTabView tab(f.environment);
        ContextPasteHistoryCard& card = *tab.historyCard();
        waitForHistory(card);
        QCOMPARE(rowNames(card), (QStringList{"github.com", "Text Editor", "XTerm"}));
        QCOMPARE(card.dividerCount(), 2);
        QCOMPARE(card.rows()[0]->badge()->title(), QStringLiteral("Partial"));
        QCOMPARE(card.rows()[2]->badge()->title(), QStringLiteral("No context"));
        QVERIFY(card.rows()[0]->summaryText().startsWith("in Chromium \u00B7 0 of 1 paste"));
        QTRY_VERIFY(card.rows()[0]->showsApplicationIcon());
        QVERIFY2(!card.rows()[1]->showsApplicationIcon(), "no icon known: our own stand-in");
        QVERIFY(!card.emptyText()->isVisibleTo(&tab));
        QVERIFY(card.clearButton()->isVisibleTo(&tab));
    }

    void oneRecordHasNoDivider() {
        SettingsFixture f;
        recordPastes(*f.modelStore, app("xterm", "XTerm"), {Quality::good}, now);
        TextInsertionTabView tab(f.environment);
        waitForHistory(*tab.historyCard());
        QCOMPARE(tab.historyCard()->rows().size(), 1);
        QCOMPARE(tab.historyCard()->dividerCount(), 0);
    }

    void clearHistoryEmptiesTheListAndNewPastesReturn() {
        SettingsFixture f;
        recordPastes(*f.modelStore, app("xterm", "XTerm"), {Quality::good}, now);
        TextInsertionTabView tab(f.environment);
        ContextPasteHistoryCard& card = *tab.historyCard();
        tab.show();
        waitForHistory(card);
        QCOMPARE(card.rows().size(), 1);
        card.clearButton()->click();
        QTRY_VERIFY(card.emptyText()->isVisible());
        QVERIFY(card.rows().isEmpty());
        QVERIFY(ContextPasteHistory(*f.modelStore).apps().isEmpty());

        recordPastes(*f.modelStore, app("org.gnome.TextEditor", "Text Editor"), {Quality::good},
                     now);
        QTRY_COMPARE(rowNames(card), QStringList{"Text Editor"});
        QVERIFY(!card.emptyText()->isVisible());
    }

    void aPasteWhileShownMovesItsRowToTheTop() {
        SettingsFixture f;
        recordPastes(*f.modelStore, app("xterm", "XTerm"), {Quality::good}, now.addSecs(-60));
        recordPastes(*f.modelStore, app("gedit", "Gedit"), {Quality::good}, now);
        TextInsertionTabView tab(f.environment);
        ContextPasteHistoryCard& card = *tab.historyCard();
        waitForHistory(card);
        QCOMPARE(rowNames(card), (QStringList{"Gedit", "XTerm"}));
        recordPastes(*f.modelStore, app("xterm", "XTerm"), {Quality::none}, now.addSecs(60));
        QTRY_COMPARE(rowNames(card), (QStringList{"XTerm", "Gedit"}));
        QCOMPARE(card.rows().first()->badge()->title(), QStringLiteral("No context"));
    }

    void screenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("withHistory");
        QTest::newRow("light, empty") << false << false;
        QTest::newRow("dark, empty") << true << false;
        QTest::newRow("light, history") << false << true;
        QTest::newRow("dark, history") << true << true;
    }

    void screenshots() {
        QFETCH(bool, dark);
        QFETCH(bool, withHistory);
        useDarkPalette(dark);
        SettingsFixture f;
        SmartPasteHint::recordHint(QStringLiteral("Code"), *f.defaults);
        if (withHistory) {
            recordPastes(*f.modelStore,
                         {QStringLiteral("chromium"), QStringLiteral("Chromium"),
                          QStringLiteral("github.com")},
                         {Quality::good, Quality::partial}, QDateTime::currentDateTimeUtc());
            recordPastes(*f.modelStore, app("org.gnome.TextEditor", "Text Editor"), {Quality::good},
                         QDateTime::currentDateTimeUtc().addSecs(-7200));
            recordPastes(*f.modelStore, app("xterm", "XTerm"), {Quality::none},
                         QDateTime::currentDateTimeUtc().addDays(-1));
            QImage icon(48, 48, QImage::Format_ARGB32);
            icon.fill(QColor(0x42, 0x85, 0xf4));
            f.applicationIcons.setIcon(QStringLiteral("chromium"), icon);
        }
        TextInsertionTabView tab(f.environment);
        tab.resize(580, tab.sizeHint().height() + 60);
        tab.show();
        waitForHistory(*tab.historyCard());
        if (withHistory)
            QTRY_VERIFY(tab.historyCard()->rows().first()->showsApplicationIcon());
        // The demo in its pasted phase, settled.
        f.clock.advance(std::chrono::milliseconds(5000));
        QTRY_COMPARE(tab.matchSurroundingTextCard()->animation()->phase(),
                     ContextPastePhase::pasted);
        f.clock.advance(std::chrono::milliseconds(1000));
        tab.resize(580, tab.sizeHint().height());
        const QString name = QStringLiteral("text_insertion_tab_%1_%2")
                                 .arg(withHistory ? "history" : "empty", dark ? "dark" : "light");
        QVERIFY(!saveScreenshot(tab, name).isNull());
        useDarkPalette(false);
    }
};

QTEST_MAIN(TestTextInsertionTab)
#include "tst_text_insertion_tab.moc"
