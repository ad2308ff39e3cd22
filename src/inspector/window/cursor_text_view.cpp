#include "inspector/window/cursor_text_view.h"

#include "inspector/character_cuts.h"
#include "inspector/window/inspector_look.h"
#include "widgets/semantic_colors.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrel {

namespace {

const QString cursorMark = QStringLiteral("\u258F");

QString html(const QString& text) {
    return text.toHtmlEscaped();
}

// Rich text takes opaque colours: the translucent colour laid over the background.
QString opaqueName(const QColor& color, const QColor& background) {
    const qreal a = color.alphaF();
    return QColor::fromRgbF(color.redF() * a + background.redF() * (1 - a),
                            color.greenF() * a + background.greenF() * (1 - a),
                            color.blueF() * a + background.blueF() * (1 - a))
        .name();
}

} // namespace

QString withVisibleWhitespace(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QStringLiteral("\u21B5\n"));
    shown.replace(QLatin1Char('\t'), QStringLiteral("\u21E5"));
    shown.replace(QChar(0x00A0), QStringLiteral("\u237D"));
    return shown;
}

CursorTextRuns CursorTextRuns::of(const QString& before, const std::optional<QString>& after) {
    return {withVisibleWhitespace(lastCharacters(before, beforeLimit)),
            withVisibleWhitespace(firstCharacters(after.value_or(QString()), afterLimit))};
}

CursorTextView::CursorTextView(const QString& before, const std::optional<QString>& after,
                               QWidget* parent)
    : QLabel(parent), m_runs(CursorTextRuns::of(before, after)) {
    setObjectName(QStringLiteral("cursorText"));
    const SemanticColors colors(palette());
    setFont(monospacedFont(TextStyle::caption, font()));
    setTextFormat(Qt::RichText);
    setText(QStringLiteral("<p style=\"white-space:pre-wrap; margin:0\">%1"
                           "<span style=\"color:%2; font-weight:bold\">%3</span>"
                           "<span style=\"color:%4\">%5</span></p>")
                .arg(html(m_runs.before), SemanticColors::red().name(), cursorMark,
                     opaqueName(colors.secondary, palette().color(QPalette::Window)),
                     html(m_runs.after)));
    setAccessibleName(m_runs.before + cursorMark + m_runs.after);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAlignment(Qt::AlignLeading | Qt::AlignTop);
    setContentsMargins(6, 6, 6, 6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void CursorTextView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, SemanticColors(palette()).quinary);
    painter.end();
    QLabel::paintEvent(event);
}

} // namespace tavrel
