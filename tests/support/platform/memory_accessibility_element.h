#pragma once

#include "platform/accessibility_element.h"
#include "support/platform/memory_text_document.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <memory>

namespace tavrel {

// An element of an accessibility tree held in memory, for tests. It answers the attributes set
// on it and, with a text document attached, the text, selection, line and marker attributes of
// that document. Reads can be made to fail (no value) or to hang (the read times out and the
// rest of the current read deadline answers nothing).
class MemoryAccessibilityElement final
    : public AccessibilityNode,
      public std::enable_shared_from_this<MemoryAccessibilityElement> {
public:
    using ParameterizedAnswer = std::function<AccessibilityValue(const AccessibilityValue&)>;

    // An element with "AXRole" set to role (none when empty).
    static std::shared_ptr<MemoryAccessibilityElement> create(const QString& role = {});
    // A text element ("AXTextArea" unless told) over a new document.
    static std::shared_ptr<MemoryAccessibilityElement>
    createText(const QString& text, std::optional<qsizetype> cursor,
               const QString& role = QStringLiteral("AXTextArea"), qsizetype wrapWidth = 0);

    AccessibilityElement handle() { return AccessibilityElement(shared_from_this()); }

    void setAttribute(const QString& name, AccessibilityValue value);
    // Hides an attribute, the document's ones included.
    void removeAttribute(const QString& name);
    void setParameterizedAttribute(const QString& name, ParameterizedAnswer answer);
    void removeParameterizedAttribute(const QString& name);
    // Keeps the child alive, lists it in "AXChildren" and makes this its "AXParent".
    void appendChild(const std::shared_ptr<MemoryAccessibilityElement>& child);
    void setProcessId(std::optional<qint64> pid) { m_processId = pid; }
    void setActionNames(QStringList names) { m_actionNames = std::move(names); }

    void attachDocument(std::shared_ptr<MemoryTextDocument> document);
    MemoryTextDocument* document() const { return m_document.get(); }

    // The attribute is listed but reading it gives no value.
    void failReads(const QString& name) { m_failing.insert(name); }
    // Reading the attribute times out.
    void hangReads(const QString& name) { m_hanging.insert(name); }

    // How many reads (plain and parameterised) the element answered or refused.
    int readCount() const { return m_readCount; }
    // Values written through setAttributeValue, in order.
    QList<std::pair<QString, AccessibilityValue>> writes;

    QSet<QString> attributeNames() override;
    QSet<QString> parameterizedAttributeNames() override;
    AccessibilityValue attributeValue(const QString& name) override;
    AccessibilityValue parameterizedAttributeValue(const QString& name,
                                                   const AccessibilityValue& parameter) override;
    bool setAttributeValue(const QString& name, const AccessibilityValue& value) override;
    std::optional<qint64> processId() override { return m_processId; }
    QStringList actionNames() override { return m_actionNames; }
    bool isSameNode(const AccessibilityNode& other) const override { return this == &other; }
    size_t hashValue() const override { return std::hash<const void*>()(this); }

private:
    bool refuses(const QString& name);
    std::optional<TextMarkerEmulation> emulation();

    QHash<QString, AccessibilityValue> m_attributes;
    QHash<QString, ParameterizedAnswer> m_parameterized;
    QSet<QString> m_removed;
    QSet<QString> m_failing;
    QSet<QString> m_hanging;
    QList<std::shared_ptr<MemoryAccessibilityElement>> m_children;
    std::weak_ptr<MemoryAccessibilityElement> m_parent;
    std::shared_ptr<MemoryTextDocument> m_document;
    std::optional<qint64> m_processId;
    QStringList m_actionNames;
    int m_readCount = 0;
};

} // namespace tavrel
