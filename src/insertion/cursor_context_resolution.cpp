#include "insertion/cursor_context_resolution.h"

namespace tavrel {

CursorContextResolution::CursorContextResolution(CursorContextRule rule)
    : m_rule(std::move(rule)) {}

CursorContextResolution::CursorContextResolution(CursorContextRule rule, CursorContextMethod method,
                                                 CursorReading reading)
    : m_rule(std::move(rule)), m_outcome(Outcome{method, std::move(reading)}) {}

CursorContextResolution CursorContextResolution::byReading(
    const CursorContextRule& rule,
    const std::function<std::optional<CursorReading>(CursorContextMethod)>& read) {
    for (const CursorContextMethod method : rule.methods) {
        if (auto reading = read(method))
            return {rule, method, std::move(*reading)};
    }
    return CursorContextResolution(rule);
}

std::optional<CursorContextMethod> CursorContextResolution::method() const {
    if (!m_outcome)
        return std::nullopt;
    return m_outcome->method;
}

std::optional<CursorReading> CursorContextResolution::reading() const {
    if (!m_outcome)
        return std::nullopt;
    return m_outcome->reading;
}

QString CursorContextResolution::methodName() const {
    return m_outcome ? m_outcome->method.rawValue() : QStringLiteral("none (paste unchanged)");
}

} // namespace tavrel
