#pragma once

#include "platform/accessibility_element.h"

#include <QString>

namespace tavrel {

// A readable text for any attribute value: "nil" for none, a text as itself, a number in
// decimal, lists as "[a, b]" with every item described alike, ranges and markers by their parts.
// Elements are named without reading them, so describing a long list costs nothing.
QString describeAttributeValue(const AccessibilityValue& value);

// The structured values: "CFRange(location: 2, length: 0)" and the text markers.
QString describeAXValue(const AccessibilityValue& value);

} // namespace tavrel
