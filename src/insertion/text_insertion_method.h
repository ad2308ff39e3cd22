#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tavrel {

// How a finished transcript is put into the focused field; stored under
// "advanced.textInsertionMethod" as its raw value (the case name).
class TextInsertionMethod {
public:
    enum Case : std::uint8_t {
        paste,
        pasteRestoringClipboard,
        typeKeystrokes,
        accessibilityInsert
    };

    static constexpr const char* settingsKey = "advanced.textInsertionMethod";

    constexpr TextInsertionMethod(Case value) : m_case(value) {}

    // In the order the settings offer them.
    static const QList<TextInsertionMethod>& allCases();
    // Exact, case-sensitive raw values only.
    static std::optional<TextInsertionMethod> fromRawValue(const QString& rawValue);

    constexpr Case value() const { return m_case; }
    QString rawValue() const;

    constexpr bool operator==(const TextInsertionMethod&) const = default;

private:
    Case m_case;
};

} // namespace tavrel
