#include "app/status_item.h"

#include "core/environment.h"
#include "core/settings_store.h"
#include "feedback/bundled_resources.h"
#include "settings/status_menu.h"
#include "shortcuts/shortcut_registration_state.h"

#include <QApplication>

namespace tavrel {

namespace {
const QString showMenuBarExtraKey = QStringLiteral("showMenuBarExtra");
}

StatusItem::StatusItem(SettingsStore& userDefaults,
                       const ShortcutRegistrationState& shortcutRegistration, Updater* updater,
                       std::function<void()> openSettings, QObject* parent)
    : QObject(parent), m_userDefaults(userDefaults), m_shortcutRegistration(shortcutRegistration),
      m_menu(std::make_unique<StatusMenu>(
          updater, openSettings, appBundleName() + QLatin1Char(' ') + appVersionString())) {
    m_icon.setIcon(menuBarIcon());
    updateToolTip();
    connect(&m_shortcutRegistration, &ShortcutRegistrationState::changed, this,
            &StatusItem::updateToolTip);
    m_icon.setContextMenu(m_menu.get());
    connect(&m_icon, &QSystemTrayIcon::activated, this,
            [openSettings = std::move(openSettings)](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    openSettings();
            });
    connect(&m_userDefaults, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == showMenuBarExtraKey)
            updateVisibility();
    });
    updateVisibility();
}

StatusItem::~StatusItem() = default;

void StatusItem::updateToolTip() {
    const QString problem = m_shortcutRegistration.problemText();
    m_icon.setToolTip(problem.isEmpty() ? QStringLiteral("Tavrel")
                                        : QStringLiteral("Tavrel\n") + problem);
}

void StatusItem::updateVisibility() {
    m_icon.setVisible(m_userDefaults.boolValue(showMenuBarExtraKey, true));
}

} // namespace tavrel
