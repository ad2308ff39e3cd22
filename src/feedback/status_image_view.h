#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

namespace tavrel {

// The symbols that stand for a status instead of its text.
enum class StatusSymbol { xmark, clipboardFill, micSlash };

// "cancel" gives xmark, "pasted" clipboard.fill, "nospeech" mic.slash; other messages none.
std::optional<StatusSymbol> statusSymbol(const QString& message);

// A status shown as a symbol, white (light red for "cancel").
struct StatusImageView {
    StatusSymbol statusImage;
    QString message;

    QColor color() const;
    // Upwards shift in points ("pasted" sits 1 point higher).
    double verticalOffset() const;
    QSizeF idealSize() const;
    // Draws the symbol centred in area.
    void paint(QPainter& painter, const QRectF& area) const;
};

} // namespace tavrel
