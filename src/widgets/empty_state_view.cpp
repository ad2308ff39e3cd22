#include "widgets/empty_state_view.h"

#include "widgets/layout_metrics.h"
#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrel {

EmptyStateView::EmptyStateView(const QString& title, const QString& systemImage,
                               const QString& description, QWidget* parent)
    : QWidget(parent), m_systemImage(systemImage), m_symbol(new QLabel(this)),
      m_title(new QLabel(title, this)), m_description(new QLabel(description, this)) {
    setObjectName(QStringLiteral("emptyState"));
    setAccessibleName(title);
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    m_description->setObjectName(QStringLiteral("emptyStateDescription"));
    m_description->setWordWrap(true);
    for (QLabel* label : {m_symbol, m_title, m_description})
        label->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, defaultPadding, 0, defaultPadding);
    column->addStretch();
    column->addWidget(m_symbol);
    column->addWidget(m_title);
    column->addWidget(m_description);
    column->addStretch();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    applyLook();
}

QString EmptyStateView::title() const {
    return m_title->text();
}

QString EmptyStateView::description() const {
    return m_description->text();
}

void EmptyStateView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyLook();
    QWidget::changeEvent(event);
}

void EmptyStateView::applyLook() {
    const SemanticColors colors(palette());
    m_symbol->setPixmap(Symbols::pixmap(m_systemImage, colors.secondary, 40, devicePixelRatioF()));
    m_title->setFont(textStyleFont(TextStyle::title3, font(), QFont::DemiBold));
    m_description->setFont(textStyleFont(TextStyle::callout, font()));
    QPalette secondary = m_description->palette();
    secondary.setColor(QPalette::WindowText, colors.secondary);
    m_description->setPalette(secondary);
}

} // namespace tavrel
