#include "inspector/cursor_context_snapshot.h"

#include "insertion/cursor_context_rule.h"

namespace tavrel {

QString CursorContextSnapshot::ElementSummary::roleLabel() const {
    QStringList parts;
    if (role)
        parts << *role;
    if (subrole)
        parts << *subrole;
    return parts.join(QStringLiteral(" / "));
}

ElementFacts CursorContextSnapshot::elementFacts() const {
    ElementFacts facts;
    for (const AttributeReading& attribute : attributes)
        facts.attributeNames.insert(attribute.name);
    facts.domClasses = QSet<QString>(element.domClassList.begin(), element.domClassList.end());
    facts.hasChildren = tree && tree->children && !tree->children->isEmpty();
    return facts;
}

CursorContextResolution CursorContextSnapshot::productionResolution() const {
    return CursorContextResolution::byReading(
        CursorContextRule::resolve(elementFacts()),
        [this](CursorContextMethod method) { return reading(method); });
}

std::optional<CursorReading> CursorContextSnapshot::reading(CursorContextMethod method) const {
    if (method == CursorContextMethod::emptyField)
        return CursorReading{QString(), QString()};
    const QString name = method.displayName();
    for (const StrategyReading& strategy : strategies) {
        if (strategy.name != name)
            continue;
        if (!strategy.textBeforeCursor)
            return std::nullopt;
        return CursorReading{*strategy.textBeforeCursor, strategy.textAfterCursor};
    }
    return std::nullopt;
}

} // namespace tavrel
