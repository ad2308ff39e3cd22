#pragma once

#include "insertion/cursor_context_resolution.h"

#include <QWidget>
#include <optional>

namespace tavrel {

// The production rule, why it exists, the methods it tries and what pasting the sample gives.
class RoutingSummary : public QWidget {
    Q_OBJECT

public:
    RoutingSummary(const CursorContextResolution& resolution, const std::optional<QString>& result,
                   QWidget* parent = nullptr);

    // "Tries: " and the methods' names joined by arrows, or "nothing, pastes unchanged".
    static QString triesText(const CursorContextRule& rule);
    // "Pasting gives " and the quoted result, noting when no method could read.
    static QString resultText(const CursorContextResolution& resolution, const QString& result);
};

} // namespace tavrel
