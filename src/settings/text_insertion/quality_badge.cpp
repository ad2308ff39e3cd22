#include "settings/text_insertion/quality_badge.h"

#include "widgets/semantic_colors.h"
#include "widgets/symbols.h"
#include "widgets/text_styles.h"

#include <QPainter>

namespace tavrel {

namespace {

constexpr int symbolGap = 4;

using Quality = CursorContextReport::Quality;

} // namespace

QualityBadge::QualityBadge(Quality quality, QWidget* parent) : QWidget(parent), m_quality(quality) {
    setObjectName(QStringLiteral("qualityBadge"));
    setToolTip(helpTextFor(quality));
    setAccessibleName(titleFor(quality));
    setAccessibleDescription(helpTextFor(quality));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString QualityBadge::title() const {
    return titleFor(m_quality);
}

QString QualityBadge::titleFor(Quality quality) {
    switch (quality) {
    case Quality::good:
        return tr("Reads context");
    case Quality::partial:
        return tr("Partial");
    case Quality::none:
        return tr("No context");
    }
    return {};
}

QString QualityBadge::symbolFor(Quality quality) {
    switch (quality) {
    case Quality::good:
        return QStringLiteral("checkmark.circle.fill");
    case Quality::partial:
        return QStringLiteral("circle.lefthalf.filled");
    case Quality::none:
        return QStringLiteral("xmark.circle");
    }
    return {};
}

QString QualityBadge::helpTextFor(Quality quality) {
    switch (quality) {
    case Quality::good:
        return tr("The last paste here read the text before the cursor.");
    case Quality::partial:
        return tr("The last paste here only read part of the text before the cursor, so spacing "
                  "and capitals are partly guessed.");
    case Quality::none:
        return tr("This app doesn't share the text around the cursor: the last paste here went "
                  "in as dictated.");
    }
    return {};
}

QColor QualityBadge::colorFor(Quality quality, const QPalette& palette) {
    switch (quality) {
    case Quality::good:
        return SemanticColors::green();
    case Quality::partial:
        return SemanticColors::orange();
    case Quality::none:
        break;
    }
    return SemanticColors(palette).secondary;
}

QFont QualityBadge::captionFont() const {
    return textStyleFont(TextStyle::caption, font());
}

QSize QualityBadge::sizeHint() const {
    const QFontMetrics metrics(captionFont());
    return QSize(metrics.height() + symbolGap + metrics.horizontalAdvance(title()),
                 metrics.height());
}

void QualityBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(captionFont());
    const QColor color = colorFor(m_quality, palette());
    const int side = metrics.height();
    const int top = (height() - side) / 2;
    painter.drawPixmap(0, top,
                       Symbols::pixmap(symbolFor(m_quality), color, side, devicePixelRatioF()));
    painter.setFont(captionFont());
    painter.setPen(color);
    painter.drawText(QRect(side + symbolGap, top, width() - side - symbolGap, side),
                     Qt::AlignLeft | Qt::AlignVCenter, title());
}

} // namespace tavrel
