#pragma once

#include "credentials/api_key_provider.h"
#include "settings/api_key_editor_sheet.h"
#include "transcription/transcription_provider.h"

#include <QSet>
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavrel {

class APIKeyHealth;
class APIKeySheetHost;
class APIKeyViewModel;
class InstabilityEffect;
class ModelPicker;
class MotionPreference;
class SectionBoxWithTitle;
class SettingsStore;

// The Model tab's content: the model picker, a warning with "Set API Key…" while the chosen
// model's provider has no key, and the model's parameters (main language, transcript edit).
// Writes the transcription settings; the keychain is probed off the main thread.
class TranscriptionSection : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds switchEffectDuration{400};

    TranscriptionSection(SettingsStore& userDefaults, APIKeyHealth& keyHealth,
                         KeyCheckService keyCheck, const MotionPreference& motion,
                         QWidget* parent = nullptr);
    ~TranscriptionSection() override;

    TranscriptionProvider currentModel() const;
    const QSet<APIKeyProvider>& providersMissingKey() const { return m_providersMissingKey; }
    bool isPickingModel() const { return m_isPickingModel; }
    bool isSwitchingModel() const { return m_isSwitchingModel; }

    // Called by the picker for a model other than the current one.
    void selectProvider(TranscriptionProvider model);
    // Stores the first 2000 user-perceived characters of text.
    void setTranscriptEdit(const QString& text);

    APIKeyViewModel& apiKeys() const { return *m_apiKeys; }
    APIKeySheetHost& sheetHost() const { return *m_sheetHost; }
    ModelPicker* picker() const { return m_picker; }
    QWidget* missingKeyRow() const { return m_missingKeyRow; }
    QPushButton* setKeyButton() const { return m_setKeyButton; }
    SectionBoxWithTitle* parametersBox() const { return m_parameters; }
    InstabilityEffect* instability() const { return m_instability; }
    QComboBox* languagePicker() const { return m_language; }
    QPlainTextEdit* transcriptEditField() const { return m_transcriptEdit; }

Q_SIGNALS:
    // The keychain probe's answer was applied.
    void providersMissingKeyChanged();

private:
    void buildModelChoice();
    void buildParameters();
    void refreshProvidersMissingKey();
    void setProvidersMissingKey(const QSet<APIKeyProvider>& providers);
    void setPickingModel(bool picking);
    void setSwitchingModel(bool switching);
    void settingChanged(const QString& key);
    void showModel();
    void showLanguage();
    void showTranscriptEdit();
    void fitTranscriptEditHeight();
    QString languageKey() const;

    SettingsStore& m_userDefaults;
    Clock& m_clock;
    APIKeyViewModel* m_apiKeys;
    APIKeySheetHost* m_sheetHost;
    QSet<APIKeyProvider> m_providersMissingKey;
    quint64 m_probeGeneration = 0;
    bool m_isPickingModel = false;
    bool m_isSwitchingModel = false;

    ModelPicker* m_picker = nullptr;
    QWidget* m_missingKeyRow = nullptr;
    QLabel* m_missingKeyText = nullptr;
    QPushButton* m_setKeyButton = nullptr;
    SectionBoxWithTitle* m_parameters = nullptr;
    InstabilityEffect* m_instability = nullptr;
    QComboBox* m_language = nullptr;
    QWidget* m_transcriptEditBlock = nullptr;
    QPlainTextEdit* m_transcriptEdit = nullptr;
};

} // namespace tavrel
