#pragma once

#include "widgets/section_box.h"

#include <QList>

namespace tavrel {

class APIKeyHealth;
class APIKeyProviderRow;
class APIKeyViewModel;

// "Bring your own keys": a row per provider, rebuilt from the keychain (read off the main thread)
// whenever the manager's token is renewed.
class BringYourOwnKeySection : public SectionBoxWithTitle {
    Q_OBJECT

public:
    BringYourOwnKeySection(APIKeyViewModel& manager, APIKeyHealth& health,
                           QWidget* parent = nullptr);

    QList<APIKeyProviderRow*> rows() const { return m_rows; }

Q_SIGNALS:
    void rowsRebuilt();

private:
    void readKeys();
    void rebuild(const QList<std::optional<QString>>& storedKeys);

    APIKeyViewModel& m_manager;
    APIKeyHealth& m_health;
    QWidget* m_list = nullptr;
    QList<APIKeyProviderRow*> m_rows;
    quint64 m_readGeneration = 0;
};

} // namespace tavrel
