#include "inspector/cursor_context_probe.h"

#include "insertion/accessibility_reading.h"
#include "inspector/attribute_description.h"
#include "inspector/character_cuts.h"

#include <algorithm>
#include <limits>

namespace tavrel {

namespace {

using Snapshot = CursorContextSnapshot;

constexpr qsizetype valuePreviewLength = 120;
const QString securedSubrole = QStringLiteral("AXSecureTextField");
// Attributes whose values hold a password field's text.
const QStringList secretAttributes = {QStringLiteral("AXValue"), QStringLiteral("AXSelectedText"),
                                      QStringLiteral("AXNumberOfCharacters")};
const QString notCaptured = QStringLiteral("<not captured: password field>");

qint32 processIdOf(const AccessibilityElement& element) {
    const std::optional<qint64> pid = element.processId();
    return pid && *pid >= 0 && *pid <= std::numeric_limits<qint32>::max() ? qint32(*pid) : -1;
}

std::optional<Snapshot::RangeInfo> rangeInfo(const std::optional<TextRange>& range) {
    if (!range)
        return std::nullopt;
    return Snapshot::RangeInfo{range->location, range->length};
}

QStringList sorted(QStringList names) {
    std::sort(names.begin(), names.end());
    return names;
}

bool isPassword(const std::optional<QString>& subrole) {
    return subrole == securedSubrole;
}

} // namespace

CursorContextProbe::CursorContextProbe(AccessibilityDesktop& desktop,
                                       RunningApplications& applications)
    : m_desktop(desktop), m_applications(applications) {}

std::optional<AccessibilityElement> CursorContextProbe::focusedElement() const {
    AccessibilityElement element = m_desktop.focusedElement();
    if (element.isNull())
        return std::nullopt;
    return element;
}

CursorContextProbe::Fingerprint
CursorContextProbe::fingerprint(const AccessibilityElement& element) const {
    AccessibilityReadDeadline deadline(fingerprintBudget);
    return {processIdOf(element), element.elementHash(), rangeInfo(selectedTextRange(element)),
            intAttribute(element, QStringLiteral("AXNumberOfCharacters"))};
}

std::optional<CursorContextProbe::Fingerprint> CursorContextProbe::focusedFingerprint() const {
    const std::optional<AccessibilityElement> element = focusedElement();
    if (!element)
        return std::nullopt;
    return fingerprint(*element);
}

std::optional<CursorContextSnapshot> CursorContextProbe::capture() const {
    const std::optional<AccessibilityElement> element = focusedElement();
    if (!element)
        return std::nullopt;
    return capture(*element);
}

std::optional<CursorContextSnapshot>
CursorContextProbe::capture(const AccessibilityElement& element) const {
    const auto end = std::chrono::steady_clock::now() + captureBudget;
    AccessibilityReadDeadline deadline(captureBudget);
    const QSet<QString> names = attributeNames(element);
    if (names.isEmpty() && !AccessibilityReadDeadline::isExpired())
        return std::nullopt;
    Snapshot snapshot;
    snapshot.app.pid = processIdOf(element);
    if (snapshot.app.pid >= 0) {
        if (const auto application = m_applications.application(snapshot.app.pid)) {
            snapshot.app.name = application->localizedName;
            snapshot.app.bundleIdentifier = application->bundleIdentifier;
        }
    }
    snapshot.element = elementSummary(element);
    snapshot.isPasswordField = isPassword(snapshot.element.subrole);
    if (snapshot.isPasswordField)
        snapshot.element.numberOfCharacters.reset();
    // The element's own description first: it is cheap, and the methods can be slow.
    snapshot.ancestors = ancestorSummaries(element);
    snapshot.attributes = attributeReadings(element, snapshot.isPasswordField);
    snapshot.parameterizedAttributes = sorted(parameterizedAttributeNames(element).values());
    snapshot.actions = sorted(element.actionNames());
    int budget = maxTreeNodes;
    snapshot.tree = elementTree(element, QStringLiteral("root"), 0, budget);
    bool methodCutShort = false;
    snapshot.strategies = strategyReadings(element, snapshot.isPasswordField, end, methodCutShort);
    snapshot.id = QUuid::createUuid();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    snapshot.capturedAt = now.addMSecs(-now.time().msec());
    snapshot.isCutShort = methodCutShort || AccessibilityReadDeadline::isExpired();
    return snapshot;
}

QList<Snapshot::StrategyReading>
CursorContextProbe::strategyReadings(const AccessibilityElement& element, bool isPasswordField,
                                     std::chrono::steady_clock::time_point end,
                                     bool& cutShort) const {
    QList<Snapshot::StrategyReading> strategies;
    for (const CursorContextMethod method : CursorContextMethod::allCases()) {
        Snapshot::StrategyReading strategy{method.displayName(), method.summary(), {}, {}};
        std::optional<CursorReading> reading;
        if (!isPasswordField && !AccessibilityReadDeadline::isExpired()) {
            const auto started = std::chrono::steady_clock::now();
            const auto share =
                std::min<std::chrono::steady_clock::duration>(methodBudget, end - started);
            bool hung = false;
            {
                AccessibilityReadDeadline methodDeadline(
                    std::chrono::duration_cast<std::chrono::milliseconds>(share));
                reading = method.read(element);
                if (AccessibilityReadDeadline::isExpired()) {
                    // Partial, so no reading.
                    reading.reset();
                    cutShort = true;
                    // Expired before its share was spent: a read timed out, the application
                    // hangs, and the rest of the capture asks it nothing more.
                    hung = std::chrono::steady_clock::now() - started < share;
                }
            }
            if (hung)
                AccessibilityReadDeadline::markExpired();
        }
        if (reading) {
            strategy.textBeforeCursor = lastCharacters(reading->textBeforeCursor, lookback);
            if (reading->textAfterCursor)
                strategy.textAfterCursor = firstCharacters(*reading->textAfterCursor, lookahead);
        }
        strategies << strategy;
    }
    return strategies;
}

Snapshot::ElementSummary
CursorContextProbe::elementSummary(const AccessibilityElement& element) const {
    Snapshot::ElementSummary summary;
    summary.role = stringAttribute(element, QStringLiteral("AXRole"));
    summary.subrole = stringAttribute(element, QStringLiteral("AXSubrole"));
    summary.roleDescription = stringAttribute(element, QStringLiteral("AXRoleDescription"));
    summary.identifier = stringAttribute(element, QStringLiteral("AXIdentifier"));
    summary.title = stringAttribute(element, QStringLiteral("AXTitle"));
    summary.description = stringAttribute(element, QStringLiteral("AXDescription"));
    summary.placeholder = stringAttribute(element, QStringLiteral("AXPlaceholderValue"));
    summary.domIdentifier = stringAttribute(element, QStringLiteral("AXDOMIdentifier"));
    summary.domClassList =
        stringArrayAttribute(element, QStringLiteral("AXDOMClassList")).value_or(QStringList());
    summary.numberOfCharacters = intAttribute(element, QStringLiteral("AXNumberOfCharacters"));
    summary.selectedRange = rangeInfo(selectedTextRange(element));
    return summary;
}

QList<Snapshot::ElementSummary>
CursorContextProbe::ancestorSummaries(const AccessibilityElement& element) const {
    QList<Snapshot::ElementSummary> summaries;
    std::optional<AccessibilityElement> parent =
        elementAttribute(element, QStringLiteral("AXParent"));
    while (parent && summaries.size() < maxAncestors) {
        summaries << elementSummary(*parent);
        parent = elementAttribute(*parent, QStringLiteral("AXParent"));
    }
    return summaries;
}

QList<Snapshot::AttributeReading>
CursorContextProbe::attributeReadings(const AccessibilityElement& element,
                                      bool isPasswordField) const {
    QList<Snapshot::AttributeReading> readings;
    for (const QString& name : sorted(attributeNames(element).values())) {
        if (isPasswordField && secretAttributes.contains(name)) {
            readings << Snapshot::AttributeReading{name, notCaptured};
            continue;
        }
        const AccessibilityRead read = element.readAttribute(name);
        const QString value = read.error ? QStringLiteral("<unavailable: %1>").arg(int(*read.error))
                                         : describeAttributeValue(read.value);
        readings << Snapshot::AttributeReading{name,
                                               truncatedPreview(value, maxAttributeValueLength)};
    }
    return readings;
}

Snapshot::TreeNode CursorContextProbe::elementTree(const AccessibilityElement& element,
                                                   const QString& id, int depth,
                                                   int& budget) const {
    --budget;
    Snapshot::TreeNode node;
    node.id = id;
    const QList<AccessibilityElement> children =
        elementArrayAttribute(element, QStringLiteral("AXChildren"))
            .value_or(QList<AccessibilityElement>());
    node.role = stringAttribute(element, QStringLiteral("AXRole"));
    node.subrole = stringAttribute(element, QStringLiteral("AXSubrole"));
    if (!isPassword(node.subrole)) {
        if (const auto value = stringAttribute(element, QStringLiteral("AXValue")))
            node.valuePreview = truncatedPreview(*value, valuePreviewLength);
        node.numberOfCharacters = intAttribute(element, QStringLiteral("AXNumberOfCharacters"));
    }
    node.selectedRange = rangeInfo(selectedTextRange(element));
    node.domClassList =
        stringArrayAttribute(element, QStringLiteral("AXDOMClassList")).value_or(QStringList());
    if (children.isEmpty())
        return node;
    if (depth >= maxTreeDepth || budget <= 0) {
        node.isTruncated = true;
        return node;
    }
    QList<Snapshot::TreeNode> visited;
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (budget < 1) {
            node.isTruncated = true;
            break;
        }
        visited << elementTree(children.at(i), id + QLatin1Char('.') + QString::number(i),
                               depth + 1, budget);
    }
    node.children = visited;
    return node;
}

} // namespace tavrel
