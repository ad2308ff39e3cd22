#include "settings/permission_regression_row.h"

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

namespace tavrel {

PermissionRegressionRow::PermissionRegressionRow(const QString& icon, const QString& title,
                                                 const QString& message, const QString& actionTitle,
                                                 QWidget* parent)
    : QWidget(parent), m_icon(icon), m_symbol(new QLabel(this)), m_title(new QLabel(title, this)),
      m_message(new QLabel(message, this)), m_button(new ProminentButton(actionTitle)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    m_symbol->setFixedWidth(24);
    m_symbol->setAlignment(Qt::AlignCenter);
    row->addWidget(m_symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setObjectName(QStringLiteral("title"));
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    row->addLayout(texts, 1);
    row->addSpacing(12);
    m_button->setObjectName(QStringLiteral("action"));
    row->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &PermissionRegressionRow::actionTriggered);
    applyStyle();
}

QString PermissionRegressionRow::title() const {
    return m_title->text();
}

void PermissionRegressionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(shape, withOpacity(SemanticColors::red(), 0.08));
    painter.setPen(QPen(withOpacity(SemanticColors::red(), 0.35), 1));
    painter.drawPath(shape);
}

void PermissionRegressionRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        applyStyle();
    QWidget::changeEvent(event);
}

void PermissionRegressionRow::applyStyle() {
    const QFont title3 = textStyleFont(TextStyle::title3, font());
    m_symbol->setPixmap(Symbols::pixmap(m_icon, SemanticColors::red(),
                                        QFontMetrics(title3).height(), devicePixelRatioF()));
    m_title->setFont(textStyleFont(TextStyle::headline, font()));
    m_message->setFont(textStyleFont(TextStyle::caption, font()));
}

} // namespace tavrel
