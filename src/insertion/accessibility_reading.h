#pragma once

#include "insertion/element_facts.h"
#include "platform/accessibility_desktop.h"
#include "platform/accessibility_element.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavrel {

// Typed reads of other applications' elements. Every failure (an unsupported attribute, a value
// of another type, an application that does not answer) reads as nothing.

// The element of another application that has the keyboard focus on the desktop. Tavrel's own
// elements count as none: they answer on the main thread, which a read from there blocks until
// it times out.
std::optional<AccessibilityElement> focusedElement(AccessibilityDesktop& desktop);

QSet<QString> attributeNames(const AccessibilityElement& element);
QSet<QString> parameterizedAttributeNames(const AccessibilityElement& element);

std::optional<QString> stringAttribute(const AccessibilityElement& element, const QString& name);
std::optional<QStringList> stringArrayAttribute(const AccessibilityElement& element,
                                                const QString& name);
std::optional<QList<AccessibilityElement>>
elementArrayAttribute(const AccessibilityElement& element, const QString& name);
std::optional<qint64> intAttribute(const AccessibilityElement& element, const QString& name);
std::optional<AccessibilityElement> elementAttribute(const AccessibilityElement& element,
                                                     const QString& name);
// "AXSelectedTextRange", UTF-16 units.
std::optional<TextRange> selectedTextRange(const AccessibilityElement& element);

std::optional<qint64> lineForIndex(const AccessibilityElement& element, qint64 index);
std::optional<TextRange> rangeForLine(const AccessibilityElement& element, qint64 line);
std::optional<QString> stringForRange(const AccessibilityElement& element, qsizetype location,
                                      qsizetype length);

// The marker at the start of the selection: the cursor.
std::optional<TextMarker> cursorTextMarker(const AccessibilityElement& element);
std::optional<QString> stringForTextMarkerRange(const AccessibilityElement& element,
                                                const TextMarkerRange& range);
std::optional<AccessibilityElement> elementForTextMarker(const AccessibilityElement& element,
                                                         const TextMarker& marker);
std::optional<qint64> lineForTextMarker(const AccessibilityElement& element,
                                        const TextMarker& marker);
// The marker of the first character.
std::optional<AccessibilityValue> firstTextMarker(const AccessibilityElement& element);

// The facts the rule table decides on, read from a live element.
ElementFacts elementFacts(const AccessibilityElement& element);

} // namespace tavrel
