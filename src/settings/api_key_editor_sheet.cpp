#include "settings/api_key_editor_sheet.h"

#include "core/clock.h"
#include "core/unicode_text.h"
#include "credentials/stored_api_key.h"
#include "widgets/field_note.h"
#include "widgets/key_check_indicator.h"
#include "widgets/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel {

namespace {

constexpr int sheetWidth = 420;

} // namespace

APIKeyEditorSheet::APIKeyEditorSheet(APIKeyProvider provider, KeyCheckService service,
                                     QWidget* parent)
    : QDialog(parent), m_provider(provider), m_service(std::move(service)),
      m_field(new QLineEdit(this)), m_indicator(new KeyCheckIndicator(16, this)),
      m_problem(new FieldNote(
          QStringLiteral("The key holds a line break or another invisible character."), this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    const QString title =
        QStringLiteral("Set ") + displayName(provider) + QStringLiteral(" API key");
    setObjectName(QStringLiteral("apiKeyEditorSheet"));
    setWindowTitle(title);
    setAccessibleName(title);
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);

    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("apiKeySheetTitle"));
    heading->setFont(textStyleFont(TextStyle::headline, font()));
    auto* hint = new QLabel(QStringLiteral("Paste your key below, then confirm."), this);
    hint->setObjectName(QStringLiteral("apiKeySheetHint"));
    hint->setFont(textStyleFont(TextStyle::subheadline, font()));
    hint->setForegroundRole(QPalette::PlaceholderText);

    m_field->setObjectName(QStringLiteral("apiKeyField"));
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setPlaceholderText(QStringLiteral("Enter API key"));
    m_field->setAccessibleName(QStringLiteral("Enter API key"));
    m_indicator->setObjectName(QStringLiteral("apiKeyCheckIndicator"));
    m_problem->setObjectName(QStringLiteral("apiKeyProblem"));
    m_problem->setFont(textStyleFont(TextStyle::subheadline, font()));
    m_ok->setObjectName(QStringLiteral("apiKeyOK"));
    m_cancel->setObjectName(QStringLiteral("apiKeyCancel"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(false);
    m_ok->setEnabled(false);

    auto* keyRow = new QHBoxLayout;
    keyRow->setSpacing(8);
    keyRow->addWidget(m_field, 1);
    keyRow->addWidget(m_indicator);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(14);
    stack->addWidget(heading);
    stack->addWidget(hint);
    stack->addLayout(keyRow);
    stack->addWidget(m_problem);
    stack->addLayout(buttons);

    connect(m_field, &QLineEdit::textChanged, this, &APIKeyEditorSheet::keyChanged);
    connect(m_cancel, &QPushButton::clicked, this, &APIKeyEditorSheet::reject);
    connect(m_ok, &QPushButton::clicked, this, &APIKeyEditorSheet::accept);
}

APIKeyEditorSheet::~APIKeyEditorSheet() {
    m_check.cancel();
}

void APIKeyEditorSheet::reject() {
    Q_EMIT cancelled();
}

void APIKeyEditorSheet::accept() {
    const QString key = trimmedWhitespaceAndNewlines(m_field->text());
    if (!key.isEmpty() && isSendableAPIKey(key))
        Q_EMIT saved(key);
}

void APIKeyEditorSheet::keyChanged() {
    const QString trimmed = trimmedWhitespaceAndNewlines(m_field->text());
    const bool sendable = isSendableAPIKey(trimmed);
    if (m_problem->isHidden() == !sendable) {
        m_problem->setVisible(!sendable);
        // To its natural height: by itself the window would only grow to its squeezed minimum.
        adjustSize();
    }
    m_ok->setEnabled(!trimmed.isEmpty() && sendable);
    // Never sent, not even to check it: it would add headers of its own.
    const QString key = sendable ? trimmed : QString();
    // Whitespace around the key changes nothing the provider would see.
    if (key == m_checkedKey)
        return;
    m_checkedKey = key;
    m_check.cancel();
    m_check = spawnMain([this, key](std::stop_token token) -> QCoro::Task<void> {
        return validateAfterPause(key, token);
    });
}

QCoro::Task<void> APIKeyEditorSheet::validateAfterPause(QString key, std::stop_token token) {
    // A superseded or closed sheet's run touches nothing: the destructor cancels it.
    if (token.stop_requested())
        co_return;
    setValidationState(APIKeyValidationState::idle());
    if (key.isEmpty())
        co_return;
    co_await m_service.clock.sleep(checkPause, token);
    if (token.stop_requested())
        co_return;
    setValidationState(APIKeyValidationState::checking());
    const APIKeyValidation result =
        co_await validateAPIKey(key, m_provider, m_service.urlSession, m_service.hosts, token);
    if (!token.stop_requested())
        setValidationState(APIKeyValidationState::done(result));
}

void APIKeyEditorSheet::setValidationState(APIKeyValidationState state) {
    m_validationState = state;
    m_indicator->setLook(editorCheckLook(state, m_provider));
}

} // namespace tavrel
