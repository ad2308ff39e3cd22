#pragma once

#include <QString>
#include <optional>

namespace tavrel {

// Where a paste goes: an application, and the web site when the field lies in a web page.
struct PastePlace {
    std::optional<QString> bundleIdentifier;
    QString appName;
    std::optional<QString> website;

    // Identifier (or application name) and web site joined by "|": the history's record key.
    QString historyKey() const;
    // "site (App)" inside a web page, the application name otherwise; names smart-paste hints.
    QString label() const;

    bool operator==(const PastePlace&) const = default;
};

} // namespace tavrel
