#pragma once

#include <QSet>
#include <QWidget>

class QMessageBox;
class QPushButton;

namespace tavrel {

class APIKeyHealth;
class SettingsStore;

// Developer accounts only: "Sign out and erase all data", after a confirmation. Absent (and
// taking no space) for every other account.
class DeveloperResetSection : public QWidget {
    Q_OBJECT

public:
    DeveloperResetSection(SettingsStore& userDefaults, APIKeyHealth& keyHealth,
                          QSet<QString> developerAccountEmails, QWidget* parent = nullptr);

    QPushButton* eraseButton() const { return m_eraseButton; }
    // The confirmation dialog while it is shown.
    QMessageBox* confirmation() const { return m_confirmation; }

private:
    void follow();
    void confirm();

    SettingsStore& m_userDefaults;
    APIKeyHealth& m_keyHealth;
    QSet<QString> m_developerAccountEmails;
    QPushButton* m_eraseButton;
    QMessageBox* m_confirmation = nullptr;
};

} // namespace tavrel
