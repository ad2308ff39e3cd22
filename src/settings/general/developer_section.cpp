#include "settings/general/developer_section.h"

#include "core/environment.h"
#include "core/settings_store.h"
#include "credentials/auth_manager.h"
#include "widgets/section_box.h"
#include "widgets/semantic_colors.h"
#include "widgets/text_styles.h"

#include <QButtonGroup>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QString emailKey = QStringLiteral("auth.account.email");
const QString environmentKey = QStringLiteral("api.environment");

QString displayName(APIEnvironment environment) {
    return environment == APIEnvironment::staging ? QObject::tr("Staging")
                                                  : QObject::tr("Production");
}

} // namespace

DeveloperSection::DeveloperSection(SettingsStore& userDefaults,
                                   QSet<QString> developerAccountEmails, AuthManager& auth,
                                   QWidget* parent)
    : QWidget(parent), m_userDefaults(&userDefaults),
      m_developerAccountEmails(std::move(developerAccountEmails)), m_auth(&auth) {
    setObjectName(QStringLiteral("developerSection"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SectionBoxWithTitle(tr("Developer"),
                                         tr("Switching environments will sign you out."), this);
    outer->addWidget(card);

    auto* picker = new QWidget(card);
    picker->setObjectName(QStringLiteral("apiEnvironmentPicker"));
    picker->setAccessibleName(tr("API environment"));
    auto* segments = new QHBoxLayout(picker);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    auto* group = new QButtonGroup(picker);
    auto* addressList = new QVBoxLayout;
    addressList->setSpacing(2);
    for (const APIEnvironment environment : allAPIEnvironments) {
        auto* segment = new QPushButton(displayName(environment), picker);
        segment->setObjectName(QStringLiteral("apiEnvironment.") + rawValue(environment));
        segment->setAccessibleName(segment->text());
        segment->setCheckable(true);
        group->addButton(segment);
        segments->addWidget(segment);
        m_segments << segment;
        connect(segment, &QPushButton::clicked, this,
                [this, environment] { setEnvironment(environment); });

        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        auto* name = new QLabel(displayName(environment) + QLatin1Char(':'), card);
        name->setFont(textStyleFont(TextStyle::caption, font()));
        name->setForegroundRole(QPalette::PlaceholderText);
        auto* address = new QLabel(baseURL(environment).toString(), card);
        address->setObjectName(QStringLiteral("apiAddress.") + rawValue(environment));
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(textStyleFont(TextStyle::caption, font()).pointSizeF());
        address->setFont(mono);
        address->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        row->addWidget(name);
        row->addWidget(address);
        row->addStretch();
        addressList->addLayout(row);
        m_addresses << address;
    }
    auto* pickerRow = new QHBoxLayout;
    auto* pickerLabel = new QLabel(picker->accessibleName(), card);
    pickerLabel->setBuddy(picker);
    pickerRow->addWidget(pickerLabel);
    pickerRow->addWidget(picker);
    pickerRow->addStretch();
    auto* stack = new QVBoxLayout;
    stack->setSpacing(10);
    stack->addLayout(pickerRow);
    stack->addLayout(addressList);
    card->contentLayout()->addLayout(stack);

    connect(m_userDefaults, &SettingsStore::valueChanged, this, &DeveloperSection::follow);
    showState();
}

bool DeveloperSection::isDeveloperAccount() const {
    return m_developerAccountEmails.contains(m_userDefaults->stringValue(emailKey, {}));
}

QAbstractButton* DeveloperSection::segment(APIEnvironment environment) const {
    return m_segments.value(int(environment));
}

QLabel* DeveloperSection::address(APIEnvironment environment) const {
    return m_addresses.value(int(environment));
}

void DeveloperSection::setEnvironment(APIEnvironment environment) {
    if (environment == currentAPIEnvironment(*m_userDefaults)) {
        showState();
        return;
    }
    m_userDefaults->setValue(environmentKey, rawValue(environment));
    m_auth->signOut();
}

void DeveloperSection::follow(const QString& key) {
    if (key == emailKey || key == environmentKey)
        showState();
}

void DeveloperSection::showState() {
    setVisible(isDeveloperAccount());
    const APIEnvironment selected = currentAPIEnvironment(*m_userDefaults);
    const SemanticColors colors(palette());
    for (const APIEnvironment environment : allAPIEnvironments) {
        const bool isSelected = environment == selected;
        segment(environment)->setChecked(isSelected);
        // The checked look of a plain button barely differs in a dark palette.
        QPalette segmentLook = palette();
        if (isSelected) {
            segmentLook.setColor(QPalette::Button, colors.accent);
            segmentLook.setColor(QPalette::ButtonText, colors.accentText);
        }
        segment(environment)->setPalette(segmentLook);
        QPalette look = address(environment)->palette();
        look.setColor(QPalette::WindowText, isSelected ? colors.primary : colors.secondary);
        address(environment)->setPalette(look);
    }
}

} // namespace tavrel
