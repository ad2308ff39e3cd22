#include "platform/accessibility_element.h"

#include "platform/accessibility_desktop.h"

namespace tavrel {

AccessibilityElement::AccessibilityElement(std::shared_ptr<AccessibilityNode> node)
    : m_node(std::move(node)) {}

QSet<QString> AccessibilityElement::attributeNames() const {
    if (!m_node || AccessibilityReadDeadline::isExpired())
        return {};
    return m_node->attributeNames();
}

QSet<QString> AccessibilityElement::parameterizedAttributeNames() const {
    if (!m_node || AccessibilityReadDeadline::isExpired())
        return {};
    return m_node->parameterizedAttributeNames();
}

AccessibilityValue AccessibilityElement::attributeValue(const QString& name) const {
    if (!m_node || AccessibilityReadDeadline::isExpired())
        return {};
    return m_node->attributeValue(name);
}

std::optional<qint64> AccessibilityElement::attributeValueCount(const QString& name) const {
    if (!m_node || AccessibilityReadDeadline::isExpired())
        return std::nullopt;
    return m_node->attributeValueCount(name);
}

AccessibilityValue
AccessibilityElement::parameterizedAttributeValue(const QString& name,
                                                  const AccessibilityValue& parameter) const {
    if (!m_node || AccessibilityReadDeadline::isExpired())
        return {};
    return m_node->parameterizedAttributeValue(name, parameter);
}

AccessibilityRead AccessibilityElement::readAttribute(const QString& name) const {
    if (!m_node)
        return {{}, AccessibilityReadError::invalidElement};
    if (AccessibilityReadDeadline::isExpired())
        return {{}, AccessibilityReadError::cannotComplete};
    AccessibilityValue value = m_node->attributeValue(name);
    if (!value.isEmpty())
        return {std::move(value), std::nullopt};
    if (AccessibilityReadDeadline::isExpired())
        return {{}, AccessibilityReadError::cannotComplete};
    return {{}, AccessibilityReadError::noValue};
}

bool AccessibilityElement::setAttributeValue(const QString& name,
                                             const AccessibilityValue& value) const {
    return m_node && m_node->setAttributeValue(name, value);
}

std::optional<qint64> AccessibilityElement::processId() const {
    if (!m_node || AccessibilityReadDeadline::isExpired())
        return std::nullopt;
    return m_node->processId();
}

QStringList AccessibilityElement::actionNames() const {
    if (!m_node || AccessibilityReadDeadline::isExpired())
        return {};
    return m_node->actionNames();
}

size_t AccessibilityElement::elementHash() const {
    return m_node ? m_node->hashValue() : 0;
}

bool AccessibilityElement::operator==(const AccessibilityElement& other) const {
    if (!m_node || !other.m_node)
        return !m_node && !other.m_node;
    return m_node == other.m_node || m_node->isSameNode(*other.m_node);
}

std::optional<qint64> AccessibilityNode::attributeValueCount(const QString& name) {
    const AccessibilityValue value = attributeValue(name);
    if (const auto elements = value.as<QList<AccessibilityElement>>())
        return elements->size();
    if (const auto strings = value.as<QStringList>())
        return strings->size();
    return std::nullopt;
}

std::optional<TextMarkerRange> textMarkerRangeCreate(const TextMarker& start,
                                                     const TextMarker& end) {
    if (start.holder.isNull() || !(start.holder == end.holder))
        return std::nullopt;
    return TextMarkerRange{start, end};
}

TextMarker textMarkerRangeStartMarker(const TextMarkerRange& range) {
    return range.start;
}

namespace {

AccessibilityReadDeadline* innermost = nullptr;

} // namespace

AccessibilityReadDeadline::AccessibilityReadDeadline(std::chrono::milliseconds budget)
    : m_deadline(std::chrono::steady_clock::now() + budget), m_outer(innermost) {
    innermost = this;
}

AccessibilityReadDeadline::~AccessibilityReadDeadline() {
    innermost = m_outer;
}

bool AccessibilityReadDeadline::isExpired() {
    if (!innermost)
        return false;
    if (!innermost->m_expired && std::chrono::steady_clock::now() >= innermost->m_deadline)
        innermost->m_expired = true;
    return innermost->m_expired;
}

void AccessibilityReadDeadline::markExpired() {
    if (innermost)
        innermost->m_expired = true;
}

} // namespace tavrel
