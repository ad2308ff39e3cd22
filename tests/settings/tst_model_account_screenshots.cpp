#include "credentials/keychain.h"
#include "settings/account/account_tab_view.h"
#include "settings/api_key_editor_sheet.h"
#include "settings/api_key_sheet_host.h"
#include "settings/content_view.h"
#include "settings/model/model_picker.h"
#include "settings/model/model_tab_view.h"
#include "settings/model/transcription_section.h"
#include "settings/tabs_view.h"
#include "settings_fixture.h"
#include "support/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

// Pictures of the Model tab, the key sheet and the Account tab in both palettes, for a reviewer.
class TestModelAccountScreenshots : public QObject {
    Q_OBJECT

private:
    void save(QWidget& widget, const QString& name) {
        QVERIFY(!saveScreenshot(widget, name).isNull());
    }

private Q_SLOTS:
    void init() { Keychain().deleteAll(); }

    void states_data() { addPaletteRows(); }

    void states() {
        QFETCH(bool, dark);
        const QString suffix = paletteSuffix(dark);
        useDarkPalette(dark);

        SettingsFixture f(true, true);
        f.completeOnboarding();
        ContentView window(f.environment, Tabs::model);
        window.resize(760, 580);
        window.show();
        auto* model = window.findChild<ModelTabView*>();
        QVERIFY(model);
        QTRY_VERIFY(model->section()->missingKeyRow()->isVisible());
        save(window, QStringLiteral("model-tab") + suffix);
        // Taller: the cards keep their height, the room stays below them.
        window.resize(760, 900);
        save(window, QStringLiteral("model-tab-tall") + suffix);
        window.resize(760, 580);

        model->section()->picker()->click();
        QWidget* popover = model->section()->picker()->popover();
        QTRY_VERIFY(popover->isVisible());
        save(*popover, QStringLiteral("model-list") + suffix);
        model->section()->picker()->popover()->rows().at(1)->click();
        // The layout settles over a few turns of the loop; the effect runs on the test clock.
        QTest::qWait(200);
        save(window, QStringLiteral("model-tab-voxtral-switching") + suffix);
        f.clock.advance(1s);

        model->section()->setKeyButton()->click();
        APIKeyEditorSheet* sheet = model->section()->sheetHost().sheet();
        QVERIFY(sheet);
        save(*sheet, QStringLiteral("api-key-sheet-empty") + suffix);
        sheet->keyField()->setText(QStringLiteral("sk-pasted\r\nX-Injected: yes"));
        QVERIFY(sheet->problem()->isVisible());
        save(*sheet, QStringLiteral("api-key-sheet-refused") + suffix);
        sheet->keyField()->clear();
        f.server.enqueue({.status = 200});
        QTest::keyClicks(sheet->keyField(), QStringLiteral("sk-accepted"));
        QTRY_VERIFY(f.clock.pendingSleepers() > 0);
        f.clock.advance(400ms);
        QTRY_COMPARE(sheet->validationState(),
                     APIKeyValidationState::done(APIKeyValidation::valid));
        save(*sheet, QStringLiteral("api-key-sheet-accepted") + suffix);
        sheet->okButton()->click();
        QTRY_VERIFY(!model->section()->missingKeyRow()->isVisible());
        QTest::qWait(200);
        save(window, QStringLiteral("model-tab-with-key") + suffix);

        f.defaults->setValue(QStringLiteral("auth.isSignedIn"), true);
        f.defaults->setValue(QStringLiteral("auth.account.email"),
                             QStringLiteral("dev@tavrel.test"));
        f.defaults->setValue(QStringLiteral("auth.account.firstName"), QStringLiteral("Ada"));
        f.defaults->setValue(QStringLiteral("auth.account.lastName"), QStringLiteral("Lovelace"));
        Keychain().set(QStringLiteral("tok"), QStringLiteral("auth.token"));
        f.server.setDefaultReply({.status = 200, .body = "{}"});
        window.tabsView()->selectTab(Tabs::account);
        auto* account = window.findChild<AccountTabView*>();
        QVERIFY(account);
        QTest::qWait(300);
        save(window, QStringLiteral("account-tab-signed-in") + suffix);

        f.defaults->remove(QStringLiteral("auth.isSignedIn"));
        f.defaults->remove(QStringLiteral("auth.account.email"));
        QTest::qWait(100);
        save(window, QStringLiteral("account-tab-signed-out") + suffix);
    }
};

QTEST_MAIN(TestModelAccountScreenshots)
#include "tst_model_account_screenshots.moc"
