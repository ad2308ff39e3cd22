#include "core/unicode_text.h"
#include "credentials/api_key_view_model.h"
#include "credentials/keychain.h"
#include "feedback/instability_effect.h"
#include "settings/api_key_sheet_host.h"
#include "settings/model/model_picker.h"
#include "settings/model/model_tab_view.h"
#include "settings/model/transcription_section.h"
#include "settings_fixture.h"
#include "transcription/transcription_settings.h"
#include "widgets/section_box.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tavrel;
using namespace tavrel::testing;
using namespace std::chrono_literals;

namespace {

// The Model tab over the fixture, once its keychain probe has answered.
struct ModelTab {
    explicit ModelTab(SettingsFixture& f) : view(f.environment) {
        view.resize(640, 520);
        view.show();
        QSignalSpy probed(section(), &TranscriptionSection::providersMissingKeyChanged);
        QVERIFY(probed.wait(5000) || probed.size() > 0);
    }
    TranscriptionSection* section() const { return view.section(); }
    ModelPicker* picker() const { return section()->picker(); }
    ModelRow* row(TranscriptionProvider model) const {
        for (ModelRow* row : picker()->popover()->rows())
            if (row->model() == model)
                return row;
        return nullptr;
    }

    ModelTabView view;
};

} // namespace

class TestModelTab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Keychain().deleteAll(); }

    void firstLaunchWithoutKeysWarnsAboutTheCurrentProvider() {
        SettingsFixture f;
        ModelTab tab(f);
        QCOMPARE(tab.section()->providersMissingKey(),
                 (QSet<APIKeyProvider>{APIKeyProvider::elevenLabs, APIKeyProvider::mistral}));
        QCOMPARE(tab.picker()->label()->name(), QStringLiteral("Scribe v2"));
        QVERIFY(tab.picker()->label()->subtitle()->showsMissingKey());
        QVERIFY(tab.section()->missingKeyRow()->isVisible());
        QCOMPARE(tab.section()->findChild<QLabel*>(QStringLiteral("missingKeyText"))->text(),
                 QStringLiteral("No ElevenLabs API key"));
        QCOMPARE(tab.section()->setKeyButton()->accessibleName(), QStringLiteral("Set API Key…"));
    }

    void theListMarksTheCurrentModelAndMissingKeys() {
        Keychain().set(QStringLiteral("m-key"), QStringLiteral("apiKey.mistral"));
        SettingsFixture f;
        ModelTab tab(f);
        tab.picker()->click();
        QVERIFY(tab.picker()->isPresented());
        QVERIFY(tab.picker()->popover()->isVisible());
        QVERIFY(tab.row(TranscriptionProvider::scribeV2)->isSelected());
        QVERIFY(tab.row(TranscriptionProvider::scribeV2)->label()->subtitle()->showsMissingKey());
        QVERIFY(!tab.row(TranscriptionProvider::voxtral)->isSelected());
        QVERIFY(!tab.row(TranscriptionProvider::voxtral)->label()->subtitle()->showsMissingKey());
    }

    void pickingTheCurrentModelChangesNothing() {
        SettingsFixture f;
        ModelTab tab(f);
        QSignalSpy writes(f.defaults.get(), &SettingsStore::valueChanged);
        QSignalSpy picks(tab.picker(), &ModelPicker::picked);
        tab.picker()->click();
        QVERIFY(tab.section()->instability()->isActive());
        tab.row(TranscriptionProvider::scribeV2)->click();
        QVERIFY(!tab.picker()->isPresented());
        QVERIFY(!tab.picker()->popover()->isVisible());
        QCOMPARE(picks.size(), 0);
        QCOMPARE(writes.size(), 0);
        QVERIFY(!tab.section()->isSwitchingModel());
        QVERIFY(!tab.section()->instability()->isActive());
    }

    void pickingVoxtralKeepsTheScribeSettings() {
        SettingsFixture f;
        f.defaults->setValue(transcriptionkeys::scribeLanguageCode, QStringLiteral("de"));
        f.defaults->setValue(transcriptionkeys::scribeTranscriptEdit, QStringLiteral("Digits"));
        ModelTab tab(f);
        QCOMPARE(tab.section()->languagePicker()->currentData().toString(), QStringLiteral("de"));
        QCOMPARE(tab.section()->languagePicker()->count(), 1 + 1 + 56);

        tab.picker()->click();
        tab.row(TranscriptionProvider::voxtral)->click();

        QCOMPARE(f.defaults->string(transcriptionkeys::provider), QStringLiteral("voxtral_mini"));
        QCOMPARE(f.defaults->string(transcriptionkeys::scribeLanguageCode), QStringLiteral("de"));
        QCOMPARE(f.defaults->string(transcriptionkeys::scribeTranscriptEdit),
                 QStringLiteral("Digits"));
        QCOMPARE(tab.picker()->label()->name(), QStringLiteral("Voxtral 3"));
        QVERIFY(tab.section()->transcriptEditField()->isHidden() ||
                !tab.section()->transcriptEditField()->isVisibleTo(tab.section()));
        QCOMPARE(tab.section()->languagePicker()->count(), 1 + 1 + 13);
        QCOMPARE(tab.section()->languagePicker()->currentData().toString(), QString());
        QCOMPARE(tab.section()->parametersBox()->caption(),
                 QStringLiteral("Uses your Mistral AI key. Up to 100 dictionary words guide the "
                                "spelling of names and terms."));
        QCOMPARE(tab.section()->findChild<QLabel*>(QStringLiteral("missingKeyText"))->text(),
                 QStringLiteral("No Mistral AI API key"));
    }

    void theParametersShakeWhileTheListIsOpenAndBrieflyAfterAPick() {
        SettingsFixture f;
        ModelTab tab(f);
        InstabilityEffect* effect = tab.section()->instability();
        QVERIFY(!effect->isActive());
        tab.picker()->click();
        QVERIFY(effect->isActive());
        QVERIFY(effect->moves());
        tab.row(TranscriptionProvider::voxtral)->click();
        // The pick clears the list flag and sets the switch flag in one step.
        QVERIFY(effect->isActive());
        QTRY_COMPARE(f.clock.pendingSleepers(), 1);
        f.clock.advance(399ms);
        QVERIFY(effect->isActive());
        f.clock.advance(1ms);
        QTRY_VERIFY(!effect->isActive());
    }

    void reducedMotionOnlyDims() {
        SettingsFixture f;
        f.motion.reduceMotion = true;
        ModelTab tab(f);
        tab.picker()->click();
        QVERIFY(tab.section()->instability()->isActive());
        QVERIFY(!tab.section()->instability()->moves());
    }

    void theLanguageMenu() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SettingsFixture f;
        f.defaults->setValue(transcriptionkeys::scribeLanguageCode, QStringLiteral("xx"));
        ModelTab tab(f);
        QComboBox* menu = tab.section()->languagePicker();
        QCOMPARE(menu->accessibleName(), QStringLiteral("Main language"));
        // A stored code the model does not list stays stored and shows no entry.
        QCOMPARE(menu->currentIndex(), -1);
        QCOMPARE(menu->itemText(0), QStringLiteral("Auto"));
        const int french = menu->findData(QStringLiteral("fr"));
        QCOMPARE(menu->itemText(french), QStringLiteral("French"));
        menu->activated(french);
        QCOMPARE(f.defaults->string(transcriptionkeys::scribeLanguageCode), QStringLiteral("fr"));
        menu->activated(0);
        QCOMPARE(f.defaults->string(transcriptionkeys::scribeLanguageCode), QString());
    }

    void theTranscriptEditKeepsTwoThousandCharacters() {
        SettingsFixture f;
        ModelTab tab(f);
        // "é" written as e + combining acute: two code units, one character.
        QString pasted;
        for (int i = 0; i < 2500; ++i)
            pasted += QStringLiteral("e\u0301");
        tab.section()->transcriptEditField()->setPlainText(pasted);
        const QString stored = *f.defaults->string(transcriptionkeys::scribeTranscriptEdit);
        QCOMPARE(characterCount(stored), 2000);
        QCOMPARE(stored.size(), 4000);
        QCOMPARE(tab.section()->transcriptEditField()->toPlainText(), stored);
        // Typing past the limit keeps the stored text and the field as they were.
        tab.section()->transcriptEditField()->moveCursor(QTextCursor::End);
        QTest::keyClicks(tab.section()->transcriptEditField(), QStringLiteral("x"));
        QCOMPARE(tab.section()->transcriptEditField()->toPlainText(), stored);
        // Shorter text is stored as typed, untrimmed.
        tab.section()->transcriptEditField()->setPlainText(QStringLiteral(" Digits "));
        QCOMPARE(f.defaults->string(transcriptionkeys::scribeTranscriptEdit),
                 QStringLiteral(" Digits "));
    }

    void savingAKeyRemovesTheWarningWithoutLeavingTheTab() {
        SettingsFixture f;
        ModelTab tab(f);
        tab.section()->setKeyButton()->click();
        APIKeyEditorSheet* sheet = tab.section()->sheetHost().sheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->provider(), APIKeyProvider::elevenLabs);
        QTest::keyClicks(sheet->keyField(), QStringLiteral("  el-key "));
        sheet->okButton()->click();
        QCOMPARE(tab.section()->apiKeys().editingProvider(), std::nullopt);
        QTRY_VERIFY(!tab.section()->missingKeyRow()->isVisible());
        QCOMPARE(Keychain().get(QStringLiteral("apiKey.11l")), QStringLiteral("el-key"));
        QVERIFY(!tab.section()->providersMissingKey().contains(APIKeyProvider::elevenLabs));
        QVERIFY(!tab.picker()->label()->subtitle()->showsMissingKey());
    }

    void cancellingTheSheetStoresNothing() {
        SettingsFixture f;
        ModelTab tab(f);
        tab.section()->setKeyButton()->click();
        APIKeyEditorSheet* sheet = tab.section()->sheetHost().sheet();
        QTest::keyClicks(sheet->keyField(), QStringLiteral("el-key"));
        sheet->cancelButton()->click();
        QCOMPARE(tab.section()->apiKeys().editingProvider(), std::nullopt);
        QTRY_VERIFY(!tab.section()->sheetHost().sheet());
        QVERIFY(!Keychain().contains(QStringLiteral("apiKey.11l")));
        QVERIFY(tab.section()->missingKeyRow()->isVisible());
    }
};

QTEST_MAIN(TestModelTab)
#include "tst_model_tab.moc"
