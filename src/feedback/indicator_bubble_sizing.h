#pragma once

#include "feedback/indicator_bubble_content.h"

#include <QRectF>
#include <QSizeF>
#include <optional>

namespace tavrel {

// The pill that carries the wave, the bars, the dots and the status symbols.
inline constexpr QSizeF compactBubbleSize{55, 22.5};

// The card for a message shown as text, sized to the wrapped text plus its margins.
QSizeF statusBubbleSize(const QString& message);

QSizeF bubbleSize(const IndicatorBubbleContent& content);

// Centred horizontally, its top 20 points below the top of the visible frame; at the origin when
// there is no screen.
QRectF bubbleFrame(const IndicatorBubbleContent& content, std::optional<QRectF> visibleFrame);

} // namespace tavrel
