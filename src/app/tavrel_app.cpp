#include "app/tavrel_app.h"

#include "app/settings_window.h"
#include "credentials/api_key_health.h"
#include "credentials/auth_manager.h"
#include "feedback/bundled_resources.h"
#include "feedback/sound_effect_player.h"
#include "platform/compositing_manager.h"
#include "platform/launch_at_login_service.h"
#include "settings/app_configuration_model.h"
#include "transcription/legacy_settings_migration.h"

#include <QApplication>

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

TavrelApp::TavrelApp(SettingsStore& userDefaults)
    : m_userDefaults(userDefaults),
      m_shell([this] { return std::make_unique<SettingsWindow>(m_settingsEnvironment); }),
      m_delegate(delegateCollaborators(userDefaults, m_shell)), m_shortcuts(userDefaults),
      m_settingsEnvironment{userDefaults, m_shortcuts, AppConfigurationModel::shared(),
                            APIKeyHealth::shared()},
      m_statusItem(userDefaults, m_shortcuts.registrationState(),
                   [this] { m_delegate.showMainWindow(); }),
      m_indicator(Clock::system(), ActiveWindowLocator::system(), CompositingManager::system()),
      m_recorder(AudioHardware::system()), m_pasteService(PasteAtCursorService::standard()),
      m_transcriber(userDefaults, HttpClient::shared()),
      m_coordinator(m_shortcuts, m_indicator, *m_pasteService, m_recorder,
                    SoundEffectPlayer::shared(), m_transcriber, Clock::system(),
                    GlobalKeyboard::system()) {
    QApplication::setWindowIcon(menuBarIcon());
    mirrorLoginItemStatus();
    m_coordinator.start();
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

// Rewritten at every start, so a value edited while Tavrel was not running does not survive.
void TavrelApp::mirrorLoginItemStatus() {
    const LoginItemStatus status = LaunchAtLoginService(LoginItems::system()).status();
    m_userDefaults.setValue(QStringLiteral("launchAtLogin"),
                            status == LoginItemStatus::enabled ||
                                status == LoginItemStatus::requiresApproval);
}

} // namespace tavrel
