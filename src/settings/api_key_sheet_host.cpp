#include "settings/api_key_sheet_host.h"

#include "credentials/api_key_view_model.h"

namespace tavrel {

APIKeySheetHost::APIKeySheetHost(QWidget* owner, APIKeyViewModel& apiKeys, KeyCheckService service)
    : QObject(owner), m_owner(owner), m_apiKeys(apiKeys), m_service(std::move(service)) {
    connect(&apiKeys, &APIKeyViewModel::editingProviderChanged, this, &APIKeySheetHost::follow);
    follow();
}

APIKeySheetHost::~APIKeySheetHost() {
    delete m_sheet;
}

void APIKeySheetHost::follow() {
    const auto provider = m_apiKeys.editingProvider();
    if (m_sheet && (!provider || *provider != m_sheet->provider())) {
        m_sheet->hide();
        m_sheet->deleteLater();
        m_sheet = nullptr;
    }
    if (!provider || m_sheet)
        return;
    // A fresh sheet every time: a reopened sheet starts empty and idle.
    m_sheet = new APIKeyEditorSheet(*provider, m_service, m_owner->window());
    connect(m_sheet, &APIKeyEditorSheet::cancelled, this,
            [this] { m_apiKeys.setEditingProvider(std::nullopt); });
    connect(m_sheet, &APIKeyEditorSheet::saved, this,
            [this, provider = *provider](const QString& key) { m_apiKeys.save(key, provider); });
    m_sheet->open();
    Q_EMIT sheetOpened(m_sheet);
}

} // namespace tavrel
