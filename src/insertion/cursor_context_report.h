#pragma once

#include "insertion/cursor_text_context.h"
#include "insertion/paste_place.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tavrel {

// What one reading of the focused element found, and how far it can be trusted.
struct CursorContextReport {
    enum class Quality : std::uint8_t { good, partial, none };

    // Absent when no reading method read anything.
    std::optional<CursorTextContext> context;
    Quality quality = Quality::none;
    PastePlace place;

    static const QList<Quality>& allQualities();
    static QString rawValue(Quality quality);
    // Exact raw values only.
    static std::optional<Quality> qualityFromRawValue(const QString& rawValue);

    bool operator==(const CursorContextReport&) const = default;
};

} // namespace tavrel
