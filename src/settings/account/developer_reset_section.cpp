#include "settings/account/developer_reset_section.h"

#include "core/settings_store.h"
#include "credentials/api_key_health.h"
#include "settings/account/local_data_eraser.h"
#include "widgets/section_box.h"
#include "widgets/semantic_colors.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QString accountEmailKey = QStringLiteral("auth.account.email");

} // namespace

DeveloperResetSection::DeveloperResetSection(SettingsStore& userDefaults, APIKeyHealth& keyHealth,
                                             QSet<QString> developerAccountEmails, QWidget* parent)
    : QWidget(parent), m_userDefaults(userDefaults), m_keyHealth(keyHealth),
      m_developerAccountEmails(std::move(developerAccountEmails)) {
    setObjectName(QStringLiteral("developerResetSection"));
    auto* box = new SectionBoxWithTitle(
        QStringLiteral("Developer"),
        QStringLiteral("Puts the app back to a first-launch state. Only system permissions "
                       "survive."),
        this);
    m_eraseButton = new QPushButton(QStringLiteral("Sign out and erase all data"), box);
    m_eraseButton->setObjectName(QStringLiteral("eraseAllDataButton"));
    m_eraseButton->setAccessibleName(m_eraseButton->text());
    QPalette red = m_eraseButton->palette();
    red.setColor(QPalette::ButtonText, SemanticColors::red());
    m_eraseButton->setPalette(red);
    box->contentLayout()->addWidget(m_eraseButton);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(box);
    connect(m_eraseButton, &QPushButton::clicked, this, &DeveloperResetSection::confirm);
    connect(&m_userDefaults, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == accountEmailKey)
            follow();
    });
    follow();
}

void DeveloperResetSection::follow() {
    // Exact, case-sensitive comparison of the whole address.
    setVisible(
        m_developerAccountEmails.contains(m_userDefaults.stringValue(accountEmailKey, QString())));
}

void DeveloperResetSection::confirm() {
    m_confirmation =
        new QMessageBox(QMessageBox::Warning, QStringLiteral("Erase all local data?"),
                        QStringLiteral("Erase all local data?"), QMessageBox::NoButton, window());
    m_confirmation->setObjectName(QStringLiteral("eraseConfirmation"));
    m_confirmation->setInformativeText(
        QStringLiteral("Signs you out and deletes every keyword, snippet, shortcut, sound, API "
                       "key and preference stored on this computer. This cannot be undone."));
    QPushButton* erase =
        m_confirmation->addButton(QStringLiteral("Erase everything"), QMessageBox::DestructiveRole);
    erase->setObjectName(QStringLiteral("eraseEverything"));
    QPushButton* cancel =
        m_confirmation->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("eraseCancel"));
    m_confirmation->setDefaultButton(cancel);
    m_confirmation->setEscapeButton(cancel);
    m_confirmation->setWindowModality(Qt::WindowModal);
    m_confirmation->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_confirmation, &QMessageBox::buttonClicked, this,
            [this, erase](QAbstractButton* chosen) {
                m_confirmation = nullptr;
                if (chosen != erase)
                    return;
                // The erase returns the window to onboarding, which deletes this section: run it
                // once the dialog's click has been handled.
                QTimer::singleShot(0, &m_keyHealth,
                                   [defaults = &m_userDefaults, health = &m_keyHealth] {
                                       eraseAllLocalData(*defaults, *health);
                                   });
            });
    m_confirmation->open();
}

} // namespace tavrel
