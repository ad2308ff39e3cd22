#include "settings/account/account_tab_view_model.h"

#include "core/errors.h"
#include "core/log.h"
#include "credentials/auth_manager.h"

#include <QPointer>

namespace tavrel {

namespace {

const Logger log("AccountTabViewModel");

} // namespace

bool isRunningForPreviews() {
    return qEnvironmentVariable("XCODE_RUNNING_FOR_PREVIEWS") == QLatin1String("1");
}

AccountTabViewModel::AccountTabViewModel(AuthManager& authManager, OpenURL openURL,
                                         bool isRunningForPreviews, QObject* parent)
    : QObject(parent), m_authManager(authManager), m_openURL(std::move(openURL)),
      m_isRunningForPreviews(isRunningForPreviews) {}

QCoro::Task<void> AccountTabViewModel::handleSignedInChange(bool isSignedIn) {
    log.info(QStringLiteral("handleSignedInChange isSignedIn=%1").arg(int(isSignedIn)));
    if (isSignedIn) {
        if (m_isRunningForPreviews)
            co_return;
        co_await loadAccountDetails();
        co_return;
    }
    setLoadingAccountDetails(false);
    setAccountDetailsErrorMessage({});
}

QCoro::Task<void> AccountTabViewModel::loadAccountDetails() {
    log.info(QStringLiteral("loadAccountDetails isLoadingAccountDetails=%1")
                 .arg(int(m_isLoadingAccountDetails)));
    if (m_isLoadingAccountDetails)
        co_return;
    setLoadingAccountDetails(true);
    setAccountDetailsErrorMessage({});
    const quint64 generation = m_accountGeneration;
    QPointer<AccountTabViewModel> self(this);
    std::exception_ptr failure;
    try {
        co_await m_authManager.refreshAccountDetails();
    } catch (...) {
        failure = std::current_exception();
    }
    // The tab went away, or the user signed out meanwhile: nothing of this load is shown.
    if (!self || generation != m_accountGeneration)
        co_return;
    if (failure) {
        const QString message =
            errorMessage(failure, QStringLiteral("Failed to load account details."));
        log.error(QStringLiteral("Error while fetching account details %1").arg(message));
        setAccountDetailsErrorMessage(message);
    }
    setLoadingAccountDetails(false);
}

QCoro::Task<void> AccountTabViewModel::startGoogleSignIn() {
    setLoadingAuthURL(true);
    setAuthErrorMessage({});
    QPointer<AccountTabViewModel> self(this);
    std::exception_ptr failure;
    QUrl address;
    try {
        address = co_await m_authManager.googleLoginURL();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        setAuthErrorMessage(
            errorMessage(failure, QStringLiteral("Failed to start Google sign-in.")));
    else
        m_openURL(address);
    setLoadingAuthURL(false);
}

void AccountTabViewModel::signOut() {
    ++m_accountGeneration;
    m_authManager.signOut();
    setAuthErrorMessage({});
    setAccountDetailsErrorMessage({});
    setLoadingAccountDetails(false);
}

QString AccountTabViewModel::errorMessage(std::exception_ptr error, const QString& fallback) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& known) {
        const QString text = known.userFacingDescription();
        return text.isEmpty() ? fallback : text;
    } catch (...) {
        return fallback;
    }
}

void AccountTabViewModel::setLoadingAuthURL(bool loading) {
    if (loading == m_isLoadingAuthURL)
        return;
    m_isLoadingAuthURL = loading;
    Q_EMIT changed();
}

void AccountTabViewModel::setAuthErrorMessage(const QString& message) {
    if (message == m_authErrorMessage)
        return;
    m_authErrorMessage = message;
    Q_EMIT changed();
}

void AccountTabViewModel::setLoadingAccountDetails(bool loading) {
    if (loading == m_isLoadingAccountDetails)
        return;
    m_isLoadingAccountDetails = loading;
    Q_EMIT changed();
}

void AccountTabViewModel::setAccountDetailsErrorMessage(const QString& message) {
    if (message == m_accountDetailsErrorMessage)
        return;
    m_accountDetailsErrorMessage = message;
    Q_EMIT changed();
}

} // namespace tavrel
