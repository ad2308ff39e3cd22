#include "support/platform/memory_accessibility_element.h"

#include "platform/accessibility_desktop.h"

namespace tavrel {

namespace {

const QString valueName = QStringLiteral("AXValue");
const QString selectedRangeName = QStringLiteral("AXSelectedTextRange");
const QString childrenName = QStringLiteral("AXChildren");
const QString parentName = QStringLiteral("AXParent");

} // namespace

std::shared_ptr<MemoryAccessibilityElement>
MemoryAccessibilityElement::create(const QString& role) {
    auto element = std::make_shared<MemoryAccessibilityElement>();
    if (!role.isEmpty())
        element->setAttribute(QStringLiteral("AXRole"), role);
    return element;
}

std::shared_ptr<MemoryAccessibilityElement>
MemoryAccessibilityElement::createText(const QString& text, std::optional<qsizetype> cursor,
                                       const QString& role, qsizetype wrapWidth) {
    auto element = create(role);
    auto document = std::make_shared<MemoryTextDocument>(text, wrapWidth);
    if (cursor)
        document->setCursor(*cursor);
    element->attachDocument(std::move(document));
    return element;
}

void MemoryAccessibilityElement::setAttribute(const QString& name, AccessibilityValue value) {
    m_removed.remove(name);
    m_attributes.insert(name, std::move(value));
}

void MemoryAccessibilityElement::removeAttribute(const QString& name) {
    m_attributes.remove(name);
    m_removed.insert(name);
}

void MemoryAccessibilityElement::setParameterizedAttribute(const QString& name,
                                                           ParameterizedAnswer answer) {
    m_removed.remove(name);
    m_parameterized.insert(name, std::move(answer));
}

void MemoryAccessibilityElement::removeParameterizedAttribute(const QString& name) {
    m_parameterized.remove(name);
    m_removed.insert(name);
}

void MemoryAccessibilityElement::appendChild(
    const std::shared_ptr<MemoryAccessibilityElement>& child) {
    m_children.append(child);
    child->m_parent = weak_from_this();
}

void MemoryAccessibilityElement::attachDocument(std::shared_ptr<MemoryTextDocument> document) {
    m_document = std::move(document);
}

std::optional<TextMarkerEmulation> MemoryAccessibilityElement::emulation() {
    if (!m_document)
        return std::nullopt;
    return TextMarkerEmulation(*m_document, handle());
}

bool MemoryAccessibilityElement::refuses(const QString& name) {
    ++m_readCount;
    if (m_hanging.contains(name)) {
        AccessibilityReadDeadline::markExpired();
        return true;
    }
    return m_failing.contains(name) || m_removed.contains(name);
}

QSet<QString> MemoryAccessibilityElement::attributeNames() {
    QSet<QString> names(m_attributes.keyBegin(), m_attributes.keyEnd());
    if (!m_children.isEmpty())
        names.insert(childrenName);
    if (!m_parent.expired())
        names.insert(parentName);
    if (m_document) {
        names.insert(valueName);
        if (m_document->selection())
            names.insert(selectedRangeName);
        names.unite(TextMarkerEmulation::attributeNames());
    }
    names.subtract(m_removed);
    return names;
}

QSet<QString> MemoryAccessibilityElement::parameterizedAttributeNames() {
    QSet<QString> names(m_parameterized.keyBegin(), m_parameterized.keyEnd());
    if (m_document)
        names.unite(TextMarkerEmulation::parameterizedAttributeNames());
    names.subtract(m_removed);
    return names;
}

AccessibilityValue MemoryAccessibilityElement::attributeValue(const QString& name) {
    if (refuses(name))
        return {};
    if (const auto it = m_attributes.constFind(name); it != m_attributes.cend())
        return *it;
    if (name == childrenName && !m_children.isEmpty()) {
        QList<AccessibilityElement> children;
        for (const auto& child : m_children)
            children.append(child->handle());
        return children;
    }
    if (name == parentName) {
        const auto parent = m_parent.lock();
        return parent ? AccessibilityValue(parent->handle()) : AccessibilityValue();
    }
    if (!m_document)
        return {};
    if (name == valueName)
        return m_document->string();
    if (name == selectedRangeName) {
        const std::optional<TextRange> selection = m_document->selection();
        return selection ? AccessibilityValue(*selection) : AccessibilityValue();
    }
    return emulation()->attributeValue(name);
}

AccessibilityValue
MemoryAccessibilityElement::parameterizedAttributeValue(const QString& name,
                                                        const AccessibilityValue& parameter) {
    if (refuses(name))
        return {};
    if (const auto it = m_parameterized.constFind(name); it != m_parameterized.cend())
        return (*it)(parameter);
    if (!m_document)
        return {};
    return emulation()->parameterizedAttributeValue(name, parameter);
}

bool MemoryAccessibilityElement::setAttributeValue(const QString& name,
                                                   const AccessibilityValue& value) {
    writes.append({name, value});
    if (m_failing.contains(name))
        return false;
    const std::optional<QString> text = value.as<QString>();
    if (name == QLatin1String("AXSelectedText") && m_document && text)
        return m_document->replaceSelection(*text);
    m_attributes.insert(name, value);
    return true;
}

} // namespace tavrel
