#include "credentials/auth_manager.h"

#include "core/async/task.h"
#include "core/environment.h"
#include "core/log.h"
#include "core/settings_store.h"
#include "credentials/auth_error.h"
#include "credentials/keychain_queue.h"
#include "credentials/masked_secret.h"

#include <QPointer>

namespace tavrel {

namespace {

const Logger log("AuthManager");

const QString tokenKey = QStringLiteral("auth.token");
const QString signedInKey = QStringLiteral("auth.isSignedIn");
const QString emailKey = QStringLiteral("auth.account.email");
const QString firstNameKey = QStringLiteral("auth.account.firstName");
const QString lastNameKey = QStringLiteral("auth.account.lastName");

constexpr int maximumProfileAttempts = 3;

// Only a secure page may be opened in the user's browser for the sign-in.
std::optional<QUrl> secureAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

struct QueryItem {
    QString name;
    std::optional<QString> value; // absent for an item written without "="
};

QList<QueryItem> queryItems(const QUrl& url) {
    QList<QueryItem> items;
    if (!url.hasQuery())
        return items;
    for (const QString& part : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const auto decode = [](const QString& text) {
            return QUrl::fromPercentEncoding(text.toUtf8());
        };
        if (equals < 0)
            items.append({decode(part), std::nullopt});
        else
            items.append({decode(part.left(equals)), decode(part.mid(equals + 1))});
    }
    return items;
}

bool isTemporaryStatus(int status) {
    return status == 408 || status == 429 || (status >= 500 && status <= 599);
}

} // namespace

AuthManager::AuthManager(SettingsStore& userDefaults, HttpClient& urlSession, Clock& clock,
                         BaseAddress baseAddress, QObject* parent)
    : QObject(parent), m_userDefaults(userDefaults), m_urlSession(urlSession), m_clock(clock),
      m_baseAddress(baseAddress ? std::move(baseAddress) : BaseAddress([&userDefaults] {
          return baseURL(currentAPIEnvironment(userDefaults));
      })),
      m_tokenStore{tokenKey, Keychain()} {}

AuthManager::~AuthManager() {
    m_accountLoading.request_stop();
}

AuthManager& AuthManager::shared() {
    static auto* manager = new AuthManager(SettingsStore::standard(), HttpClient::shared());
    return *manager;
}

QUrl AuthManager::endpoint(const QString& path) const {
    QUrl url = m_baseAddress();
    QString base = url.path();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    url.setPath(base + path);
    return url;
}

QCoro::Task<QUrl> AuthManager::googleLoginURL(std::stop_token token) {
    HttpRequest request;
    request.url = endpoint(QStringLiteral("auth/google/login"));
    request.followRedirects = true;
    const QUrl requested = request.url;
    const HttpResponse response = co_await m_urlSession.send(request, token);
    if (response.statusCode < 200 || response.statusCode > 299)
        throw AuthError::invalidResponse();
    std::optional<QUrl> address;
    if (const auto text = loginAddressText(response.body))
        address = secureAddress(*text);
    if (!address && response.url.isValid() && response.url != requested)
        address = secureAddress(response.url.toString());
    if (!address)
        throw AuthError::missingAuthorizationURL();
    m_signInStartedAt = m_clock.now();
    co_return *address;
}

bool AuthManager::isSignInPending() const {
    return m_signInStartedAt && m_clock.now() - *m_signInStartedAt <= signInWindow;
}

bool AuthManager::handleIncomingURL(const QUrl& url) {
    log.info(QStringLiteral("handleIncomingURL %1").arg(urlWithoutQuery(url)));
    if (url.scheme().toLower() != QLatin1String("tavrel") ||
        url.host().toLower() != QLatin1String("auth") || url.path() != QLatin1String("/callback")) {
        log.error(QStringLiteral("Rejected callback URL due to scheme/host/path mismatch: %1")
                      .arg(urlWithoutQuery(url)));
        return false;
    }
    // Only the sign-in this application started may complete, and only once.
    if (!isSignInPending()) {
        log.error(QStringLiteral("Rejected callback URL: no sign-in was started from Tavrel"));
        return false;
    }
    const QList<QueryItem> items = queryItems(url);
    const auto tokenItem = std::find_if(items.begin(), items.end(), [](const QueryItem& item) {
        return item.name == QLatin1String("token");
    });
    if (tokenItem == items.end() || !tokenItem->value) {
        QStringList names;
        for (const auto& item : items)
            names << item.name;
        log.error(QStringLiteral("Callback URL missing token query item. Keys present: %1")
                      .arg(names.join(QLatin1Char(','))));
        return false;
    }
    const QString trimmed = tokenItem->value->trimmed();
    log.info(QStringLiteral("Received callback token with length %1").arg(trimmed.size()));
    m_signInStartedAt.reset();
    saveAuthToken(trimmed);
    return true;
}

void AuthManager::saveAuthToken(const QString& token) {
    const QString trimmed = token.trimmed();
    if (trimmed.isEmpty()) {
        log.error(QStringLiteral("Refusing to save empty auth token"));
        return;
    }
    // The keyring may be locked and ask for its password: the token is written off the main
    // thread, and the account counts as signed in once the token is stored.
    runOnKeychainQueue(
        this,
        [keychain = m_tokenStore.keychain, key = m_tokenStore.key, trimmed] {
            keychain.set(trimmed, key);
        },
        [this] {
            m_userDefaults.setValue(signedInKey, true);
            log.info(QStringLiteral("Saved auth token and marked user as signed in"));
            loadAccountAfterSignIn();
        });
}

void AuthManager::loadAccountAfterSignIn() {
    QPointer<AuthManager> weak(this);
    spawnMain([weak, stop = m_accountLoading.get_token()](std::stop_token) -> QCoro::Task<void> {
        if (!weak)
            co_return;
        try {
            co_await weak->refreshAccountDetails(stop);
            log.info(QStringLiteral("Loaded account details after sign-in"));
        } catch (const CancellationError&) {
            // The manager went away meanwhile.
        } catch (const Error& error) {
            log.error(QStringLiteral("Failed loading account details after sign-in: %1")
                          .arg(error.userFacingDescription().isEmpty()
                                   ? error.localizedDescription()
                                   : error.userFacingDescription()));
        }
    });
}

QCoro::Task<std::optional<QString>> AuthManager::readAuthToken(std::stop_token token) const {
    auto stored = AsyncSlot<std::optional<QString>>::create();
    keychainQueue().start([stored, keychain = m_tokenStore.keychain, key = m_tokenStore.key] {
        const QString text = keychain.get(key).value_or(QString()).trimmed();
        stored->complete(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    });
    co_return co_await stored->wait(token);
}

QCoro::Task<void> AuthManager::refreshAccountDetails(std::stop_token token) {
    const std::optional<QString> authToken = co_await readAuthToken(token);
    if (!authToken)
        throw AuthError::missingAuthToken();
    const quint64 generation = m_accountGeneration;
    const QUrl backEnd = m_baseAddress();
    for (int attempt = 1;; ++attempt) {
        try {
            const AccountProfile profile = co_await fetchProfile(*authToken, token);
            // Signed out or switched back end meanwhile: this profile is no one's any more.
            if (generation != m_accountGeneration || backEnd != m_baseAddress()) {
                log.info(QStringLiteral("Dropped account details that arrived after sign-out or a "
                                        "back-end switch"));
                co_return;
            }
            storeProfile(profile);
            co_return;
        } catch (const AuthError& error) {
            if (error.kind() != AuthError::Kind::temporarilyUnavailable ||
                attempt >= maximumProfileAttempts)
                throw;
        }
        const int delaySeconds = attempt == 1 ? 1 : 3;
        log.info(QStringLiteral("Account refresh attempt %1 failed; retrying in %2s")
                     .arg(attempt)
                     .arg(delaySeconds));
        co_await m_clock.sleep(std::chrono::seconds(delaySeconds), token);
    }
}

QCoro::Task<AccountProfile> AuthManager::fetchProfile(QString authToken, std::stop_token token) {
    HttpRequest request;
    request.url = endpoint(QStringLiteral("users/me"));
    request.timeout = std::chrono::seconds(60);
    request.headers.append({QByteArray("Accept"), QByteArray("application/json")});
    request.headers.append({QByteArray("Authorization"), "Bearer " + authToken.toUtf8()});
    HttpResponse response;
    try {
        response = co_await m_urlSession.send(request, token);
    } catch (const NetworkError& error) {
        if (error.code() == NetworkErrorCode::cancelled)
            throw CancellationError();
        throw AuthError::temporarilyUnavailable(error.localizedDescription());
    }
    const int status = response.statusCode;
    if (status >= 200 && status <= 299)
        co_return AccountProfile::fromProfileReply(response.body);
    // The back end may repeat the token it refuses; the detail is shown and logged.
    const QString detail = maskedSecret(
        serverErrorDetail(response.body).value_or(QStringLiteral("Unknown server error")),
        authToken);
    if (isTemporaryStatus(status))
        throw AuthError::temporarilyUnavailable(
            QStringLiteral("The server is unavailable (%1): %2").arg(status).arg(detail));
    throw AuthError::profileRequestFailed(status, detail);
}

void AuthManager::storeProfile(const AccountProfile& profile) {
    if (profile.email)
        m_userDefaults.setValue(emailKey, *profile.email);
    if (profile.firstName)
        m_userDefaults.setValue(firstNameKey, *profile.firstName);
    if (profile.lastName)
        m_userDefaults.setValue(lastNameKey, *profile.lastName);
}

void AuthManager::signOut() {
    ++m_accountGeneration;
    m_signInStartedAt.reset();
    runOnKeychainQueue(
        this, [keychain = m_tokenStore.keychain, key = m_tokenStore.key] { keychain.remove(key); },
        [] {});
    for (const QString& key : {signedInKey, emailKey, firstNameKey, lastNameKey})
        m_userDefaults.remove(key);
    log.info(QStringLiteral("Signed out: cleared the auth token and account-scoped values only"));
}

} // namespace tavrel
