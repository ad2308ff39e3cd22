#pragma once

#include <QObject>
#include <QUrl>

namespace tavrel {

// What one check found.
struct UpdateCheckResult {
    enum class Outcome { newerVersion, upToDate, failed };

    Outcome outcome = Outcome::failed;
    // With newerVersion: the release the feed names.
    QString version{};
    QString notes{};
    QUrl downloadPage{};
    // With failed: why, for the user.
    QString error{};
};

// The application's update check: whether a check the user asks for may start now, and the
// check itself. Main thread only.
class Updater : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool canCheckForUpdates() const = 0;
    // Starts a check the user asked for; it ends with checkFinished.
    virtual void checkForUpdates() = 0;

Q_SIGNALS:
    void canCheckForUpdatesChanged(bool canCheck);
    // A check the user asked for has ended.
    void checkFinished(const UpdateCheckResult& result);
};

} // namespace tavrel

Q_DECLARE_METATYPE(tavrel::UpdateCheckResult)
