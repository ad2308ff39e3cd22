#include "credentials/keychain.h"
#include "settings/ignored_words_check.h"
#include "settings/permission_regression_banner.h"
#include "settings/sidebar_row.h"
#include "settings/tabs_view.h"
#include "settings_fixture.h"
#include "widgets/section_box.h"

#include <QAccessible>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <deque>

using namespace tavrel;
using namespace tavrel::testing;

Q_DECLARE_METATYPE(tavrel::Tabs)

namespace {

const QString dictionaryHelp = QStringLiteral("Some words are ignored by the selected model");
const QString textInsertionHelp =
    QStringLiteral("Some apps could share more text around the cursor");
const QString accountHelp = QStringLiteral("An API key was rejected by its provider");

// Holds background jobs until the test runs them, in the order it chooses.
struct HeldJobs {
    IgnoredWordsCheck::Executor executor() {
        return [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
    }
    void runAt(size_t index) {
        auto job = std::move(jobs.at(index));
        job();
        QCoreApplication::processEvents();
    }
    std::deque<std::function<void()>> jobs;
};

QByteArray hint(const QString& place) {
    return QStringLiteral(R"([{"kind":"monacoScreenReaderMode","place":"%1"}])")
        .arg(place)
        .toUtf8();
}

} // namespace

class TestTabsView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Keychain().deleteAll(); }

    void sidebarListsTheSevenTabsInOrder() {
        SettingsFixture f;
        TabsView view(f.environment, Tabs::home);
        const QStringList expected{QStringLiteral("General"),        QStringLiteral("Model"),
                                   QStringLiteral("Text Insertion"), QStringLiteral("Dictionary"),
                                   QStringLiteral("Snippets"),       QStringLiteral("Sounds"),
                                   QStringLiteral("Account")};
        QStringList titles;
        for (Tabs tab : allTabs) {
            titles << view.row(tab)->text();
            QCOMPARE(view.row(tab)->accessibleName(), view.row(tab)->text());
            QCOMPARE(view.row(tab)->isChecked(), tab == Tabs::home);
        }
        QCOMPARE(titles, expected);
        QVERIFY(view.findChild<QWidget*>(QStringLiteral("sidebar"))->minimumWidth() >= 160);
    }

    void aScreenReaderSeesSelectablePageTabs() {
        SettingsFixture f;
        TabsView view(f.environment, Tabs::home);
        QAccessibleInterface* model = QAccessible::queryAccessibleInterface(view.row(Tabs::model));
        QCOMPARE(model->role(), QAccessible::PageTab);
        QCOMPARE(model->text(QAccessible::Name), QStringLiteral("Model"));
        QVERIFY(!model->state().selected);
        model->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(view.currentTab(), Tabs::model);
        QVERIFY(model->state().selected);
        QVERIFY(!QAccessible::queryAccessibleInterface(view.row(Tabs::home))->state().selected);
    }

    void switchingRebuildsTheTabViewBelowTheSameBanner() {
        SettingsFixture f;
        TabsView view(f.environment, Tabs::home);
        view.show();
        QPointer<QWidget> general = view.tabView();
        PermissionRegressionBanner* banner = view.banner();

        QTest::mouseClick(view.row(Tabs::home), Qt::LeftButton);
        QCOMPARE(view.tabView(), general.data());

        QTest::mouseClick(view.row(Tabs::model), Qt::LeftButton);
        QCOMPARE(view.currentTab(), Tabs::model);
        QCOMPARE(view.toolbarTitle(), QStringLiteral("Model"));
        QVERIFY(view.row(Tabs::model)->isChecked());
        QVERIFY(!view.row(Tabs::home)->isChecked());
        QTRY_VERIFY(!general);
        QCOMPARE(view.banner(), banner);

        QPointer<QWidget> model = view.tabView();
        view.row(Tabs::home)->setFocus();
        QTest::keyClick(view.row(Tabs::home), Qt::Key_Return);
        QCOMPARE(view.currentTab(), Tabs::home);
        QTRY_VERIFY(!model);
        QVERIFY(view.tabView() != general.data());
    }

    void cardsKeepTheHeightOfTheirContent_data() {
        QTest::addColumn<Tabs>("tab");
        QTest::addColumn<int>("windowHeight");
        // The word and snippet lists grow with the window on purpose.
        for (const Tabs tab :
             {Tabs::home, Tabs::model, Tabs::textInsertion, Tabs::sounds, Tabs::account}) {
            for (const int height : {580, 1000})
                QTest::addRow("%s, %d high", qPrintable(title(tab)), height) << tab << height;
        }
    }

    void cardsKeepTheHeightOfTheirContent() {
        QFETCH(Tabs, tab);
        QFETCH(int, windowHeight);
        SettingsFixture f(true, true);
        TabsView view(f.environment, tab);
        view.resize(760, windowHeight);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QList<SectionBox*> cards = view.tabView()->findChildren<SectionBox*>();
        QVERIFY(!cards.isEmpty());
        for (const SectionBox* card : cards) {
            if (!card->isVisible())
                continue;
            const int contentHeight = card->hasHeightForWidth()
                                          ? card->heightForWidth(card->width())
                                          : card->sizeHint().height();
            QVERIFY2(card->height() == contentHeight,
                     qPrintable(QStringLiteral("%1: %2 high for %3 of content")
                                    .arg(card->objectName())
                                    .arg(card->height())
                                    .arg(contentHeight)));
        }
    }

    void badges_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QByteArray>("words");
        QTest::addColumn<QVariant>("smartPaste");
        QTest::addColumn<QByteArray>("hints");
        QTest::addColumn<QByteArray>("dismissed");
        QTest::addColumn<bool>("dictionary");
        QTest::addColumn<bool>("textInsertion");

        const QByteArray phrase = R"(["Tavrel","key term"])";
        const QByteArray single = R"(["Tavrel","Vivazid"])";
        const QByteArray none;
        QTest::newRow("voxtral, a phrase")
            << "voxtral_mini" << phrase << QVariant() << none << none << true << false;
        QTest::newRow("scribe, a phrase")
            << "scribe_v2" << phrase << QVariant() << none << none << false << false;
        QTest::newRow("voxtral, single words")
            << "voxtral_mini" << single << QVariant() << none << none << false << false;
        QTest::newRow("voxtral, a comma") << "voxtral_mini" << QByteArray(R"(["a,b"])")
                                          << QVariant() << none << none << true << false;
        QTest::newRow("voxtral, a line break") << "voxtral_mini" << QByteArray(R"(["a\nb"])")
                                               << QVariant() << none << none << true << false;
        QTest::newRow("voxtral, not JSON") << "voxtral_mini" << QByteArray("[\"a b\"") << QVariant()
                                           << none << none << false << false;
        QTest::newRow("unknown provider")
            << "whisper" << phrase << QVariant() << none << none << false << false;
        QTest::newRow("a hint, smart paste by default")
            << "scribe_v2" << none << QVariant() << hint(QStringLiteral("Code")) << none << false
            << true;
        QTest::newRow("a hint, smart paste off")
            << "scribe_v2" << none << QVariant(false) << hint(QStringLiteral("Code")) << none
            << false << false;
        QTest::newRow("a hint, dismissed")
            << "scribe_v2" << none << QVariant(true) << hint(QStringLiteral("Code"))
            << QByteArray(R"(["monacoScreenReaderMode|Code"])") << false << false;
        QTest::newRow("hints not JSON")
            << "scribe_v2" << none << QVariant(true) << QByteArray("{") << none << false << false;
    }

    void badges() {
        QFETCH(QString, provider);
        QFETCH(QByteArray, words);
        QFETCH(QVariant, smartPaste);
        QFETCH(QByteArray, hints);
        QFETCH(QByteArray, dismissed);
        QFETCH(bool, dictionary);
        QFETCH(bool, textInsertion);
        SettingsFixture f;
        f.defaults->setValue(QStringLiteral("transcription.provider"), provider);
        if (!words.isEmpty())
            f.defaults->setData(QStringLiteral("savedWords"), words);
        if (smartPaste.isValid())
            f.defaults->setValue(QStringLiteral("experimental.smartPasteFormatting"), smartPaste);
        if (!hints.isEmpty())
            f.defaults->setData(QStringLiteral("experimental.smartPasteHints"), hints);
        if (!dismissed.isEmpty())
            f.defaults->setData(QStringLiteral("ui.dismissedSmartPasteHints"), dismissed);

        HeldJobs held;
        TabsView view(f.environment, Tabs::home, held.executor());
        // The dictionary badge waits for the background check.
        QVERIFY(!view.showsBadge(Tabs::dictionary));
        held.runAt(0);
        QCOMPARE(view.badgeHelp(Tabs::dictionary),
                 dictionary ? std::optional(dictionaryHelp) : std::nullopt);
        QCOMPARE(view.row(Tabs::dictionary)->hasBadge(), dictionary);
        QCOMPARE(view.badgeHelp(Tabs::textInsertion),
                 textInsertion ? std::optional(textInsertionHelp) : std::nullopt);
        QCOMPARE(view.row(Tabs::textInsertion)->accessibleDescription(),
                 textInsertion ? textInsertionHelp : QString());
        for (Tabs tab : {Tabs::home, Tabs::model, Tabs::snippets, Tabs::sounds, Tabs::account})
            QVERIFY(!view.showsBadge(tab));
    }

    void badgesFollowTheSettingsLive() {
        SettingsFixture f;
        f.defaults->setData(QStringLiteral("experimental.smartPasteHints"),
                            hint(QStringLiteral("Code")));
        f.defaults->setData(QStringLiteral("savedWords"), R"(["key term"])");
        TabsView view(f.environment, Tabs::home);
        QVERIFY(view.row(Tabs::textInsertion)->hasBadge());
        f.defaults->setValue(QStringLiteral("experimental.smartPasteFormatting"), false);
        QVERIFY(!view.row(Tabs::textInsertion)->hasBadge());

        f.defaults->setValue(QStringLiteral("transcription.provider"),
                             QStringLiteral("voxtral_mini"));
        QTRY_VERIFY(view.row(Tabs::dictionary)->hasBadge());
        f.defaults->setValue(QStringLiteral("transcription.provider"), QStringLiteral("scribe_v2"));
        QTRY_VERIFY(!view.row(Tabs::dictionary)->hasBadge());
    }

    void aStaleIgnoredWordsResultIsDropped() {
        SettingsFixture f;
        f.defaults->setValue(QStringLiteral("transcription.provider"),
                             QStringLiteral("voxtral_mini"));
        f.defaults->setData(QStringLiteral("savedWords"), R"(["key term"])");
        HeldJobs held;
        TabsView view(f.environment, Tabs::home, held.executor());
        f.defaults->setValue(QStringLiteral("transcription.provider"), QStringLiteral("scribe_v2"));
        QCOMPARE(held.jobs.size(), size_t(2));
        // The newer input's answer arrives first; the older one's must not overwrite it.
        held.runAt(1);
        held.runAt(0);
        QVERIFY(!view.hasIgnoredWords());
        QVERIFY(!view.row(Tabs::dictionary)->hasBadge());
    }

    void anUnchangedInputStartsNoNewCheck() {
        HeldJobs held;
        IgnoredWordsCheck check(held.executor());
        check.run({R"(["a b"])", QStringLiteral("voxtral_mini")});
        check.run({R"(["a b"])", QStringLiteral("voxtral_mini")});
        QCOMPARE(held.jobs.size(), size_t(1));
        held.runAt(0);
        QVERIFY(check.result());
    }

    void aRejectedKeyBadgesTheAccountRow() {
        SettingsFixture f;
        f.server.enqueue({.status = 401});
        Keychain().set(QStringLiteral("bad"), QStringLiteral("apiKey.mistral"));
        TabsView view(f.environment, Tabs::home);
        QVERIFY(!view.row(Tabs::account)->hasBadge());
        f.keyHealth.check(APIKeyProvider::mistral);
        QTRY_VERIFY(view.row(Tabs::account)->hasBadge());
        QCOMPARE(view.badgeHelp(Tabs::account), std::optional(accountHelp));
        Keychain().remove(QStringLiteral("apiKey.mistral"));
        f.keyHealth.check(APIKeyProvider::mistral);
        QTRY_VERIFY(!view.row(Tabs::account)->hasBadge());
    }
};

QTEST_MAIN(TestTabsView)
#include "tst_tabs_view.moc"
