#include "settings/general/preferences_input.h"

#include "core/settings_store.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QString launchAtLoginKey = QStringLiteral("launchAtLogin");

bool isOnOrPending(LoginItemStatus status) {
    return status == LoginItemStatus::enabled || status == LoginItemStatus::requiresApproval;
}

} // namespace

PreferencesInput::PreferencesInput(SettingsStore& userDefaults, LaunchAtLoginService service,
                                   QWidget* parent)
    : SectionBoxWithTitle(tr("Preferences"), std::nullopt, parent), m_userDefaults(&userDefaults),
      m_service(service), m_toggle(new QCheckBox(tr("Launch at login"), this)) {
    setObjectName(QStringLiteral("preferencesCard"));
    m_toggle->setObjectName(QStringLiteral("launchAtLoginToggle"));
    m_toggle->setAccessibleName(m_toggle->text());
    contentLayout()->addWidget(m_toggle);
    showToggle();
    connect(m_toggle, &QCheckBox::clicked, this, &PreferencesInput::setLaunchAtLogin);
    connect(m_userDefaults, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == launchAtLoginKey)
            showToggle();
    });
}

void PreferencesInput::setLaunchAtLogin(bool on) {
    const bool previous = m_userDefaults->boolValue(launchAtLoginKey, false);
    m_userDefaults->setValue(launchAtLoginKey, on);
    try {
        if (on)
            m_service.registerItem();
        else
            m_service.unregisterItem();
    } catch (const Error& error) {
        m_userDefaults->setValue(launchAtLoginKey, previous);
        m_errorMessage = error.localizedDescription();
        showAlert();
        return;
    }
    mirrorStatus();
}

void PreferencesInput::showEvent(QShowEvent* event) {
    // A change made elsewhere while the window was closed shows on return.
    mirrorStatus();
    SectionBoxWithTitle::showEvent(event);
}

void PreferencesInput::mirrorStatus() {
    m_userDefaults->setValue(launchAtLoginKey, isOnOrPending(m_service.status()));
}

void PreferencesInput::showToggle() {
    m_toggle->setChecked(m_userDefaults->boolValue(launchAtLoginKey, false));
}

void PreferencesInput::showAlert() {
    delete m_alert;
    m_alert = new QMessageBox(
        QMessageBox::Warning, tr("Unable to update Launch at login"),
        m_errorMessage && !m_errorMessage->isEmpty() ? *m_errorMessage : tr("Please try again."),
        QMessageBox::NoButton, this);
    m_alert->setObjectName(QStringLiteral("launchAtLoginAlert"));
    QPushButton* open = m_alert->addButton(tr("Open Login Items"), QMessageBox::ActionRole);
    open->setObjectName(QStringLiteral("openLoginItemsButton"));
    QPushButton* ok = m_alert->addButton(tr("OK"), QMessageBox::RejectRole);
    ok->setObjectName(QStringLiteral("alertOKButton"));
    m_alert->setDefaultButton(ok);
    m_alert->setEscapeButton(ok);
    connect(open, &QPushButton::clicked, this, [this] { m_service.openLoginItemsSettings(); });
    connect(m_alert, &QMessageBox::finished, this, [this] {
        m_errorMessage.reset();
        m_alert->deleteLater();
        m_alert = nullptr;
    });
    m_alert->open();
}

} // namespace tavrel
