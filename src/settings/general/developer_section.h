#pragma once

#include <QSet>
#include <QWidget>

class QAbstractButton;
class QLabel;

namespace tavrel {

class AuthManager;
class SettingsStore;
enum class APIEnvironment;

// The back end switch of the General tab, shown only to the configured developer accounts
// (exact, case-sensitive e-mail). Switching environments signs the user out.
class DeveloperSection : public QWidget {
    Q_OBJECT

public:
    DeveloperSection(SettingsStore& userDefaults, QSet<QString> developerAccountEmails,
                     AuthManager& auth, QWidget* parent = nullptr);

    bool isDeveloperAccount() const;
    QAbstractButton* segment(APIEnvironment environment) const;
    QLabel* address(APIEnvironment environment) const;

    void setEnvironment(APIEnvironment environment);

private:
    void follow(const QString& key);
    void showState();

    SettingsStore* m_userDefaults;
    QSet<QString> m_developerAccountEmails;
    AuthManager* m_auth;
    QList<QAbstractButton*> m_segments;
    QList<QLabel*> m_addresses;
};

} // namespace tavrel
