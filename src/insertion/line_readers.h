#pragma once

#include "platform/accessibility_element.h"

#include <QString>
#include <optional>

namespace tavrel {

// Readers of the text before the cursor for elements whose plain value cannot be split at the
// cursor: by line index, by text-marker lines, by paragraphs and from the document start. Lines
// are gathered backwards from the cursor until limit UTF-16 units are read (the last line stays
// whole) and joined without separators; none gives text after the cursor.
std::optional<QString> readCFRangeLines(const AccessibilityElement& element,
                                        std::optional<qsizetype> cursorIndex, qsizetype limit);
std::optional<QString> readTextMarkerLineByIndex(const AccessibilityElement& element,
                                                 qsizetype limit);
std::optional<QString> readTextMarkerLineWalk(const AccessibilityElement& element, qsizetype limit);
// The cursor's paragraph up to the cursor, with earlier paragraphs while it is blank.
std::optional<QString> readTextMarkerParagraphs(const AccessibilityElement& element,
                                                qsizetype limit);
// Everything from the document start to the cursor.
std::optional<QString> readTextMarkerSelection(const AccessibilityElement& element);

// Whether the marker lies in element or one of its descendants (40 ancestors at most).
bool isInsideElement(const TextMarker& marker, const AccessibilityElement& element);

} // namespace tavrel
