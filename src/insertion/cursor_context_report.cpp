#include "insertion/cursor_context_report.h"

namespace tavrel {

const QList<CursorContextReport::Quality>& CursorContextReport::allQualities() {
    static const QList<Quality> qualities = {Quality::good, Quality::partial, Quality::none};
    return qualities;
}

QString CursorContextReport::rawValue(Quality quality) {
    switch (quality) {
    case Quality::good:
        return QStringLiteral("good");
    case Quality::partial:
        return QStringLiteral("partial");
    case Quality::none:
        break;
    }
    return QStringLiteral("none");
}

std::optional<CursorContextReport::Quality>
CursorContextReport::qualityFromRawValue(const QString& rawValue) {
    for (const Quality quality : allQualities()) {
        if (CursorContextReport::rawValue(quality) == rawValue)
            return quality;
    }
    return std::nullopt;
}

} // namespace tavrel
