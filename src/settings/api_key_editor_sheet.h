#pragma once

#include "core/async/task.h"
#include "credentials/api_key_provider.h"
#include "credentials/api_key_validation.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrel {

class Clock;
class HttpClient;
class KeyCheckIndicator;

// Where the sheet's live check goes, and the clock of its pause.
struct KeyCheckService {
    HttpClient& urlSession;
    ProviderAPIHosts hosts;
    Clock& clock;
};

// The sheet in which the user pastes one provider's key: the key is checked with the provider
// 0.4 s after its trimmed text stops changing; "OK" hands the trimmed key to the owner. A key
// that is not sendable (a line break or another invisible character inside it) is said to be
// so, never checked and cannot be confirmed. The owner closes the sheet; the sheet never closes
// itself.
class APIKeyEditorSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds checkPause{400};

    APIKeyEditorSheet(APIKeyProvider provider, KeyCheckService service, QWidget* parent = nullptr);
    ~APIKeyEditorSheet() override;

    APIKeyProvider provider() const { return m_provider; }
    APIKeyValidationState validationState() const { return m_validationState; }
    QLineEdit* keyField() const { return m_field; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    KeyCheckIndicator* indicator() const { return m_indicator; }
    // Shown while the key is not sendable.
    QLabel* problem() const { return m_problem; }

Q_SIGNALS:
    void cancelled();
    void saved(const QString& trimmedKey);

public Q_SLOTS:
    // Escape and the window's close button ask the owner like "Cancel".
    void reject() override;
    void accept() override;

private:
    void keyChanged();
    void setValidationState(APIKeyValidationState state);
    QCoro::Task<void> validateAfterPause(QString key, std::stop_token token);

    APIKeyProvider m_provider;
    KeyCheckService m_service;
    APIKeyValidationState m_validationState = APIKeyValidationState::idle();
    QString m_checkedKey;
    TaskHandle<void> m_check;
    QLineEdit* m_field;
    KeyCheckIndicator* m_indicator;
    QLabel* m_problem;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace tavrel
