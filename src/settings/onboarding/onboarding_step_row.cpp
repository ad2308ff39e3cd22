#include "settings/onboarding/onboarding_step_row.h"

#include "widgets/prominent_button.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavrel {

OnboardingStepRow::OnboardingStepRow(OnboardingStep step, QWidget* parent)
    : QWidget(parent), m_step(step), m_icon(new QLabel(this)),
      m_title(new QLabel(title(step), this)), m_description(new QLabel(description(step), this)),
      m_buttonBox(new QWidget(this)), m_button(new ProminentButton(buttonTitle(step))),
      m_stateAnimation(new QVariantAnimation(this)) {
    m_stateAnimation->setDuration(200);
    m_stateAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_stateAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_activeness = v.toReal();
        update();
    });
    setObjectName(QStringLiteral("step.") + caseName(step));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    row->setAlignment(Qt::AlignTop);
    m_icon->setFixedSize(28, 28);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title->setObjectName(QStringLiteral("title"));
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setWordWrap(true);
    m_description->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    m_button->setObjectName(QStringLiteral("grant"));
    auto* buttonPlace = new QVBoxLayout(m_buttonBox);
    buttonPlace->setContentsMargins(0, 6, 0, 0);
    buttonPlace->addWidget(m_button, 0, Qt::AlignLeading);
    texts->addWidget(m_buttonBox);
    row->addLayout(texts, 1);
    connect(m_button, &QPushButton::clicked, this, &OnboardingStepRow::actionTriggered);
    applyState();
}

void OnboardingStepRow::setState(State state) {
    if (m_state == state)
        return;
    m_state = state;
    applyState();
    const qreal target = state == State::active ? 1.0 : 0.0;
    if (!isVisible()) {
        m_activeness = target;
        return;
    }
    // The card's fill and border change ease-in-out over 0.2 s.
    m_stateAnimation->stop();
    m_stateAnimation->setStartValue(m_activeness);
    m_stateAnimation->setEndValue(target);
    m_stateAnimation->start();
}

bool OnboardingStepRow::showsButton() const {
    return !m_buttonBox->isHidden();
}

void OnboardingStepRow::applyState() {
    const SemanticColors colors(palette());
    const QFont title2 = textStyleFont(TextStyle::title2, font());
    const int iconSize = QFontMetrics(title2).height();
    QPixmap icon;
    switch (m_state) {
    case State::pending:
        icon = Symbols::pixmap(symbolName(m_step), colors.tertiary, iconSize, devicePixelRatioF());
        break;
    case State::active:
        icon = Symbols::pixmap(symbolName(m_step), colors.accent, iconSize, devicePixelRatioF());
        break;
    case State::complete:
        icon = Symbols::pixmap(QStringLiteral("checkmark.circle.fill"), SemanticColors::green(),
                               iconSize, devicePixelRatioF());
        break;
    }
    m_icon->setPixmap(icon);
    m_title->setFont(textStyleFont(TextStyle::headline, font()));
    m_title->setForegroundRole(m_state == State::pending ? QPalette::PlaceholderText
                                                         : QPalette::WindowText);
    m_description->setFont(textStyleFont(TextStyle::subheadline, font()));
    m_buttonBox->setVisible(m_state == State::active);
    update();
}

void OnboardingStepRow::paintEvent(QPaintEvent*) {
    const SemanticColors colors(palette());
    // 0 draws the inactive look, 1 the active one; in between while the state changes.
    const qreal a = m_activeness;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const qreal line = 1.0 + 0.2 * a;
    shape.addRoundedRect(QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2), 12, 12);
    painter.fillPath(shape, withOpacity(colors.quaternary, 0.15 + 0.2 * a));
    const QColor inactive = withOpacity(SemanticColors::gray(), 0.2);
    const QColor active = withOpacity(colors.accent, 0.55);
    const QColor border =
        QColor::fromRgbF(inactive.redF() + (active.redF() - inactive.redF()) * a,
                         inactive.greenF() + (active.greenF() - inactive.greenF()) * a,
                         inactive.blueF() + (active.blueF() - inactive.blueF()) * a,
                         inactive.alphaF() + (active.alphaF() - inactive.alphaF()) * a);
    painter.setPen(QPen(border, line));
    painter.drawPath(shape);
}

void OnboardingStepRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyState();
    QWidget::changeEvent(event);
}

} // namespace tavrel
