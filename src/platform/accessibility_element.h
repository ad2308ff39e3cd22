#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

namespace tavrel {

class AccessibilityNode;
struct AccessibilityValue;

// Why an attribute read gave nothing. The codes are the ones saved inspector snapshots carry,
// so snapshots taken on different systems compare.
enum class AccessibilityReadError : int {
    invalidElement = -25202,
    // The application did not answer in time (or the read deadline had passed).
    cannotComplete = -25204,
    noValue = -25212,
};

struct AccessibilityRead;

// A handle on one element of another application's accessibility tree. It answers attribute and
// parameterised-attribute names ("AXValue", "AXSelectedTextRange", "AXStringForRange", ...) with
// typed values; a failed read, a missing value and an empty handle all answer nothing.
class AccessibilityElement {
public:
    AccessibilityElement() = default;
    explicit AccessibilityElement(std::shared_ptr<AccessibilityNode> node);

    bool isNull() const { return !m_node; }
    AccessibilityNode* node() const { return m_node.get(); }

    // Empty on any failure.
    QSet<QString> attributeNames() const;
    QSet<QString> parameterizedAttributeNames() const;

    // An empty value on any failure.
    AccessibilityValue attributeValue(const QString& name) const;
    // How many values an array attribute holds, without reading them.
    std::optional<qint64> attributeValueCount(const QString& name) const;
    AccessibilityValue parameterizedAttributeValue(const QString& name,
                                                   const AccessibilityValue& parameter) const;
    // The value, or why there is none.
    AccessibilityRead readAttribute(const QString& name) const;
    // True when the element took the value ("AXSelectedText" replaces the selection).
    bool setAttributeValue(const QString& name, const AccessibilityValue& value) const;

    // The process that owns the element.
    std::optional<qint64> processId() const;
    // The names of the actions the element offers; empty on any failure.
    QStringList actionNames() const;
    // Equal for every handle on the same element, stable while the element lives; 0 when empty.
    size_t elementHash() const;

    // Same element of the same application, whichever handle points at it.
    bool operator==(const AccessibilityElement& other) const;

private:
    std::shared_ptr<AccessibilityNode> m_node;
};

// Location and length in UTF-16 code units.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

// A position in an element's text. Readers pass markers back to the element unchanged and never
// look inside; the backends emulate them over offsets (UTF-16 units) in the holding element.
struct TextMarker {
    AccessibilityElement holder;
    qsizetype offset = 0;

    bool operator==(const TextMarker&) const = default;
};

struct TextMarkerRange {
    TextMarker start;
    TextMarker end;

    bool operator==(const TextMarkerRange&) const = default;
};

// The typed value of an attribute; monostate stands for "no value".
struct AccessibilityValue
    : std::variant<std::monostate, QString, QStringList, QList<AccessibilityElement>, qint64,
                   TextRange, TextMarker, TextMarkerRange, AccessibilityElement> {
    using variant::variant;

    bool isEmpty() const { return std::holds_alternative<std::monostate>(*this); }
    template <typename T> std::optional<T> as() const {
        if (const T* value = std::get_if<T>(this))
            return *value;
        return std::nullopt;
    }
};

struct AccessibilityRead {
    AccessibilityValue value;
    std::optional<AccessibilityReadError> error;
};

// A range between two markers of the same element; nothing for markers of different elements.
std::optional<TextMarkerRange> textMarkerRangeCreate(const TextMarker& start,
                                                     const TextMarker& end);
TextMarker textMarkerRangeStartMarker(const TextMarkerRange& range);

// What a backend implements for one element.
class AccessibilityNode {
public:
    virtual ~AccessibilityNode() = default;

    virtual QSet<QString> attributeNames() = 0;
    virtual QSet<QString> parameterizedAttributeNames() = 0;
    virtual AccessibilityValue attributeValue(const QString& name) = 0;
    // By default the array is read and counted; a backend that can count without reading the
    // values (thousands of children) says so.
    virtual std::optional<qint64> attributeValueCount(const QString& name);
    virtual AccessibilityValue parameterizedAttributeValue(const QString& name,
                                                           const AccessibilityValue& parameter) = 0;
    virtual bool setAttributeValue(const QString& name, const AccessibilityValue& value) = 0;
    virtual std::optional<qint64> processId() = 0;
    virtual QStringList actionNames() = 0;
    virtual bool isSameNode(const AccessibilityNode& other) const = 0;
    // Equal for nodes that are the same node.
    virtual size_t hashValue() const = 0;
};

} // namespace tavrel
