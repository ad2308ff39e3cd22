#pragma once

#include "core/settings_store.h"
#include "core/user_defaults_codable_store.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace tavrel {

// A suggestion for one place where smart paste reads poorly, shown in the settings until the
// problem goes away or the user dismisses it. Hints and dismissals live in the user defaults.
struct SmartPasteHint {
    enum class Kind { monacoScreenReaderMode };

    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(const QString& rawValue);

    Kind kind = Kind::monacoScreenReaderMode;
    // The place's label: the web site followed by the application in parentheses, or the
    // application alone.
    QString place;

    // The kind's raw value, "|", the place.
    QString id() const;

    bool operator==(const SmartPasteHint&) const = default;

    // Hints in the order they were added, at most one per place.
    static QString hintsKey() { return QStringLiteral("experimental.smartPasteHints"); }
    // Identifiers of dismissed hints, unique and sorted.
    static QString dismissedKey() { return QStringLiteral("ui.dismissedSmartPasteHints"); }

    // Missing or unreadable lists read as empty.
    static QList<SmartPasteHint> loadHints(SettingsStore& defaults);
    static QSet<QString> loadDismissedIds(SettingsStore& defaults);

    // Adds a screen-reader-mode hint for the place unless it has one.
    static void recordHint(const QString& placeLabel, SettingsStore& defaults);
    // Removes the place's hint; writes nothing when it has none. Dismissals stay.
    static void removeHint(const QString& placeLabel, SettingsStore& defaults);
    static void dismiss(const SmartPasteHint& hint, SettingsStore& defaults);

    // A code editor's screen-reader mode is off when its value (absent: empty) holds no line
    // break.
    static bool isScreenReaderModeOff(const std::optional<QString>& editorValue);

    // The stored hints that were not dismissed, in stored order, from the two keys' data.
    static QList<SmartPasteHint> visibleHints(const std::optional<QByteArray>& hintsData,
                                              const std::optional<QByteArray>& dismissedData);
};

size_t qHash(const SmartPasteHint& hint, size_t seed = 0);

template <> struct JsonCoding<QList<SmartPasteHint>> {
    static std::optional<QJsonValue> encode(const QList<SmartPasteHint>& hints);
    // Nothing when any element is not a hint.
    static std::optional<QList<SmartPasteHint>> decode(const QJsonValue& json);
};

} // namespace tavrel
