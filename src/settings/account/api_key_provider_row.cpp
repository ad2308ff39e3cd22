#include "settings/account/api_key_provider_row.h"

#include "core/unicode_text.h"
#include "credentials/api_key_health.h"
#include "widgets/key_check_indicator.h"
#include "widgets/prominent_button.h"
#include "widgets/semantic_colors.h"
#include "widgets/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel {

std::optional<QString> keySuffix(const std::optional<QString>& storedKey) {
    if (!storedKey)
        return std::nullopt;
    const QList<CharacterSpan> spans = characterSpans(*storedKey);
    if (spans.size() <= 4)
        return *storedKey;
    return storedKey->mid(spans.at(spans.size() - 4).start);
}

APIKeyProviderRow::APIKeyProviderRow(APIKeyProvider provider, std::optional<QString> suffix,
                                     APIKeyHealth& health, QWidget* parent)
    : QWidget(parent), m_provider(provider), m_keySuffix(std::move(suffix)), m_health(health),
      m_status(new KeyCheckIndicator(18, this)), m_detail(new QLabel(this)) {
    const QString name = displayName(provider);
    setObjectName(QStringLiteral("apiKeyRow_") + rawValue(provider));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_status->setObjectName(QStringLiteral("apiKeyStatus"));
    row->addWidget(m_status);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* title = new QLabel(name, this);
    title->setFont(textStyleFont(TextStyle::subheadline, font(), QFont::DemiBold));
    m_detail->setObjectName(QStringLiteral("apiKeyDetail"));
    m_detail->setFont(textStyleFont(TextStyle::caption, font()));
    m_detail->setForegroundRole(QPalette::PlaceholderText);
    m_detail->setText(m_keySuffix
                          ? QStringLiteral("Key set (•••• ") + *m_keySuffix + QStringLiteral(")")
                          : QStringLiteral("No key configured"));
    text->addWidget(title);
    text->addWidget(m_detail);
    row->addLayout(text);
    row->addStretch();

    m_edit =
        new ProminentButton(m_keySuffix ? QStringLiteral("Update key") : QStringLiteral("Set key"),
                            ProminentButton::ControlSize::regular, this);
    m_edit->setObjectName(QStringLiteral("apiKeyEdit"));
    m_edit->setAccessibleName(m_edit->text());
    m_edit->setAccessibleDescription(name);
    row->addWidget(m_edit);
    connect(m_edit, &QPushButton::clicked, this, &APIKeyProviderRow::editRequested);
    if (m_keySuffix) {
        m_delete = new QPushButton(QStringLiteral("Delete"), this);
        m_delete->setObjectName(QStringLiteral("apiKeyDelete"));
        m_delete->setAccessibleName(m_delete->text());
        m_delete->setAccessibleDescription(name);
        QPalette red = m_delete->palette();
        red.setColor(QPalette::ButtonText, SemanticColors::red());
        m_delete->setPalette(red);
        row->addWidget(m_delete);
        connect(m_delete, &QPushButton::clicked, this, &APIKeyProviderRow::deleteRequested);
    }
    connect(&m_health, &APIKeyHealth::statesChanged, this, &APIKeyProviderRow::showHealth);
    showHealth();
}

void APIKeyProviderRow::showHealth() {
    m_status->setLook(
        providerRowLook(m_keySuffix.has_value(), m_health.state(m_provider), m_provider));
}

} // namespace tavrel
