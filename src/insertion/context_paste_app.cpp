#include "insertion/context_paste_app.h"

namespace tavrel {

ContextPasteApp ContextPasteApp::forPlace(const PastePlace& place,
                                          CursorContextReport::Quality quality,
                                          const QDateTime& date) {
    ContextPasteApp app;
    app.key = place.historyKey();
    app.bundleIdentifier = place.bundleIdentifier;
    app.appName = place.appName;
    app.website = place.website;
    app.lastQualityRaw = CursorContextReport::rawValue(quality);
    app.lastPasteAt = date;
    return app;
}

void ContextPasteApp::record(CursorContextReport::Quality quality, const QDateTime& date) {
    switch (quality) {
    case CursorContextReport::Quality::good:
        ++goodPastes;
        break;
    case CursorContextReport::Quality::partial:
        ++partialPastes;
        break;
    case CursorContextReport::Quality::none:
        ++unreadPastes;
        break;
    }
    lastQualityRaw = CursorContextReport::rawValue(quality);
    lastPasteAt = date;
}

CursorContextReport::Quality ContextPasteApp::lastQuality() const {
    const auto quality = CursorContextReport::qualityFromRawValue(lastQualityRaw);
    return quality.value_or(CursorContextReport::Quality::none);
}

} // namespace tavrel
