#pragma once

#include "insertion/cursor_context_method.h"
#include "insertion/cursor_context_resolution.h"
#include "insertion/cursor_reading.h"
#include "insertion/element_facts.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

namespace tavrel {

// One captured text element of another application: enough of it to replay the paste rules
// without the live element, and to serve as a test fixture once saved.
struct CursorContextSnapshot {
    struct AppInfo {
        std::optional<QString> name;
        std::optional<QString> bundleIdentifier;
        // -1 when the accessibility layer gives no process for the element.
        qint32 pid = -1;

        bool operator==(const AppInfo&) const = default;
    };

    // A text range as the accessibility layer reports it, in UTF-16 units.
    struct RangeInfo {
        qint64 location = 0;
        qint64 length = 0;

        bool operator==(const RangeInfo&) const = default;
    };

    struct ElementSummary {
        std::optional<QString> role;
        std::optional<QString> subrole;
        std::optional<QString> roleDescription;
        std::optional<QString> identifier;
        std::optional<QString> title;
        std::optional<QString> description;
        std::optional<QString> placeholder;
        std::optional<QString> domIdentifier;
        QStringList domClassList;
        std::optional<qint64> numberOfCharacters;
        std::optional<RangeInfo> selectedRange;

        // Role and subrole, those present, joined by " / ".
        QString roleLabel() const;

        bool operator==(const ElementSummary&) const = default;
    };

    struct StrategyReading {
        // The method's display name.
        QString name;
        QString summary;
        // Both absent when the method read nothing.
        std::optional<QString> textBeforeCursor;
        std::optional<QString> textAfterCursor;

        bool operator==(const StrategyReading&) const = default;
    };

    struct AttributeReading {
        QString name;
        QString value;

        bool operator==(const AttributeReading&) const = default;
    };

    struct TreeNode {
        // "root", then the parent's id, "." and the child's index.
        QString id;
        std::optional<QString> role;
        std::optional<QString> subrole;
        std::optional<QString> valuePreview;
        std::optional<qint64> numberOfCharacters;
        std::optional<RangeInfo> selectedRange;
        QStringList domClassList;
        // Present only when the children were visited.
        std::optional<QList<TreeNode>> children;
        // Some children exist that were not loaded.
        bool isTruncated = false;

        bool operator==(const TreeNode&) const = default;
    };

    QUuid id;
    QDateTime capturedAt;
    AppInfo app;
    ElementSummary element;
    QList<StrategyReading> strategies;
    QList<ElementSummary> ancestors;
    QList<AttributeReading> attributes;
    QStringList parameterizedAttributes;
    QStringList actions;
    std::optional<TreeNode> tree;
    QString sampleText;
    std::optional<QString> expectedResult;
    std::optional<QString> note;
    // The element is a password field: none of its text was read.
    bool isPasswordField = false;
    // The application did not answer within the capture's deadline, so parts are missing.
    bool isCutShort = false;

    // What the rule table decides on, as a live element would give it.
    ElementFacts elementFacts() const;
    // The rule, method and reading a paste would use on this element.
    CursorContextResolution productionResolution() const;
    // What the method read here; the empty-field method always reads an empty text.
    std::optional<CursorReading> reading(CursorContextMethod method) const;
};

} // namespace tavrel
