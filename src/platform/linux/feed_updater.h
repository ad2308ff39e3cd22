#pragma once

#include "core/async/task.h"
#include "platform/updater.h"

#include <QCoroTask>
#include <chrono>
#include <stop_token>

namespace tavrel {

class HttpClient;

// Reads a release feed, a JSON object {"version": "1.2.0", "notes": "…", "url": "https://…"},
// and compares its version with the running one. It never downloads or installs anything: a
// newer release is only reported, with the https page where the user can get it.
class FeedUpdater final : public Updater {
    Q_OBJECT

public:
    FeedUpdater(HttpClient& client, QUrl feedURL, QString currentVersion,
                std::chrono::milliseconds timeout = std::chrono::seconds(15),
                QObject* parent = nullptr);
    // A check still running is cancelled and reports nothing.
    ~FeedUpdater() override;

    bool canCheckForUpdates() const override { return !m_isChecking; }
    // Runs a check and reports it through checkFinished; ignored while one runs.
    void checkForUpdates() override;

    QCoro::Task<UpdateCheckResult> check(std::stop_token token = {});

private:
    UpdateCheckResult read(const QByteArray& body) const;
    void setChecking(bool checking);

    HttpClient* m_client;
    QUrl m_feedURL;
    QString m_currentVersion;
    std::chrono::milliseconds m_timeout;
    bool m_isChecking = false;
    TaskHandle<void> m_running;
};

} // namespace tavrel
