#include "settings/model/transcription_section.h"

#include "core/clock.h"
#include "core/settings_store.h"
#include "core/unicode_text.h"
#include "credentials/api_key_view_model.h"
#include "credentials/keychain_queue.h"
#include "feedback/instability_effect.h"
#include "settings/api_key_sheet_host.h"
#include "settings/model/model_picker.h"
#include "transcription/language_codes.h"
#include "transcription/transcription_settings.h"
#include "widgets/section_box.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QString voxtralCaption = QStringLiteral(
    "Uses your Mistral AI key. Up to 100 dictionary words guide the spelling of names and terms.");
const QString scribeCaption =
    QStringLiteral("Transcript edit applies your instruction to each transcript (up to 2000 "
                   "characters). It adds 30% to the transcription cost.");

QSet<APIKeyProvider> probeMissingKeys() {
    const Keychain keychain;
    QSet<APIKeyProvider> missing;
    for (const APIKeyProvider provider : allAPIKeyProviders)
        if (!keychain.contains(keychainAccount(provider)))
            missing.insert(provider);
    return missing;
}

} // namespace

TranscriptionSection::TranscriptionSection(SettingsStore& userDefaults, APIKeyHealth& keyHealth,
                                           KeyCheckService keyCheck, const MotionPreference& motion,
                                           QWidget* parent)
    : QWidget(parent), m_userDefaults(userDefaults), m_clock(keyCheck.clock),
      m_apiKeys(new APIKeyViewModel(keyHealth, this)),
      m_sheetHost(new APIKeySheetHost(this, *m_apiKeys, keyCheck)) {
    setObjectName(QStringLiteral("transcriptionSection"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    buildModelChoice();
    buildParameters();
    m_instability = new InstabilityEffect(m_clock, motion, m_parameters);
    m_parameters->setGraphicsEffect(m_instability);
    connect(&m_userDefaults, &SettingsStore::valueChanged, this,
            &TranscriptionSection::settingChanged);
    connect(m_apiKeys, &APIKeyViewModel::refreshTokenChanged, this,
            &TranscriptionSection::refreshProvidersMissingKey);
    showModel();
    refreshProvidersMissingKey();
}

TranscriptionSection::~TranscriptionSection() = default;

void TranscriptionSection::buildModelChoice() {
    auto* choice = new QWidget(this);
    auto* column = new QVBoxLayout(choice);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(8);
    m_picker = new ModelPicker(currentModel(), m_providersMissingKey, choice);
    column->addWidget(m_picker);
    connect(m_picker, &ModelPicker::presentedChanged, this, &TranscriptionSection::setPickingModel);
    connect(m_picker, &ModelPicker::picked, this, &TranscriptionSection::selectProvider);

    m_missingKeyRow = new QWidget(choice);
    m_missingKeyRow->setObjectName(QStringLiteral("missingKeyRow"));
    auto* row = new QHBoxLayout(m_missingKeyRow);
    row->setContentsMargins(4, 0, 4, 0);
    auto* icon = new QLabel(m_missingKeyRow);
    const QFont callout = textStyleFont(TextStyle::callout, font());
    icon->setPixmap(Symbols::pixmap(QStringLiteral("exclamationmark.triangle"),
                                    SemanticColors::orange(), QFontMetrics(callout).height(),
                                    devicePixelRatioF()));
    m_missingKeyText = new QLabel(m_missingKeyRow);
    m_missingKeyText->setObjectName(QStringLiteral("missingKeyText"));
    m_missingKeyText->setFont(callout);
    QPalette orange = m_missingKeyText->palette();
    orange.setColor(QPalette::WindowText, SemanticColors::orange());
    m_missingKeyText->setPalette(orange);
    m_setKeyButton = new QPushButton(QStringLiteral("Set API Key…"), m_missingKeyRow);
    m_setKeyButton->setObjectName(QStringLiteral("setAPIKeyButton"));
    m_setKeyButton->setAccessibleName(m_setKeyButton->text());
    row->addWidget(icon);
    row->addWidget(m_missingKeyText);
    row->addStretch();
    row->addWidget(m_setKeyButton);
    column->addWidget(m_missingKeyRow);
    connect(m_setKeyButton, &QPushButton::clicked, this,
            [this] { m_apiKeys->setEditingProvider(apiKeyProvider(currentModel())); });
    layout()->addWidget(choice);
}

void TranscriptionSection::buildParameters() {
    m_parameters = new SectionBoxWithTitle(QStringLiteral("Model parameters"), scribeCaption, this);
    m_parameters->setObjectName(QStringLiteral("modelParameters"));
    auto* content = m_parameters->contentLayout();
    content->setSpacing(10);

    auto* languageRow = new QHBoxLayout;
    auto* languageLabel = new QLabel(QStringLiteral("Main language"), m_parameters);
    m_language = new QComboBox(m_parameters);
    m_language->setObjectName(QStringLiteral("mainLanguagePicker"));
    m_language->setAccessibleName(languageLabel->text());
    languageLabel->setBuddy(m_language);
    languageRow->addWidget(languageLabel);
    languageRow->addWidget(m_language);
    languageRow->addStretch();
    content->addLayout(languageRow);
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        m_userDefaults.setValue(languageKey(), m_language->itemData(index).toString());
    });

    m_transcriptEditBlock = new QWidget(m_parameters);
    auto* editColumn = new QVBoxLayout(m_transcriptEditBlock);
    editColumn->setContentsMargins(0, 0, 0, 0);
    editColumn->setSpacing(4);
    auto* editLabel = new QLabel(QStringLiteral("Transcript edit"), m_transcriptEditBlock);
    m_transcriptEdit = new QPlainTextEdit(m_transcriptEditBlock);
    m_transcriptEdit->setObjectName(QStringLiteral("transcriptEditField"));
    m_transcriptEdit->setAccessibleName(editLabel->text());
    m_transcriptEdit->setPlaceholderText(QStringLiteral("e.g. Write numbers as digits"));
    m_transcriptEdit->setTabChangesFocus(true);
    // Its height follows its lines; an expanding field would stretch the card, the tab and the
    // window's whole height with it.
    m_transcriptEdit->setSizePolicy(m_transcriptEdit->sizePolicy().horizontalPolicy(),
                                    QSizePolicy::Fixed);
    editLabel->setBuddy(m_transcriptEdit);
    editColumn->addWidget(editLabel);
    editColumn->addWidget(m_transcriptEdit);
    content->addWidget(m_transcriptEditBlock);
    fitTranscriptEditHeight();
    connect(m_transcriptEdit, &QPlainTextEdit::textChanged, this, [this] {
        setTranscriptEdit(m_transcriptEdit->toPlainText());
        // A cut text leaves the stored value as it was: show the kept part all the same.
        showTranscriptEdit();
        fitTranscriptEditHeight();
    });
    layout()->addWidget(m_parameters);
}

TranscriptionProvider TranscriptionSection::currentModel() const {
    return storedTranscriptionProvider(m_userDefaults);
}

QString TranscriptionSection::languageKey() const {
    return currentModel() == TranscriptionProvider::voxtral ? transcriptionkeys::voxtralLanguageCode
                                                            : transcriptionkeys::scribeLanguageCode;
}

void TranscriptionSection::selectProvider(TranscriptionProvider model) {
    setSwitchingModel(true);
    m_userDefaults.setValue(transcriptionkeys::provider, rawValue(model));
    // Not kept: each pick runs its own, and the first to end clears the flag.
    spawnMain([self = QPointer(this), clock = &m_clock](std::stop_token) -> QCoro::Task<void> {
        if (!self)
            co_return;
        co_await clock->sleep(switchEffectDuration);
        if (self)
            self->setSwitchingModel(false);
    });
}

void TranscriptionSection::setTranscriptEdit(const QString& text) {
    const QString kept = leftCharacters(text, maximumTranscriptEditLength);
    m_userDefaults.setValue(transcriptionkeys::scribeTranscriptEdit, kept);
}

void TranscriptionSection::refreshProvidersMissingKey() {
    // A newer probe supersedes this one: its answer is dropped.
    const quint64 generation = ++m_probeGeneration;
    runOnKeychainQueue(this, probeMissingKeys, [this, generation](QSet<APIKeyProvider> missing) {
        if (generation == m_probeGeneration)
            setProvidersMissingKey(missing);
    });
}

void TranscriptionSection::setProvidersMissingKey(const QSet<APIKeyProvider>& providers) {
    m_providersMissingKey = providers;
    showModel();
    Q_EMIT providersMissingKeyChanged();
}

void TranscriptionSection::setPickingModel(bool picking) {
    if (picking == m_isPickingModel)
        return;
    m_isPickingModel = picking;
    m_instability->setActive(m_isPickingModel || m_isSwitchingModel);
}

void TranscriptionSection::setSwitchingModel(bool switching) {
    if (switching == m_isSwitchingModel)
        return;
    m_isSwitchingModel = switching;
    m_instability->setActive(m_isPickingModel || m_isSwitchingModel);
}

void TranscriptionSection::settingChanged(const QString& key) {
    if (key == transcriptionkeys::provider)
        showModel();
    else if (key == transcriptionkeys::scribeLanguageCode ||
             key == transcriptionkeys::voxtralLanguageCode)
        showLanguage();
    else if (key == transcriptionkeys::scribeTranscriptEdit)
        showTranscriptEdit();
}

void TranscriptionSection::showModel() {
    const TranscriptionProvider model = currentModel();
    const APIKeyProvider provider = apiKeyProvider(model);
    const bool isVoxtral = model == TranscriptionProvider::voxtral;
    m_picker->setSelection(model);
    m_picker->setProvidersMissingKey(m_providersMissingKey);
    m_missingKeyText->setText(QStringLiteral("No ") + displayName(provider) +
                              QStringLiteral(" API key"));
    m_missingKeyRow->setVisible(m_providersMissingKey.contains(provider));
    m_parameters->setCaption(isVoxtral ? voxtralCaption : scribeCaption);
    m_transcriptEditBlock->setVisible(!isVoxtral);

    const QStringList& codes = isVoxtral ? voxtralLanguageCodes() : scribeLanguageCodes();
    m_language->clear();
    m_language->addItem(QStringLiteral("Auto"), QString());
    m_language->insertSeparator(1);
    for (const QString& code : codes)
        m_language->addItem(languageDisplayName(code), code);
    showLanguage();
    showTranscriptEdit();
}

void TranscriptionSection::showLanguage() {
    const QString code = m_userDefaults.stringValue(languageKey(), QString());
    // A stored code the model does not list stays stored; no entry shows as chosen.
    m_language->setCurrentIndex(m_language->findData(code));
}

void TranscriptionSection::showTranscriptEdit() {
    const QString stored =
        m_userDefaults.stringValue(transcriptionkeys::scribeTranscriptEdit, QString());
    if (m_transcriptEdit->toPlainText() == stored)
        return;
    // Keeps the caret where it was, or at the end when the text was cut there.
    const int position = std::min<int>(m_transcriptEdit->textCursor().position(), stored.size());
    const QSignalBlocker quiet(m_transcriptEdit);
    m_transcriptEdit->setPlainText(stored);
    QTextCursor cursor = m_transcriptEdit->textCursor();
    cursor.setPosition(position);
    m_transcriptEdit->setTextCursor(cursor);
    fitTranscriptEditHeight();
}

void TranscriptionSection::fitTranscriptEditHeight() {
    // Grows from two to five lines with its text.
    const QFontMetrics metrics(m_transcriptEdit->font());
    int lines = 0;
    for (QTextBlock block = m_transcriptEdit->document()->begin(); block.isValid();
         block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, 2, 5);
    const int frame = 2 * m_transcriptEdit->frameWidth() +
                      int(2 * m_transcriptEdit->document()->documentMargin());
    m_transcriptEdit->setFixedHeight(lines * metrics.lineSpacing() + frame);
}

} // namespace tavrel
