#include "insertion/element_pattern.h"

#include <algorithm>

namespace tavrel {

ElementPattern::ElementPattern(Case kind, QString text, QList<ElementPattern> nested)
    : m_case(kind), m_text(std::move(text)),
      m_nested(std::make_shared<const QList<ElementPattern>>(std::move(nested))) {}

ElementPattern ElementPattern::hasAttribute(QString name) {
    return {Case::hasAttribute, std::move(name), {}};
}

ElementPattern ElementPattern::hasDOMClass(QString domClass) {
    return {Case::hasDOMClass, std::move(domClass), {}};
}

ElementPattern ElementPattern::not_(ElementPattern pattern) {
    return {Case::not_, {}, {std::move(pattern)}};
}

ElementPattern ElementPattern::all(QList<ElementPattern> patterns) {
    return {Case::all, {}, std::move(patterns)};
}

ElementPattern ElementPattern::any(QList<ElementPattern> patterns) {
    return {Case::any, {}, std::move(patterns)};
}

ElementPattern ElementPattern::always() {
    return {Case::always, {}, {}};
}

ElementPattern ElementPattern::hasChildren() {
    return {Case::hasChildren, {}, {}};
}

const QList<ElementPattern>& ElementPattern::nested() const {
    return *m_nested;
}

bool ElementPattern::matches(const ElementFacts& facts) const {
    const auto matchesFacts = [&facts](const ElementPattern& p) { return p.matches(facts); };
    switch (m_case) {
    case Case::hasAttribute:
        return facts.attributeNames.contains(m_text);
    case Case::hasDOMClass:
        return facts.domClasses.contains(m_text);
    case Case::not_:
        return !m_nested->first().matches(facts);
    case Case::all:
        return std::all_of(m_nested->begin(), m_nested->end(), matchesFacts);
    case Case::any:
        return std::any_of(m_nested->begin(), m_nested->end(), matchesFacts);
    case Case::always:
        return true;
    case Case::hasChildren:
        return facts.hasChildren;
    }
    return false;
}

bool ElementPattern::operator==(const ElementPattern& other) const {
    return m_case == other.m_case && m_text == other.m_text && *m_nested == *other.m_nested;
}

} // namespace tavrel
