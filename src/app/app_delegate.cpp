#include "app/app_delegate.h"

#include "core/log.h"
#include "core/main_thread.h"
#include "core/settings_store.h"
#include "settings/app_configuration_model.h"

#include <QPointer>
#include <QStringList>

namespace tavrel {

namespace {

const Logger log("tavrelApp");

QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

AppDelegate::AppDelegate(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_with(std::move(collaborators)) {}

void AppDelegate::applicationWillFinishLaunching() {
    m_with.userDefaults.registerDefaults(
        {{QStringLiteral("experimental.smartPasteFormatting"), true}});
    if (m_with.migrateTranscriptionSettings)
        m_with.migrateTranscriptionSettings();
    QPointer<AppDelegate> self(this);
    postToMain([self] {
        if (!self)
            return;
        self->updateActivationPolicy();
        self->observeDefaultsChanges();
        self->observeTrayHost();
        self->trackPermissionChanges();
    });
}

void AppDelegate::applicationDidFinishLaunching() {
    if (m_with.checkAPIKeys)
        m_with.checkAPIKeys();
    QPointer<AppDelegate> self(this);
    postToMain([self] {
        if (!self)
            return;
        if (self->needsForeground()) {
            log.info(QStringLiteral("launch: surfacing settings window"));
            self->showMainWindow();
        } else {
            log.info(QStringLiteral("launch: foreground not needed, staying in menu bar"));
        }
    });
}

bool AppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows) {
    log.info(QStringLiteral("applicationShouldHandleReopen hasVisibleWindows=%1")
                 .arg(boolText(hasVisibleWindows)));
    showMainWindow();
    return false;
}

bool AppDelegate::needsForeground() const {
    if (!m_with.shell.hasTrayHost())
        return true;
    if (!m_with.userDefaults.boolValue(QStringLiteral("ui.hasCompletedOnboarding"), false))
        return true;
    if (!m_with.permissions.microphoneGranted())
        return true;
    return !m_with.permissions.accessibilityGranted();
}

void AppDelegate::updateActivationPolicy() {
    const ActivationPolicy wanted =
        needsForeground() ? ActivationPolicy::regular : ActivationPolicy::accessory;
    if (m_with.shell.activationPolicy() == wanted)
        return;
    log.info(QStringLiteral("activation policy \u2192 %1")
                 .arg(wanted == ActivationPolicy::regular ? QStringLiteral("regular")
                                                          : QStringLiteral("accessory")));
    m_with.shell.setActivationPolicy(wanted);
    if (wanted == ActivationPolicy::accessory && m_with.shell.hasMainWindow() &&
        m_with.shell.isMainWindowVisible()) {
        m_with.shell.activateIgnoringOtherApps();
        m_with.shell.bringMainWindowToFront();
    }
}

void AppDelegate::showMainWindow() {
    m_with.shell.activateIgnoringOtherApps();
    if (!m_with.shell.hasMainWindow()) {
        m_with.shell.openMainWindow();
        return;
    }
    if (m_with.shell.isMainWindowMinimized())
        m_with.shell.deminiaturizeMainWindow();
    m_with.shell.bringMainWindowToFront();
}

void AppDelegate::openURLs(const QList<QUrl>& urls) {
    if (urls.isEmpty()) {
        log.error(QStringLiteral("Application open URL event received with no URLs"));
        return;
    }
    QStringList shown;
    for (const QUrl& url : urls)
        shown << urlWithoutQuery(url);
    log.info(QStringLiteral("application %1")
                 .arg(privateText(QLatin1Char('[') + shown.join(QStringLiteral(", ")) +
                                  QLatin1Char(']'))));
    for (const QUrl& url : urls)
        routeIncomingURL(url);
}

void AppDelegate::routeIncomingURL(const QUrl& url) {
    log.info(QStringLiteral("incoming url=%1").arg(urlWithoutQuery(url)));
    if (url.scheme().toLower() != QLatin1String("tavrel")) {
        log.error(QStringLiteral("ignoring non-tavrel scheme"));
        return;
    }
    const QString host = url.host().toLower();
    if (host == QLatin1String("auth")) {
        const bool handled = m_with.handleAuthCallback && m_with.handleAuthCallback(url);
        log.info(QStringLiteral("auth callback handled=%1").arg(boolText(handled)));
    } else if (host != QLatin1String("main")) {
        log.error(QStringLiteral("unknown tavrel host: %1").arg(host));
    }
}

void AppDelegate::observeDefaultsChanges() {
    connect(&m_with.userDefaults, &SettingsStore::valueChanged, this,
            [this] { updateActivationPolicy(); });
}

// Without a tray host the settings window is the only way in, so the policy follows it too.
void AppDelegate::observeTrayHost() {
    QPointer<AppDelegate> self(this);
    m_with.shell.observeTrayHost([self] {
        if (self)
            self->updateActivationPolicy();
    });
}

void AppDelegate::trackPermissionChanges() {
    // One-shot: the first change re-evaluates the policy and arms the next tracking.
    auto onChange = [this] {
        disconnect(m_microphoneTracking);
        disconnect(m_accessibilityTracking);
        QPointer<AppDelegate> self(this);
        postToMain([self] {
            if (!self)
                return;
            self->updateActivationPolicy();
            self->trackPermissionChanges();
        });
    };
    m_microphoneTracking = connect(
        &m_with.permissions, &AppConfigurationModel::microphoneGrantedChanged, this, onChange);
    if (m_with.permissions.microphoneGranted())
        m_accessibilityTracking =
            connect(&m_with.permissions, &AppConfigurationModel::accessibilityGrantedChanged, this,
                    onChange);
}

} // namespace tavrel
