#include "settings/snippets/snippet_full_match_toggle.h"

#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QAction>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace tavrel {

namespace {

constexpr int horizontalPadding = 6;
constexpr int verticalPadding = 2;
constexpr int symbolSpacing = 4;

QString title() {
    return QStringLiteral("Full match");
}

} // namespace

SnippetFullMatchToggle::SnippetFullMatchToggle(bool isFullMatch, QWidget* parent)
    : QAbstractButton(parent), m_isFullMatch(isFullMatch) {
    setObjectName(QStringLiteral("snippetFullMatchToggle"));
    setText(title());
    setAccessibleName(title());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(textStyleFont(TextStyle::caption, font(), QFont::Medium));
    connect(this, &QAbstractButton::clicked, this,
            [this] { Q_EMIT toggleFullMatch(!m_isFullMatch); });
    refresh();
}

void SnippetFullMatchToggle::setFullMatch(bool isFullMatch) {
    if (m_isFullMatch == isFullMatch)
        return;
    m_isFullMatch = isFullMatch;
    refresh();
}

void SnippetFullMatchToggle::setRowHovered(bool hovered) {
    if (m_isVisible == hovered)
        return;
    m_isVisible = hovered;
    refresh();
}

void SnippetFullMatchToggle::refresh() {
    setEnabled(isShown());
    setToolTip(
        m_isFullMatch
            ? QStringLiteral("Full match on: replaces only when the whole dictation is the trigger")
            : QStringLiteral("Replace only when the whole dictation is the trigger"));
    setAccessibleDescription(toolTip());
    QWidget::update();
}

QSize SnippetFullMatchToggle::sizeHint() const {
    const QFontMetrics metrics(font());
    const int symbol = metrics.height();
    return QSize(horizontalPadding * 2 + symbol + symbolSpacing +
                     metrics.horizontalAdvance(title()) + 2,
                 metrics.height() + verticalPadding * 2 + 2);
}

void SnippetFullMatchToggle::paintEvent(QPaintEvent*) {
    if (!isShown())
        return;
    const SemanticColors colors(palette());
    const QColor tint = m_isFullMatch ? colors.accent : colors.secondary;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(capsule, radius, radius);
    if (m_isFullMatch)
        painter.fillPath(shape, withOpacity(colors.accent, 0.14));
    painter.setPen(QPen(withOpacity(tint, hasFocus() ? 1.0 : 0.35), 1));
    painter.drawPath(shape);

    const int symbolSize = fontMetrics().height();
    const QString symbolName =
        m_isFullMatch ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle");
    const int x = horizontalPadding + 1;
    painter.drawPixmap(x, (height() - symbolSize) / 2,
                       Symbols::pixmap(symbolName, tint, symbolSize, devicePixelRatioF()));
    painter.setPen(tint);
    painter.drawText(QRect(x + symbolSize + symbolSpacing, 0, width(), height()),
                     Qt::AlignVCenter | Qt::AlignLeft, title());
}

QAction* makeSnippetFullMatchMenuButton(bool isFullMatch, QObject* parent) {
    auto* action = new QAction(parent);
    action->setObjectName(QStringLiteral("snippetFullMatchMenuButton"));
    setSnippetFullMatchMenuButton(action, isFullMatch);
    return action;
}

void setSnippetFullMatchMenuButton(QAction* action, bool isFullMatch) {
    const QString symbol =
        isFullMatch ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("checkmark.circle");
    action->setIcon(QIcon(Symbols::pixmap(symbol, QPalette().color(QPalette::WindowText), 32)));
    action->setText(isFullMatch ? QStringLiteral("Disable Full Match")
                                : QStringLiteral("Enable Full Match"));
}

} // namespace tavrel
