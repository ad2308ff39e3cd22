#pragma once

#include "insertion/cursor_context_report.h"
#include "insertion/paste_place.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tavrel {

// How often the text before the cursor could be read at one place, as stored in the local
// model store.
struct ContextPasteApp {
    // The row's identity in the store; 0 until it is inserted.
    qint64 id = 0;
    QString key;
    std::optional<QString> bundleIdentifier;
    QString appName;
    std::optional<QString> website;
    qint64 goodPastes = 0;
    qint64 partialPastes = 0;
    qint64 unreadPastes = 0;
    QString lastQualityRaw;
    QDateTime lastPasteAt;

    // A new record for a place; it does not count the paste yet.
    static ContextPasteApp forPlace(const PastePlace& place, CursorContextReport::Quality quality,
                                    const QDateTime& date);

    // Counts one paste.
    void record(CursorContextReport::Quality quality, const QDateTime& date);

    // "good" and "partial" read as themselves, every other text as none.
    CursorContextReport::Quality lastQuality() const;
    qint64 totalPastes() const { return goodPastes + partialPastes + unreadPastes; }

    bool operator==(const ContextPasteApp&) const = default;
};

} // namespace tavrel
