#include "settings/account/account_cards.h"

#include "core/async/task.h"
#include "core/settings_store.h"
#include "core/unicode_text.h"
#include "settings/account/account_tab_view_model.h"
#include "widgets/key_check_indicator.h"
#include "widgets/prominent_button.h"
#include "widgets/semantic_colors.h"
#include "widgets/separator_line.h"
#include "widgets/text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tavrel {

namespace {

const QString emailKey = QStringLiteral("auth.account.email");
const QString firstNameKey = QStringLiteral("auth.account.firstName");
const QString lastNameKey = QStringLiteral("auth.account.lastName");

void setForeground(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

QPushButton* makeSignOutButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("Sign out"), parent);
    button->setObjectName(QStringLiteral("signOutButton"));
    button->setAccessibleName(button->text());
    button->setFlat(true);
    setForeground(button, QPalette::ButtonText, SemanticColors::red());
    return button;
}

} // namespace

QString accountDisplayName(const QString& firstName, const QString& lastName) {
    QStringList parts;
    for (const QString& part : {firstName, lastName}) {
        const QString trimmed = trimmedWhitespaceAndNewlines(part);
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts.isEmpty() ? QStringLiteral("Account") : parts.join(QLatin1Char(' '));
}

AccountCardSurface::AccountCardSurface(QWidget* parent) : QFrame(parent) {}

int AccountCardSurface::padding() const {
    return style()->pixelMetric(QStyle::PM_LayoutLeftMargin) + 6;
}

void AccountCardSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(shape, palette().color(QPalette::Base));
    painter.setPen(QPen(withOpacity(SemanticColors(palette()).primary, 0.08), 1));
    painter.drawPath(shape);
}

ConnectedAccountCard::ConnectedAccountCard(AccountTabViewModel& model, SettingsStore& userDefaults,
                                           QWidget* parent)
    : AccountCardSurface(parent), m_model(model), m_userDefaults(userDefaults) {
    setObjectName(QStringLiteral("connectedAccountCard"));
    const QFont title = textStyleFont(TextStyle::title3, font(), QFont::DemiBold);
    const QFont subheadline = textStyleFont(TextStyle::subheadline, font());

    m_details = new QWidget(this);
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(8);
    m_progress = new KeyCheckIndicator(16, m_details);
    m_header = new QLabel(m_details);
    m_header->setObjectName(QStringLiteral("accountName"));
    m_header->setFont(title);
    headerRow->addWidget(m_progress);
    headerRow->addWidget(m_header);
    headerRow->addStretch();
    m_email = new QLabel(m_details);
    m_email->setObjectName(QStringLiteral("accountEmail"));
    m_email->setFont(subheadline);
    m_email->setForegroundRole(QPalette::PlaceholderText);
    m_email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    m_signOut = makeSignOutButton(m_details);
    actions->addWidget(m_signOut);
    details->addLayout(headerRow);
    details->addWidget(m_email);
    details->addSpacing(4);
    details->addWidget(new SeparatorLine(m_details));
    details->addSpacing(4);
    details->addLayout(actions);

    m_errorBlock = new QWidget(this);
    auto* errorRow = new QHBoxLayout(m_errorBlock);
    errorRow->setContentsMargins(0, 0, 0, 0);
    auto* errorColumn = new QVBoxLayout;
    errorColumn->setSpacing(10);
    auto* errorTitle = new QLabel(QStringLiteral("Couldn't load account details"), m_errorBlock);
    errorTitle->setFont(title);
    m_errorText = new QLabel(m_errorBlock);
    m_errorText->setObjectName(QStringLiteral("accountDetailsError"));
    m_errorText->setFont(subheadline);
    m_errorText->setWordWrap(true);
    setForeground(m_errorText, QPalette::WindowText, SemanticColors::red());
    m_retry = new ProminentButton(QStringLiteral("Try again"),
                                  ProminentButton::ControlSize::regular, m_errorBlock);
    m_retry->setObjectName(QStringLiteral("retryAccountDetails"));
    m_retry->setAccessibleName(m_retry->text());
    errorColumn->addWidget(errorTitle);
    errorColumn->addWidget(m_errorText);
    errorColumn->addWidget(m_retry, 0, Qt::AlignLeft);
    errorRow->addLayout(errorColumn);
    errorRow->addStretch();
    m_errorSignOut = makeSignOutButton(m_errorBlock);
    errorRow->addWidget(m_errorSignOut, 0, Qt::AlignTop);

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding(), padding(), padding(), padding());
    stack->addWidget(m_details);
    stack->addWidget(m_errorBlock);

    for (QPushButton* button : {m_signOut, m_errorSignOut})
        connect(button, &QPushButton::clicked, this, [this] { m_model.signOut(); });
    connect(m_retry, &QPushButton::clicked, this, [this] {
        spawnMain([model = QPointer(&m_model)](std::stop_token) -> QCoro::Task<void> {
            if (model)
                co_await model->loadAccountDetails();
        });
    });
    connect(&m_model, &AccountTabViewModel::changed, this, &ConnectedAccountCard::refresh);
    connect(&m_userDefaults, &SettingsStore::valueChanged, this, [this](const QString& key) {
        if (key == emailKey || key == firstNameKey || key == lastNameKey)
            refresh();
    });
    refresh();
}

bool ConnectedAccountCard::showsError() const {
    return !m_errorBlock->isHidden();
}

void ConnectedAccountCard::refresh() {
    const QString error = m_model.accountDetailsErrorMessage();
    m_errorBlock->setVisible(!error.isEmpty());
    m_details->setVisible(error.isEmpty());
    m_errorText->setText(error);

    const bool loading = m_model.isLoadingAccountDetails();
    const QString name = accountDisplayName(m_userDefaults.stringValue(firstNameKey, QString()),
                                            m_userDefaults.stringValue(lastNameKey, QString()));
    const bool progressHeader = loading && name == QLatin1String("Account");
    m_progress->setVisible(progressHeader);
    m_progress->setLook(
        {progressHeader ? KeyCheckLook::Icon::progress : KeyCheckLook::Icon::none, {}});
    m_header->setText(progressHeader ? QStringLiteral("Loading account details...") : name);
    m_header->setForegroundRole(progressHeader ? QPalette::PlaceholderText : QPalette::WindowText);

    const QString email = m_userDefaults.stringValue(emailKey, QString());
    const bool emailPlaceholder = loading && trimmedWhitespaceAndNewlines(email).isEmpty();
    m_email->setText(emailPlaceholder ? QStringLiteral("Loading email...") : email);
    m_email->setEnabled(!emailPlaceholder);
}

LoggedOutCard::LoggedOutCard(AccountTabViewModel& model, QWidget* parent)
    : AccountCardSurface(parent), m_model(model) {
    setObjectName(QStringLiteral("loggedOutCard"));
    auto* column = new QVBoxLayout;
    column->setSpacing(14);
    auto* title = new QLabel(QStringLiteral("Sign in to your account"), this);
    title->setFont(textStyleFont(TextStyle::title3, font(), QFont::DemiBold));
    m_signIn = new ProminentButton(QStringLiteral("Continue with Google"),
                                   ProminentButton::ControlSize::regular, this);
    m_signIn->setObjectName(QStringLiteral("continueWithGoogle"));
    m_divider = new SeparatorLine(this);
    m_errorText = new QLabel(this);
    m_errorText->setObjectName(QStringLiteral("signInError"));
    m_errorText->setWordWrap(true);
    setForeground(m_errorText, QPalette::WindowText, SemanticColors::red());
    column->addWidget(title);
    column->addWidget(m_signIn, 0, Qt::AlignLeft);
    column->addWidget(m_divider);
    column->addWidget(m_errorText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding(), padding(), padding(), padding());
    row->addLayout(column);
    row->addStretch();
    connect(m_signIn, &QPushButton::clicked, this, [this] {
        spawnMain([model = QPointer(&m_model)](std::stop_token) -> QCoro::Task<void> {
            if (model)
                co_await model->startGoogleSignIn();
        });
    });
    connect(&m_model, &AccountTabViewModel::changed, this, &LoggedOutCard::refresh);
    refresh();
}

void LoggedOutCard::refresh() {
    const bool opening = m_model.isLoadingAuthURL();
    m_signIn->setText(opening ? QStringLiteral("Opening Google...")
                              : QStringLiteral("Continue with Google"));
    m_signIn->setAccessibleName(m_signIn->text());
    m_signIn->setEnabled(!opening);
    const QString error = m_model.authErrorMessage();
    m_divider->setVisible(!error.isEmpty());
    m_errorText->setVisible(!error.isEmpty());
    m_errorText->setText(error);
}

} // namespace tavrel
