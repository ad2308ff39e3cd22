#include "settings/account/bring_your_own_key_section.h"

#include "credentials/api_key_view_model.h"
#include "credentials/keychain_queue.h"
#include "settings/account/api_key_provider_row.h"
#include "widgets/separator_line.h"

#include <QVBoxLayout>

namespace tavrel {

BringYourOwnKeySection::BringYourOwnKeySection(APIKeyViewModel& manager, APIKeyHealth& health,
                                               QWidget* parent)
    : SectionBoxWithTitle(QStringLiteral("Bring your own keys"),
                          QStringLiteral("Stored in secure keychain on this computer."), parent),
      m_manager(manager), m_health(health) {
    setObjectName(QStringLiteral("bringYourOwnKeys"));
    connect(&m_manager, &APIKeyViewModel::refreshTokenChanged, this,
            &BringYourOwnKeySection::readKeys);
    readKeys();
}

void BringYourOwnKeySection::readKeys() {
    // Only the newest read rebuilds the rows.
    const quint64 generation = ++m_readGeneration;
    runOnKeychainQueue(
        this,
        [keychain = m_manager.keychain()] {
            QList<std::optional<QString>> keys;
            for (const APIKeyProvider provider : allAPIKeyProviders)
                keys.append(keychain.get(keychainAccount(provider)));
            return keys;
        },
        [this, generation](const QList<std::optional<QString>>& keys) {
            if (generation == m_readGeneration)
                rebuild(keys);
        });
}

void BringYourOwnKeySection::rebuild(const QList<std::optional<QString>>& storedKeys) {
    delete m_list;
    m_rows.clear();
    m_list = new QWidget(this);
    auto* stack = new QVBoxLayout(m_list);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    for (qsizetype i = 0; i < qsizetype(allAPIKeyProviders.size()); ++i) {
        const APIKeyProvider provider = allAPIKeyProviders[i];
        auto* row =
            new APIKeyProviderRow(provider, keySuffix(storedKeys.value(i)), m_health, m_list);
        connect(row, &APIKeyProviderRow::editRequested, this,
                [this, provider] { m_manager.setEditingProvider(provider); });
        connect(row, &APIKeyProviderRow::deleteRequested, this,
                [this, provider] { m_manager.deleteKey(provider); });
        stack->addWidget(row);
        m_rows.append(row);
        if (i + 1 < qsizetype(allAPIKeyProviders.size())) {
            stack->addSpacing(8);
            stack->addWidget(new SeparatorLine(m_list));
            stack->addSpacing(8);
        }
    }
    contentLayout()->addWidget(m_list);
    Q_EMIT rowsRebuilt();
}

} // namespace tavrel
