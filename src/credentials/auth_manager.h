#pragma once

#include "core/clock.h"
#include "credentials/account_profile.h"
#include "credentials/keychain.h"
#include "platform/http_client.h"

#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>
#include <stop_token>

namespace tavrel {

class SettingsStore;

// The one sign-in client of the product's back end: the Google login address, the callback
// through the "tavrel" URL scheme, the token in the keychain, the account profile, sign-out.
class AuthManager : public QObject {
    Q_OBJECT

public:
    using BaseAddress = std::function<QUrl()>;

    // A callback is accepted only this long after a sign-in started here.
    static constexpr std::chrono::minutes signInWindow{10};

    // baseAddress: the back end in force; by default the current environment's base address.
    AuthManager(SettingsStore& userDefaults, HttpClient& urlSession, Clock& clock = Clock::system(),
                BaseAddress baseAddress = {}, QObject* parent = nullptr);
    ~AuthManager() override;

    static AuthManager& shared();

    // The https address of the Google sign-in page. Opens the window in which a callback is
    // accepted. Throws AuthError or the HTTP client's failure.
    QCoro::Task<QUrl> googleLoginURL(std::stop_token token = {});
    // True when a callback token was found and handed on.
    bool handleIncomingURL(const QUrl& url);
    // Throws AuthError, a reading failure of the profile, or CancellationError.
    QCoro::Task<void> refreshAccountDetails(std::stop_token token = {});
    void signOut();

private:
    void saveAuthToken(const QString& token);
    void loadAccountAfterSignIn();
    // Read off the main thread; nothing when no token, or a blank one, is stored.
    QCoro::Task<std::optional<QString>> readAuthToken(std::stop_token token) const;
    QCoro::Task<AccountProfile> fetchProfile(QString authToken, std::stop_token token);
    void storeProfile(const AccountProfile& profile);
    QUrl endpoint(const QString& path) const;
    bool isSignInPending() const;

    SettingsStore& m_userDefaults;
    HttpClient& m_urlSession;
    Clock& m_clock;
    BaseAddress m_baseAddress;
    KeychainStore m_tokenStore;
    std::optional<Clock::Instant> m_signInStartedAt;
    // Bumped by sign-out: a profile that arrives for an older account is dropped.
    quint64 m_accountGeneration = 0;
    // Stops the account loading started after a sign-in when this manager goes: it would
    // otherwise resume on a destroyed manager after its retry pause.
    std::stop_source m_accountLoading;
};

} // namespace tavrel
