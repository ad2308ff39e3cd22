#pragma once

#include "inspector/cursor_context_snapshot.h"
#include "platform/accessibility_desktop.h"
#include "platform/running_applications.h"

#include <chrono>
#include <optional>

namespace tavrel {

// Reads the focused element of another application into a snapshot: its application, a summary
// of it and its ancestors, what every reading method reads at its cursor, its attributes and
// actions, and a bounded tree of its descendants. Reads only; keeps nothing between calls.
class CursorContextProbe {
public:
    // What changes when the focus moves to another element or the cursor, selection or text
    // of the focused one changes.
    struct Fingerprint {
        qint32 pid = -1;
        size_t elementHash = 0;
        std::optional<CursorContextSnapshot::RangeInfo> selectedRange;
        std::optional<qint64> numberOfCharacters;

        bool operator==(const Fingerprint&) const = default;
    };

    CursorContextProbe(AccessibilityDesktop& desktop, RunningApplications& applications);

    // Characters kept of each method's text before and after the cursor.
    int lookback = 500;
    int lookahead = 120;
    int maxAncestors = 12;
    // Levels below the element the tree may reach, and nodes in it, the element included.
    int maxTreeDepth = 6;
    int maxTreeNodes = 300;
    int maxAttributeValueLength = 400;
    // One capture's time: an application slower than this gives a snapshot marked cut short.
    std::chrono::milliseconds captureBudget{3000};
    // One reading method's share of it, so a method that is slow on a large document leaves
    // time for the others; its reading is then left out and the capture marked cut short.
    std::chrono::milliseconds methodBudget{400};
    // One fingerprint's time, so a hung application cannot stall the poll.
    std::chrono::milliseconds fingerprintBudget{500};

    std::optional<AccessibilityElement> focusedElement() const;
    std::optional<Fingerprint> focusedFingerprint() const;
    Fingerprint fingerprint(const AccessibilityElement& element) const;

    // Nothing when no element has the focus.
    std::optional<CursorContextSnapshot> capture() const;
    // Nothing when the element is gone (it answers no attribute at all).
    std::optional<CursorContextSnapshot> capture(const AccessibilityElement& element) const;

    CursorContextSnapshot::ElementSummary elementSummary(const AccessibilityElement& element) const;
    QList<CursorContextSnapshot::ElementSummary>
    ancestorSummaries(const AccessibilityElement& element) const;
    QList<CursorContextSnapshot::AttributeReading>
    attributeReadings(const AccessibilityElement& element, bool isPasswordField) const;
    // Shares budget (nodes left) with the whole tree.
    CursorContextSnapshot::TreeNode elementTree(const AccessibilityElement& element,
                                                const QString& id, int depth, int& budget) const;

private:
    // Sets cutShort when a method ran out of time.
    QList<CursorContextSnapshot::StrategyReading>
    strategyReadings(const AccessibilityElement& element, bool isPasswordField,
                     std::chrono::steady_clock::time_point end, bool& cutShort) const;

    AccessibilityDesktop& m_desktop;
    RunningApplications& m_applications;
};

} // namespace tavrel
