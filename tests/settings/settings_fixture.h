#pragma once

#include "core/notification_hub.h"
#include "core/settings_store.h"
#include "core/sqlite_database.h"
#include "credentials/api_key_health.h"
#include "credentials/auth_manager.h"
#include "platform/linux/curl_http_client.h"
#include "settings/app_configuration_model.h"
#include "settings/settings_environment.h"
#include "shortcuts/shortcuts.h"
#include "support/await.h"
#include "support/imitation_server.h"
#include "support/platform/in_memory_accessibility_trust.h"
#include "support/platform/in_memory_application_icons.h"
#include "support/platform/in_memory_login_items.h"
#include "support/platform/in_memory_microphone_authorization.h"
#include "support/platform/in_memory_motion_preference.h"
#include "support/platform/manual_clock.h"
#include "support/recording_cue_previews.h"

#include <QTest>
#include <QThreadPool>
#include <memory>

namespace tavrel::testing {

// The settings window's collaborators in memory; key checks go to a local imitation server.
struct SettingsFixture {
    explicit SettingsFixture(bool microphoneGranted = false, bool accessibilityGranted = false)
        : model(makeModel(microphoneGranted, accessibilityGranted)) {}

    // Changes what the platform reports and waits until the model has read it.
    void grant(bool microphoneGranted, bool accessibilityGranted) {
        report(microphoneGranted, accessibilityGranted);
        model->refresh();
        QTRY_VERIFY(!model->isRefreshing());
    }

    void report(bool microphoneGranted, bool accessibilityGranted) {
        microphone.currentStatus = microphoneGranted ? MicrophoneAuthorizationStatus::authorized
                                                     : MicrophoneAuthorizationStatus::denied;
        trust.trusted = accessibilityGranted;
    }

    std::unique_ptr<AppConfigurationModel> makeModel(bool microphoneGranted,
                                                     bool accessibilityGranted) {
        report(microphoneGranted, accessibilityGranted);
        return std::make_unique<AppConfigurationModel>(MicrophonePermissionService(microphone),
                                                       AccessibilityPermissionService(trust));
    }

    void completeOnboarding(bool completed = true) {
        defaults->setValue(QStringLiteral("ui.hasCompletedOnboarding"), completed);
    }

    std::unique_ptr<SettingsStore> defaults = SettingsStore::inMemory();
    InMemoryMicrophoneAuthorization microphone;
    InMemoryAccessibilityTrust trust;
    std::unique_ptr<AppConfigurationModel> model;
    ImitationServer server;
    // Destroyed just after the client: the requests it aborts as it goes end here.
    SettledOnDestruction settledAfterClient;
    CurlHttpClient client;
    APIKeyHealth keyHealth{client, {.elevenLabs = server.url(), .mistral = server.url()}};
    Shortcuts shortcuts{*defaults};
    InMemoryLoginItems loginItems;
    ManualClock clock;
    InMemoryMotionPreference motion;
    AuthManager auth{*defaults, client, clock, [this] { return server.url(); }};
    NotificationHub notifications;
    QList<QUrl> openedURLs;
    std::unique_ptr<SqliteDatabase> modelStore = SqliteDatabase::openInMemory();
    InMemoryApplicationIcons applicationIcons;
    // Goes before the store and the icons, once their reads have ended.
    QThreadPool storeReads;
    RecordingCuePreviews cuePreviews;
    SettingsEnvironment environment{
        .userDefaults = *defaults,
        .shortcuts = shortcuts,
        .permissions = *model,
        .keyHealth = keyHealth,
        .loginItems = loginItems,
        .auth = auth,
        .notifications = notifications,
        .urlSession = client,
        .providerHosts = {.elevenLabs = server.url(), .mistral = server.url()},
        .clock = clock,
        .motion = motion,
        .openURL = [this](const QUrl& url) { openedURLs.append(url); },
        .developerAccountEmails = {QStringLiteral("dev@tavrel.test")},
        .cuePreviews = cuePreviews,
        .localModelStore = [this]() -> SqliteDatabase& { return *modelStore; },
        .applicationIcons = &applicationIcons,
        .storeReads = storeReads};
    // Destroyed first: the tasks a test's window cancels as it goes end here, while the services
    // they use still exist (their resumptions are queued).
    SettledOnDestruction settledBeforeServices;
};

} // namespace tavrel::testing
