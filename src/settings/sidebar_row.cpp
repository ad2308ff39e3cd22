#include "settings/sidebar_row.h"

#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/widget_accessibility.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace tavrel {

namespace {

constexpr int horizontalPadding = 8;
constexpr int verticalPadding = 6;
constexpr int tileSide = 20;
constexpr int tileSymbolSize = 13;
constexpr int iconSpacing = 7;
constexpr int badgeSpacing = 6;
constexpr int badgeSide = 6;

// A page tab, selected while its tab is shown; pressing it selects the tab.
class SidebarRowAccessible : public PressableAccessibleWidget {
public:
    explicit SidebarRowAccessible(SidebarRow* row)
        : PressableAccessibleWidget(row, QAccessible::PageTab) {}

    QAccessible::State state() const override {
        QAccessible::State state = PressableAccessibleWidget::state();
        state.selectable = true;
        state.selected = row()->isChecked();
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return row()->text();
        return PressableAccessibleWidget::text(t);
    }

protected:
    void press() override { row()->click(); }

private:
    SidebarRow* row() const { return static_cast<SidebarRow*>(widget()); }
};

} // namespace

SidebarRow::SidebarRow(Tabs tab, QWidget* parent) : QAbstractButton(parent), m_tab(tab) {
    installAccessibleFactory<SidebarRow, SidebarRowAccessible>();
    setObjectName(QStringLiteral("tab.") + caseName(tab));
    setText(title(tab));
    setAccessibleName(title(tab));
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, [this] {
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
        update();
    });
}

void SidebarRow::setBadge(const std::optional<QString>& helpText) {
    if (m_badgeHelp == helpText)
        return;
    m_badgeHelp = helpText;
    setAccessibleDescription(helpText.value_or(QString()));
    update();
}

QSize SidebarRow::sizeHint() const {
    const QFontMetrics metrics(font());
    const int height = std::max(tileSide, metrics.height()) + 2 * verticalPadding;
    const int width = horizontalPadding + tileSide + iconSpacing +
                      metrics.horizontalAdvance(text()) + badgeSpacing + badgeSide +
                      horizontalPadding;
    return QSize(width, height);
}

void SidebarRow::paintEvent(QPaintEvent*) {
    const SemanticColors colors(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    if (isChecked()) {
        QPainterPath background;
        background.addRoundedRect(area, 8, 8);
        painter.fillPath(background, withOpacity(colors.secondary, 0.15));
    }
    if (hasFocus()) {
        painter.setPen(QPen(withOpacity(colors.accent, 0.8), 1.5));
        painter.drawRoundedRect(area.adjusted(1, 1, -1, -1), 7, 7);
    }

    const QRectF tile(horizontalPadding, (height() - tileSide) / 2.0, tileSide, tileSide);
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    gradient.setColorAt(0, tint(m_tab));
    gradient.setColorAt(1, withOpacity(tint(m_tab), 0.7));
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 6, 6);
    painter.fillPath(tileShape, gradient);
    // The symbol is white on the coloured tile in both palettes.
    const QPixmap symbol = Symbols::pixmap(symbolName(m_tab, isChecked()), Qt::white,
                                           tileSymbolSize, devicePixelRatioF());
    painter.drawPixmap(
        QPointF(tile.center().x() - tileSymbolSize / 2.0, tile.center().y() - tileSymbolSize / 2.0),
        symbol);

    const qreal textLeft = tile.right() + iconSpacing;
    const qreal reserved = m_badgeHelp ? badgeSpacing + badgeSide : 0;
    const QFontMetricsF metrics(font());
    const QString shown = metrics.elidedText(
        text(), Qt::ElideRight, std::max(0.0, width() - textLeft - horizontalPadding - reserved));
    const qreal textWidth = metrics.horizontalAdvance(shown);
    painter.setPen(isChecked() ? colors.primary : colors.secondary);
    painter.drawText(QRectF(textLeft, 0, textWidth + 1, height()),
                     Qt::AlignLeading | Qt::AlignVCenter, shown);
    if (m_badgeHelp) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(SemanticColors::orange());
        painter.drawEllipse(QRectF(textLeft + textWidth + badgeSpacing,
                                   (height() - badgeSide) / 2.0, badgeSide, badgeSide));
    }
}

void SidebarRow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

bool SidebarRow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (m_badgeHelp)
            QToolTip::showText(help->globalPos(), *m_badgeHelp, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractButton::event(event);
}

} // namespace tavrel
