#pragma once

#include "platform/accessibility_element.h"
#include "platform/linux/atspi_text_source.h"

#include <QHash>
#include <QString>
#include <atspi/atspi.h>
#include <memory>
#include <optional>

namespace tavrel {

// One AT-SPI object seen through the attribute names the rest of Tavrel speaks: role names,
// "AXValue" and "AXSelectedTextRange" from the Text interface (embedded objects expanded, offsets
// in UTF-16 units), "AXURL" from the web document, "AXDOMClassList" from the "class" object
// attribute, "ChromeAXNodeId" for Chromium objects, and text markers emulated over offsets.
class AtspiElement final : public AccessibilityNode,
                           public std::enable_shared_from_this<AtspiElement> {
public:
    // Takes a reference of its own; nothing for a null object.
    static AccessibilityElement wrap(AtspiAccessible* accessible);
    explicit AtspiElement(AtspiAccessible* accessible);
    ~AtspiElement() override;

    QSet<QString> attributeNames() override;
    QSet<QString> parameterizedAttributeNames() override;
    AccessibilityValue attributeValue(const QString& name) override;
    std::optional<qint64> attributeValueCount(const QString& name) override;
    AccessibilityValue parameterizedAttributeValue(const QString& name,
                                                   const AccessibilityValue& parameter) override;
    bool setAttributeValue(const QString& name, const AccessibilityValue& value) override;
    std::optional<qint64> processId() override;
    QStringList actionNames() override;
    bool isSameNode(const AccessibilityNode& other) const override;
    size_t hashValue() const override;

private:
    std::optional<AtspiRole> atspiRole();
    std::optional<QString> role();
    std::optional<QString> nonEmptyText(gchar* (*get)(AtspiAccessible*, GError**));
    QHash<QString, QString> objectAttributes();
    std::optional<QString> pageAddress();
    std::optional<QStringList> domClasses();
    std::optional<QString> chromiumNodeId();
    QString toolkitName();
    bool isChromium();
    bool isQt();
    // What the offsets of the element's toolkit count.
    AtspiTextSource::OffsetUnit offsetUnit();
    QList<AccessibilityElement> children();
    AtspiTextSource* text();
    bool replaceSelection(const QString& replacement);

    AtspiAccessible* m_accessible;
    std::unique_ptr<AtspiTextSource> m_text;
    bool m_textLooked = false;
};

} // namespace tavrel
