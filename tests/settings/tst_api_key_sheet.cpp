#include "credentials/api_key_view_model.h"
#include "credentials/keychain.h"
#include "settings/account/api_key_provider_row.h"
#include "settings/account/bring_your_own_key_section.h"
#include "settings/api_key_editor_sheet.h"
#include "settings/api_key_sheet_host.h"
#include "settings_fixture.h"
#include "support/unsendable_keys.h"
#include "widgets/key_check_indicator.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(APIKeyValidationState)
Q_DECLARE_METATYPE(KeyCheckLook::Icon)
Q_DECLARE_METATYPE(std::optional<APIKeyValidationState>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Icon = KeyCheckLook::Icon;

struct Sheet {
    explicit Sheet(SettingsFixture& f, APIKeyProvider provider = APIKeyProvider::mistral)
        : fixture(f),
          sheet(provider,
                {f.client, {.elevenLabs = f.server.url(), .mistral = f.server.url()}, f.clock}) {}

    // Types text, then lets the pause's sleeper register.
    void type(const QString& text) {
        QTest::keyClicks(sheet.keyField(), text);
        QCoreApplication::processEvents();
    }
    void pause(std::chrono::milliseconds duration) {
        QTRY_VERIFY(fixture.clock.pendingSleepers() > 0);
        fixture.clock.advance(duration);
    }

    SettingsFixture& fixture;
    APIKeyEditorSheet sheet;
};

} // namespace

class TestAPIKeySheet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Keychain().deleteAll(); }

    void aNewSheetIsEmptyIdleAndCannotConfirm() {
        SettingsFixture f;
        Sheet s(f);
        QCOMPARE(s.sheet.windowTitle(), QStringLiteral("Set Mistral AI API key"));
        QCOMPARE(s.sheet.keyField()->echoMode(), QLineEdit::Password);
        QCOMPARE(s.sheet.keyField()->text(), QString());
        QCOMPARE(s.sheet.validationState(), APIKeyValidationState::idle());
        QVERIFY(!s.sheet.okButton()->isEnabled());
        // Spaces only: still no confirmation and no request.
        s.type(QStringLiteral("   "));
        QVERIFY(!s.sheet.okButton()->isEnabled());
        f.clock.advance(1s);
        QTest::qWait(50);
        QCOMPARE(f.server.requests().size(), 0);
        QCOMPARE(s.sheet.validationState(), APIKeyValidationState::idle());
    }

    void fastTypingSendsOneRequestForTheLastKey() {
        SettingsFixture f;
        f.server.enqueue({.status = 200});
        Sheet s(f);
        for (const QChar c : QStringLiteral("sk-ab")) {
            s.type(QString(c));
            s.pause(300ms);
        }
        QCOMPARE(s.sheet.validationState(), APIKeyValidationState::idle());
        s.pause(100ms);
        QTRY_COMPARE(s.sheet.validationState(),
                     APIKeyValidationState::done(APIKeyValidation::valid));
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.server.requests().at(0).header("Authorization"), QByteArray("Bearer sk-ab"));
        QCOMPARE(s.sheet.indicator()->look().toolTip, QStringLiteral("Key accepted by Mistral AI"));
    }

    void aTrailingSpaceDoesNotRestartTheCheck() {
        SettingsFixture f;
        f.server.enqueue({.status = 401});
        Sheet s(f);
        s.type(QStringLiteral("sk-bad"));
        s.pause(400ms);
        QTRY_COMPARE(s.sheet.validationState(),
                     APIKeyValidationState::done(APIKeyValidation::invalid));
        s.type(QStringLiteral(" "));
        QCOMPARE(f.clock.pendingSleepers(), 0);
        QCOMPARE(s.sheet.validationState(), APIKeyValidationState::done(APIKeyValidation::invalid));
        QCOMPARE(s.sheet.indicator()->look().toolTip, QStringLiteral("Key rejected by Mistral AI"));
        QCOMPARE(f.server.requests().size(), 1);
    }

    void aSupersededAnswerIsDropped() {
        SettingsFixture f;
        f.server.enqueue({.status = 200, .delay = 400ms});
        f.server.enqueue({.status = 401});
        Sheet s(f);
        s.type(QStringLiteral("first"));
        s.pause(400ms);
        QTRY_COMPARE(f.server.requests().size(), 1);
        QCOMPARE(s.sheet.validationState(), APIKeyValidationState::checking());
        s.type(QStringLiteral("2"));
        QTRY_COMPARE(s.sheet.validationState(), APIKeyValidationState::idle());
        // The first answer arrives meanwhile and must not show.
        QTest::qWait(600);
        QCOMPARE(s.sheet.validationState(), APIKeyValidationState::idle());
        s.pause(400ms);
        QTRY_COMPARE(s.sheet.validationState(),
                     APIKeyValidationState::done(APIKeyValidation::invalid));
    }

    void okHandsOverTheTrimmedKeyAndReturnConfirms() {
        SettingsFixture f;
        Sheet s(f);
        QSignalSpy saved(&s.sheet, &APIKeyEditorSheet::saved);
        s.sheet.show();
        s.type(QStringLiteral("  sk-key  "));
        QVERIFY(s.sheet.okButton()->isEnabled());
        QTest::keyClick(s.sheet.keyField(), Qt::Key_Return);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("sk-key"));
    }

    // A pasted key holding a control or format character or a line break (once its ends are
    // trimmed) would add headers of its own to every request: the sheet says so, cannot confirm
    // it and never sends it to the provider.
    void keysWithInvisibleCharactersAreRefused_data() {
        QTest::addColumn<QString>("pasted");
        addUnsendableKeyRows();
    }
    void keysWithInvisibleCharactersAreRefused() {
        QFETCH(QString, pasted);
        SettingsFixture f;
        Sheet s(f, APIKeyProvider::elevenLabs);
        QSignalSpy saved(&s.sheet, &APIKeyEditorSheet::saved);
        s.sheet.show();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(s.sheet.keyField(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(s.sheet.keyField()->text(), pasted);

        QVERIFY(!s.sheet.okButton()->isEnabled());
        auto* problem = s.sheet.findChild<QLabel*>(QStringLiteral("apiKeyProblem"));
        QVERIFY(problem);
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->text(),
                 QStringLiteral("The key holds a line break or another invisible character."));
        QTest::keyClick(s.sheet.keyField(), Qt::Key_Return);
        QCOMPARE(saved.size(), 0);
        f.clock.advance(1s);
        QTest::qWait(50);
        QVERIFY(f.server.requests().isEmpty());
        QCOMPARE(s.sheet.validationState(), APIKeyValidationState::idle());

        // The key alone can be confirmed again.
        s.sheet.keyField()->setText(QStringLiteral("sk-clean"));
        QVERIFY(s.sheet.okButton()->isEnabled());
        QVERIFY(!problem->isVisible());
    }

    void okStoresTheTrimmedKeyThroughTheOwner() {
        SettingsFixture f;
        QWidget owner;
        APIKeyViewModel keys(f.keyHealth);
        APIKeySheetHost host(&owner, keys, {f.client, {}, f.clock});
        keys.setEditingProvider(APIKeyProvider::elevenLabs);
        QVERIFY(host.sheet());
        QTest::keyClicks(host.sheet()->keyField(), QStringLiteral(" el-key\t"));
        host.sheet()->okButton()->click();
        QCOMPARE(keys.editingProvider(), std::nullopt);
        QTRY_COMPARE(Keychain().get(QStringLiteral("apiKey.11l")), QStringLiteral("el-key"));
        // A reopened sheet starts empty.
        keys.setEditingProvider(APIKeyProvider::elevenLabs);
        QTRY_VERIFY(host.sheet() && host.sheet()->keyField()->text().isEmpty());
    }

    void theEditorIndicator_data() {
        QTest::addColumn<APIKeyValidationState>("state");
        QTest::addColumn<Icon>("icon");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("idle") << APIKeyValidationState::idle() << Icon::none << QString();
        QTest::newRow("checking") << APIKeyValidationState::checking() << Icon::progress
                                  << QStringLiteral("Checking the key with Mistral AI");
        QTest::newRow("valid") << APIKeyValidationState::done(APIKeyValidation::valid)
                               << Icon::accepted << QStringLiteral("Key accepted by Mistral AI");
        QTest::newRow("invalid") << APIKeyValidationState::done(APIKeyValidation::invalid)
                                 << Icon::rejected << QStringLiteral("Key rejected by Mistral AI");
        QTest::newRow("unknown") << APIKeyValidationState::done(APIKeyValidation::unknown)
                                 << Icon::none << QString();
    }

    void theEditorIndicator() {
        QFETCH(APIKeyValidationState, state);
        QFETCH(Icon, icon);
        QFETCH(QString, toolTip);
        QCOMPARE(editorCheckLook(state, APIKeyProvider::mistral), (KeyCheckLook{icon, toolTip}));
    }

    void theRowStatusIcon_data() {
        QTest::addColumn<bool>("hasKey");
        QTest::addColumn<std::optional<APIKeyValidationState>>("health");
        QTest::addColumn<Icon>("icon");
        QTest::addColumn<QString>("toolTip");
        const auto done = [](APIKeyValidation v) {
            return std::optional(APIKeyValidationState::done(v));
        };
        QTest::newRow("no key") << false << done(APIKeyValidation::invalid) << Icon::noKey
                                << QString();
        QTest::newRow("not checked yet")
            << true << std::optional<APIKeyValidationState>() << Icon::progress << QString();
        QTest::newRow("checking") << true << std::optional(APIKeyValidationState::checking())
                                  << Icon::progress << QString();
        QTest::newRow("idle") << true << std::optional(APIKeyValidationState::idle())
                              << Icon::progress << QString();
        QTest::newRow("rejected") << true << done(APIKeyValidation::invalid) << Icon::rejected
                                  << QStringLiteral("Key rejected by ElevenLabs");
        QTest::newRow("accepted") << true << done(APIKeyValidation::valid) << Icon::accepted
                                  << QString();
        QTest::newRow("offline") << true << done(APIKeyValidation::unknown) << Icon::accepted
                                 << QString();
    }

    void theRowStatusIcon() {
        QFETCH(bool, hasKey);
        QFETCH(std::optional<APIKeyValidationState>, health);
        QFETCH(Icon, icon);
        QFETCH(QString, toolTip);
        QCOMPARE(providerRowLook(hasKey, health, APIKeyProvider::elevenLabs),
                 (KeyCheckLook{icon, toolTip}));
    }

    void theMaskedKey_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<QString>>("shown");
        QTest::newRow("none") << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("three characters")
            << std::optional(QStringLiteral("abc")) << std::optional(QStringLiteral("abc"));
        QTest::newRow("long") << std::optional(QStringLiteral("sk-123456789"))
                              << std::optional(QStringLiteral("6789"));
        QTest::newRow("untrimmed")
            << std::optional(QStringLiteral("sk-12 \n")) << std::optional(QStringLiteral("12 \n"));
        QTest::newRow("combined characters")
            << std::optional(QStringLiteral("keye\u0301e\u0301e\u0301e\u0301"))
            << std::optional(QStringLiteral("e\u0301e\u0301e\u0301e\u0301"));
    }

    void theMaskedKey() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(std::optional<QString>, shown);
        QCOMPARE(keySuffix(stored), shown);
    }

    void theRowsShowTheKeysAndDeleteRemovesOne() {
        SettingsFixture f;
        Keychain().set(QStringLiteral("abc"), QStringLiteral("apiKey.mistral"));
        APIKeyViewModel keys(f.keyHealth);
        BringYourOwnKeySection section(keys, f.keyHealth);
        QTRY_COMPARE(section.rows().size(), 2);
        APIKeyProviderRow* elevenLabs = section.rows().at(0);
        APIKeyProviderRow* mistral = section.rows().at(1);
        QCOMPARE(elevenLabs->detail()->text(), QStringLiteral("No key configured"));
        QCOMPARE(elevenLabs->editButton()->text(), QStringLiteral("Set key"));
        QVERIFY(!elevenLabs->deleteButton());
        QCOMPARE(mistral->detail()->text(), QStringLiteral("Key set (•••• abc)"));
        QCOMPARE(mistral->editButton()->text(), QStringLiteral("Update key"));
        QCOMPARE(mistral->statusIcon()->look().icon, Icon::progress);

        QSignalSpy rebuilt(&section, &BringYourOwnKeySection::rowsRebuilt);
        mistral->deleteButton()->click();
        QVERIFY(rebuilt.wait(5000));
        QVERIFY(!Keychain().contains(QStringLiteral("apiKey.mistral")));
        QCOMPARE(section.rows().at(1)->detail()->text(), QStringLiteral("No key configured"));
        QVERIFY(!section.rows().at(1)->deleteButton());
        QTRY_COMPARE(f.keyHealth.state(APIKeyProvider::mistral), APIKeyValidationState::idle());
    }
};

QTEST_MAIN(TestAPIKeySheet)
#include "tst_api_key_sheet.moc"
