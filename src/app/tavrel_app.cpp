#include "app/tavrel_app.h"

#include "app/settings_window.h"
#include "core/build_config.h"
#include "core/environment.h"
#include "core/local_model_store.h"
#include "core/notification_hub.h"
#include "credentials/api_key_health.h"
#include "credentials/auth_manager.h"
#include "feedback/bundled_resources.h"
#include "feedback/sound_effect_player.h"
#include "inspector/paste_context_inspector_model.h"
#include "platform/accessibility_desktop.h"
#include "platform/application_icons.h"
#include "platform/compositing_manager.h"
#include "platform/http_client.h"
#include "platform/launch_at_login_service.h"
#include "platform/linux/feed_updater.h"
#include "platform/motion_preference.h"
#include "settings/app_configuration_model.h"
#include "settings/update_check_alert.h"
#include "transcription/legacy_settings_migration.h"

#include <QApplication>
#include <QDesktopServices>

namespace tavrel {

namespace {

AppDelegate::Collaborators delegateCollaborators(SettingsStore& userDefaults,
                                                 ApplicationShell& shell) {
    return {
        userDefaults,
        AppConfigurationModel::shared(),
        shell,
        [&userDefaults] {
            migrateLegacyProviderSetting(userDefaults);
            migrateLegacyTranscriptionKeys(userDefaults);
        },
        [] {
            APIKeyHealth::shared().check(APIKeyProvider::elevenLabs);
            APIKeyHealth::shared().check(APIKeyProvider::mistral);
        },
        [](const QUrl& url) { return AuthManager::shared().handleIncomingURL(url); },
    };
}

} // namespace

// The release feed's reader when this build names one; no updater otherwise.
static std::unique_ptr<Updater> makeUpdater() {
    const QUrl feed(QString::fromUtf8(buildconfig::updateFeedURL));
    if (feed.isEmpty() || !feed.isValid())
        return nullptr;
    return std::make_unique<FeedUpdater>(HttpClient::shared(), feed, appVersionString());
}

TavrelApp::TavrelApp(SettingsStore& userDefaults)
    : m_userDefaults(userDefaults), m_updater(makeUpdater()),
      m_shell([this] { return std::make_unique<SettingsWindow>(m_settingsEnvironment); }),
      m_delegate(delegateCollaborators(userDefaults, m_shell)), m_shortcuts(userDefaults),
      m_settingsEnvironment{.userDefaults = userDefaults,
                            .shortcuts = m_shortcuts,
                            .permissions = AppConfigurationModel::shared(),
                            .keyHealth = APIKeyHealth::shared(),
                            .loginItems = LoginItems::system(),
                            .auth = AuthManager::shared(),
                            .notifications = NotificationHub::defaultHub(),
                            .urlSession = HttpClient::shared(),
                            .providerHosts = {},
                            .clock = Clock::system(),
                            .motion = MotionPreference::system(),
                            .openURL = [](const QUrl& url) { QDesktopServices::openUrl(url); },
                            .developerAccountEmails = developerAccountEmails(),
                            .cuePreviews = SoundEffectPlayer::shared(),
                            .updater = m_updater.get(),
                            .openInspector = [this] { openInspector(); },
                            .localModelStore = []() -> SqliteDatabase& {
                                return LocalModelStore::shared().database();
                            },
                            .applicationIcons = &ApplicationIcons::system(),
                            .storeReads = m_storeReads},
      m_statusItem(userDefaults, m_shortcuts.registrationState(), m_updater.get(),
                   [this] { m_delegate.showMainWindow(); }),
      m_indicator(Clock::system(), ActiveWindowLocator::system(), CompositingManager::system()),
      m_recorder(AudioHardware::system()), m_pasteService(PasteAtCursorService::standard()),
      m_transcriber(userDefaults, HttpClient::shared()),
      m_coordinator(m_shortcuts, m_indicator, *m_pasteService, m_recorder,
                    SoundEffectPlayer::shared(), m_transcriber, Clock::system(),
                    GlobalKeyboard::system()) {
    QApplication::setWindowIcon(menuBarIcon());
    if (m_updater)
        connect(m_updater.get(), &Updater::checkFinished, this,
                [](const UpdateCheckResult& result) {
                    (new UpdateCheckAlert(result, [](const QUrl& page) {
                        QDesktopServices::openUrl(page);
                    }))->show();
                });
    mirrorLoginItemStatus();
    m_coordinator.start();
}

TavrelApp::~TavrelApp() {
    delete m_inspector;
}

void TavrelApp::launch() {
    m_delegate.applicationWillFinishLaunching();
    m_delegate.applicationDidFinishLaunching();
}

void TavrelApp::openURLs(const QList<QUrl>& urls) {
    m_delegate.openURLs(urls);
    for (const QUrl& url : urls) {
        if (url.scheme().toLower() == QLatin1String("tavrel") &&
            url.host().toLower() == QLatin1String("main"))
            m_shell.openMainWindow();
    }
}

void TavrelApp::reopen() {
    m_delegate.applicationShouldHandleReopen(m_shell.isMainWindowVisible());
}

void TavrelApp::openInspector() {
    if (!m_inspector) {
        const QString folder = PasteContextInspectorModel::snapshotsDirectory();
        m_inspector = new PasteContextInspectorWindow(
            new PasteContextInspectorModel(
                AccessibilityPermissionService(AccessibilityTrust::system()),
                AccessibilityDesktop::system(), RunningApplications::system(),
                Pasteboard::general(), m_fileBrowser, folder),
            folder, &ApplicationIcons::system(), m_storeReads);
    }
    m_inspector->show();
    m_inspector->raise();
    m_inspector->activateWindow();
}

// Rewritten at every start, so a value edited while Tavrel was not running does not survive.
void TavrelApp::mirrorLoginItemStatus() {
    const LoginItemStatus status = LaunchAtLoginService(LoginItems::system()).status();
    m_userDefaults.setValue(QStringLiteral("launchAtLogin"),
                            status == LoginItemStatus::enabled ||
                                status == LoginItemStatus::requiresApproval);
}

} // namespace tavrel
