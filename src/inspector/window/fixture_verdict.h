#pragma once

#include <QString>
#include <optional>

namespace tavrel {

// Whether what a paste gives matches what the user expects; strings that are canonically
// equivalent (the same text composed or decomposed) match.
struct FixtureVerdict {
    bool matches = false;
    // "Production matches the expectation", or "Production gives " and the quoted result.
    QString text;

    // Nothing while no expectation is typed or there is no production result.
    static std::optional<FixtureVerdict> of(const QString& expectedResult,
                                            const std::optional<QString>& productionResult);

    bool operator==(const FixtureVerdict&) const = default;
};

} // namespace tavrel
