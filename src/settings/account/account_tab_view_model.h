#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <exception>
#include <functional>

namespace tavrel {

class AuthManager;

// True when the process runs for a design preview: account details are then never loaded.
bool isRunningForPreviews();

// The Account tab's state over the sign-in client: a sign-in start and an account-details load,
// each with its running flag and last error text. Main thread only; notifies only on changes.
class AccountTabViewModel : public QObject {
    Q_OBJECT

public:
    using OpenURL = std::function<void(const QUrl&)>;

    AccountTabViewModel(AuthManager& authManager, OpenURL openURL,
                        bool isRunningForPreviews = tavrel::isRunningForPreviews(),
                        QObject* parent = nullptr);

    bool isLoadingAuthURL() const { return m_isLoadingAuthURL; }
    QString authErrorMessage() const { return m_authErrorMessage; }
    bool isLoadingAccountDetails() const { return m_isLoadingAccountDetails; }
    QString accountDetailsErrorMessage() const { return m_accountDetailsErrorMessage; }

    QCoro::Task<void> handleSignedInChange(bool isSignedIn);
    // Skipped while a load runs.
    QCoro::Task<void> loadAccountDetails();
    QCoro::Task<void> startGoogleSignIn();
    // Signs out and clears every message and the loading flag; a load still running is dropped.
    void signOut();

    // The error's own text for the user when it has one, else fallback.
    static QString errorMessage(std::exception_ptr error, const QString& fallback);

Q_SIGNALS:
    void changed();

private:
    void setLoadingAuthURL(bool loading);
    void setAuthErrorMessage(const QString& message);
    void setLoadingAccountDetails(bool loading);
    void setAccountDetailsErrorMessage(const QString& message);

    AuthManager& m_authManager;
    OpenURL m_openURL;
    bool m_isRunningForPreviews;
    bool m_isLoadingAuthURL = false;
    QString m_authErrorMessage;
    bool m_isLoadingAccountDetails = false;
    QString m_accountDetailsErrorMessage;
    // Bumped by sign-out: a load begun before it writes nothing when it ends.
    quint64 m_accountGeneration = 0;
};

} // namespace tavrel
