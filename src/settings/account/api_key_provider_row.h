#pragma once

#include "credentials/api_key_provider.h"

#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;

namespace tavrel {

class APIKeyHealth;
class KeyCheckIndicator;

// What a row shows of a stored key: its last four user-perceived characters (all of a shorter
// key), nothing when no key is stored.
std::optional<QString> keySuffix(const std::optional<QString>& storedKey);

// One provider's key: its status icon (from the shared health record, live), "Key set (•••• "
// and the suffix, and the buttons to set, replace or delete it.
class APIKeyProviderRow : public QWidget {
    Q_OBJECT

public:
    APIKeyProviderRow(APIKeyProvider provider, std::optional<QString> keySuffix,
                      APIKeyHealth& health, QWidget* parent = nullptr);

    APIKeyProvider provider() const { return m_provider; }
    KeyCheckIndicator* statusIcon() const { return m_status; }
    QLabel* detail() const { return m_detail; }
    QPushButton* editButton() const { return m_edit; }
    QPushButton* deleteButton() const { return m_delete; }

Q_SIGNALS:
    void editRequested();
    void deleteRequested();

private:
    void showHealth();

    APIKeyProvider m_provider;
    std::optional<QString> m_keySuffix;
    APIKeyHealth& m_health;
    KeyCheckIndicator* m_status;
    QLabel* m_detail;
    QPushButton* m_edit;
    QPushButton* m_delete = nullptr;
};

} // namespace tavrel
