#pragma once

#include "insertion/cursor_context_method.h"
#include "insertion/cursor_context_rule.h"
#include "insertion/cursor_reading.h"

#include <QString>
#include <functional>
#include <optional>

namespace tavrel {

// The rule that matched an element and, when one of its methods read, that method and reading.
class CursorContextResolution {
public:
    // No method read.
    explicit CursorContextResolution(CursorContextRule rule);
    CursorContextResolution(CursorContextRule rule, CursorContextMethod method,
                            CursorReading reading);

    // Runs the rule's methods in order through read until one gives a reading; an empty reading
    // wins too. Used on live elements and on readings saved earlier alike.
    static CursorContextResolution
    byReading(const CursorContextRule& rule,
              const std::function<std::optional<CursorReading>(CursorContextMethod)>& read);

    const CursorContextRule& rule() const { return m_rule; }
    std::optional<CursorContextMethod> method() const;
    std::optional<CursorReading> reading() const;
    // The winning method's raw value, or "none (paste unchanged)".
    QString methodName() const;

    bool operator==(const CursorContextResolution&) const = default;

private:
    struct Outcome {
        CursorContextMethod method;
        CursorReading reading;
        bool operator==(const Outcome&) const = default;
    };

    CursorContextRule m_rule;
    std::optional<Outcome> m_outcome;
};

} // namespace tavrel
