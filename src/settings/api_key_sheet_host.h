#pragma once

#include "settings/api_key_editor_sheet.h"

#include <QObject>
#include <QPointer>

namespace tavrel {

class APIKeyViewModel;

// Shows the key editor sheet over owner while the view model's editingProvider holds a provider:
// "Cancel" clears it, "OK" saves through the view model (which clears it).
class APIKeySheetHost : public QObject {
    Q_OBJECT

public:
    APIKeySheetHost(QWidget* owner, APIKeyViewModel& apiKeys, KeyCheckService service);
    ~APIKeySheetHost() override;

    // The open sheet, if any.
    APIKeyEditorSheet* sheet() const { return m_sheet; }

Q_SIGNALS:
    void sheetOpened(APIKeyEditorSheet* sheet);

private:
    void follow();

    QWidget* m_owner;
    APIKeyViewModel& m_apiKeys;
    KeyCheckService m_service;
    QPointer<APIKeyEditorSheet> m_sheet;
};

} // namespace tavrel
