#include "platform/linux/feed_updater.h"

#include "core/errors.h"
#include "platform/http_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVersionNumber>

namespace tavrel {

namespace {

UpdateCheckResult failure(const QString& error) {
    return {.outcome = UpdateCheckResult::Outcome::failed, .error = error};
}

} // namespace

FeedUpdater::FeedUpdater(HttpClient& client, QUrl feedURL, QString currentVersion,
                         std::chrono::milliseconds timeout, QObject* parent)
    : Updater(parent), m_client(&client), m_feedURL(std::move(feedURL)),
      m_currentVersion(std::move(currentVersion)), m_timeout(timeout) {}

FeedUpdater::~FeedUpdater() {
    m_running.cancel();
}

void FeedUpdater::checkForUpdates() {
    if (m_isChecking)
        return;
    setChecking(true);
    // The task touches this object only while not cancelled; the destructor cancels it.
    m_running = spawnMain([this](std::stop_token token) -> QCoro::Task<void> {
        const UpdateCheckResult result = co_await check(token);
        if (token.stop_requested())
            co_return;
        setChecking(false);
        Q_EMIT checkFinished(result);
    });
}

QCoro::Task<UpdateCheckResult> FeedUpdater::check(std::stop_token token) {
    HttpRequest request;
    request.url = m_feedURL;
    request.timeout = m_timeout;
    request.followRedirects = true;
    HttpResponse response;
    // Kept out of the handler: returning from inside it breaks this compiler's coroutines.
    std::optional<QString> unreachable;
    try {
        response = co_await m_client->send(request, token);
    } catch (const Error& error) {
        unreachable = error.localizedDescription();
    }
    if (unreachable)
        co_return failure(
            tr("The update server could not be reached. %1").arg(*unreachable).trimmed());
    if (response.statusCode != 200)
        co_return failure(
            tr("The update server answered with status %1.").arg(response.statusCode));
    co_return read(response.body);
}

UpdateCheckResult FeedUpdater::read(const QByteArray& body) const {
    const QJsonObject feed = QJsonDocument::fromJson(body).object();
    const QVersionNumber latest = QVersionNumber::fromString(feed.value("version").toString());
    const QUrl page(feed.value("url").toString(), QUrl::StrictMode);
    // Only a web page is ever opened for the user; anything else makes the feed unreadable.
    if (latest.isNull() || !page.isValid() || page.scheme() != QLatin1String("https") ||
        page.host().isEmpty())
        return failure(tr("The update feed could not be read."));
    if (latest <= QVersionNumber::fromString(m_currentVersion))
        return {.outcome = UpdateCheckResult::Outcome::upToDate, .version = latest.toString()};
    return {.outcome = UpdateCheckResult::Outcome::newerVersion,
            .version = latest.toString(),
            .notes = feed.value("notes").toString(),
            .downloadPage = page};
}

void FeedUpdater::setChecking(bool checking) {
    if (checking == m_isChecking)
        return;
    m_isChecking = checking;
    Q_EMIT canCheckForUpdatesChanged(!checking);
}

} // namespace tavrel
