#include "feedback/status_text_view.h"

#include "feedback/bubble_font.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace tavrel {

namespace {

constexpr double maxTextWidth = 220;
constexpr int maxLines = 3;
constexpr double smallestScale = 0.8;

struct WrappedLine {
    int start;
    int length;
};

QList<WrappedLine> wrap(const QString& text, double width) {
    QTextLayout layout(text, statusTextFont());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<WrappedLine> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << WrappedLine{line.textStart(), line.textLength()};
    }
    layout.endLayout();
    return lines;
}

QStringList linesOf(const QString& text, const QList<WrappedLine>& wrapped) {
    QStringList lines;
    for (const WrappedLine& line : wrapped)
        lines << text.mid(line.start, line.length).trimmed();
    return lines;
}

} // namespace

StatusTextView::Layout StatusTextView::layout() const {
    const QFontMetricsF metrics(statusTextFont());
    Layout result;
    // Shrink in small steps until the text fits in three lines, never below 80 %.
    for (double scale = 1.0; scale >= smallestScale - 1e-9; scale -= 0.05) {
        const double width = maxTextWidth / scale;
        const QList<WrappedLine> wrapped = wrap(message, width);
        result.scale = scale;
        result.lines = linesOf(message, wrapped);
        if (wrapped.size() <= maxLines)
            break;
        if (scale - 0.05 < smallestScale - 1e-9) {
            const WrappedLine& last = wrapped[maxLines - 1];
            const QString rest = message.mid(last.start).simplified();
            result.lines = result.lines.mid(0, maxLines);
            result.lines[maxLines - 1] = metrics.elidedText(rest, Qt::ElideRight, width);
        }
    }
    double widest = 0;
    for (const QString& line : std::as_const(result.lines))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const double width = std::min(std::ceil(widest * result.scale), maxTextWidth);
    const double height = std::ceil(metrics.lineSpacing() * result.lines.size() * result.scale);
    result.size = {width, height};
    return result;
}

void StatusTextView::paint(QPainter& painter, const QRectF& area) const {
    const Layout text = layout();
    const QFontMetricsF metrics(statusTextFont());
    painter.save();
    painter.setFont(statusTextFont());
    painter.setPen(Qt::white);
    const QPointF centre = area.center();
    painter.translate(centre);
    painter.scale(text.scale, text.scale);
    const double lineHeight = metrics.lineSpacing();
    const double top = -lineHeight * text.lines.size() / 2;
    for (int i = 0; i < text.lines.size(); ++i) {
        const double width = metrics.horizontalAdvance(text.lines[i]);
        painter.drawText(QPointF(-width / 2, top + i * lineHeight + metrics.ascent()),
                         text.lines[i]);
    }
    painter.restore();
}

} // namespace tavrel
