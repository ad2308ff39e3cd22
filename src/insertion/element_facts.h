#pragma once

#include <QSet>
#include <QString>

namespace tavrel {

// The few facts of a text element that decide how to read it. Plain data, so a live element and
// a saved description of one resolve alike. Names and classes compare exactly.
struct ElementFacts {
    QSet<QString> attributeNames;
    // Its "AXDOMClassList"; empty when it has none.
    QSet<QString> domClasses;
    bool hasChildren = false;

    bool operator==(const ElementFacts&) const = default;
};

} // namespace tavrel
