#include "insertion/cursor_context_reader.h"

#include "core/log.h"
#include "core/step_span.h"
#include "insertion/accessibility_reading.h"
#include "insertion/cursor_context_resolution.h"
#include "insertion/cursor_context_rule.h"
#include "insertion/smart_paste_hint.h"
#include "platform/accessibility_desktop.h"

#include <QUrl>

namespace tavrel {

namespace {

const Logger log("CursorContextReader");

constexpr int maximumWebAreaAncestors = 80;
// A whole reading, every method included; an application that answers slower than this gets
// the transcript unchanged.
constexpr std::chrono::milliseconds readingBudget(1500);

bool isMonacoEditor(const ElementFacts& facts) {
    return (facts.domClasses.contains(QStringLiteral("inputarea")) &&
            facts.domClasses.contains(QStringLiteral("monaco-mouse-cursor-text"))) ||
           facts.domClasses.contains(QStringLiteral("native-edit-context"));
}

std::optional<QString> webHost(const QString& address) {
    const QString scheme = address.section(QLatin1Char(':'), 0, 0);
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    const QString host = QUrl(address).host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return std::nullopt;
    return host;
}

} // namespace

CursorContextReader::CursorContextReader(SettingsStore& userDefaults, AccessibilityDesktop& desktop,
                                         RunningApplications& applications)
    : m_userDefaults(userDefaults), m_desktop(desktop), m_applications(applications) {}

std::optional<CursorContextReport> CursorContextReader::read() {
    const std::optional<Reading> reading = readNamingPlaceLater();
    if (!reading)
        return std::nullopt;
    return reading->withPlace();
}

std::optional<CursorContextReading::Reading> CursorContextReader::readNamingPlaceLater() {
    StepSpan finding(log, QStringLiteral("focused element"));
    const std::optional<AccessibilityElement> element = focusedElement(m_desktop);
    finding.end();
    if (!element) {
        log.info(QStringLiteral("[CursorContextReader] No focused element"));
        return std::nullopt;
    }
    AccessibilityReadDeadline deadline(readingBudget);
    StepSpan factsSpan(log, QStringLiteral("element facts"));
    const ElementFacts facts = elementFacts(*element);
    factsSpan.end();
    Reading result;
    bool screenReaderModeOff = false;
    if (isMonacoEditor(facts)) {
        // The code editor's hint is kept per place, so its place is named now.
        const PastePlace place = readPlace(*element, m_applications);
        result.namePlace = [place] { return place; };
        screenReaderModeOff = checkMonacoScreenReaderMode(*element, place, m_userDefaults);
    } else {
        result.namePlace = [element = *element, &applications = m_applications] {
            // Named apart from the reading, so it has a budget of its own.
            AccessibilityReadDeadline placeDeadline(readingBudget);
            return readPlace(element, applications);
        };
    }
    const CursorContextRule rule = CursorContextRule::resolve(facts);
    const CursorContextResolution resolution =
        CursorContextResolution::byReading(rule, [&](CursorContextMethod method) {
            const StepSpan methodSpan(log, QStringLiteral("reading method ") + method.rawValue());
            std::optional<CursorReading> reading = method.read(*element);
            // A reading cut short by a hung application is no reading.
            if (AccessibilityReadDeadline::isExpired())
                return std::optional<CursorReading>();
            return reading;
        });
    if (AccessibilityReadDeadline::isExpired())
        log.error(QStringLiteral("[CursorContextReader] The application did not answer in time"));
    log.info(QStringLiteral("[CursorContextReader] rule=%1 method=%2")
                 .arg(rule.name, resolution.methodName()));
    const std::optional<CursorReading> reading = resolution.reading();
    if (!reading) {
        result.report.quality = CursorContextReport::Quality::none;
        return result;
    }
    result.report.context = CursorTextContext::fromTextBeforeCursor(reading->textBeforeCursor);
    result.report.quality = screenReaderModeOff ? CursorContextReport::Quality::partial
                                                : CursorContextReport::Quality::good;
    return result;
}

PastePlace CursorContextReader::readPlace(const AccessibilityElement& element,
                                          RunningApplications& applications) {
    const StepSpan placeSpan(log, QStringLiteral("paste place"));
    const qint64 processId = element.processId().value_or(0);
    const std::optional<RunningApplication> application = applications.application(processId);
    PastePlace place;
    place.appName = QStringLiteral("Unknown app");
    if (application) {
        place.bundleIdentifier = application->bundleIdentifier;
        if (application->localizedName && !application->localizedName->isEmpty())
            place.appName = *application->localizedName;
    }
    const StepSpan walkSpan(log, QStringLiteral("web area walk"));
    place.website = webAreaHost(element);
    return place;
}

std::optional<QString> CursorContextReader::webAreaHost(const AccessibilityElement& element) {
    std::optional<AccessibilityElement> ancestor =
        elementAttribute(element, QStringLiteral("AXParent"));
    for (int examined = 0; ancestor && examined < maximumWebAreaAncestors; ++examined) {
        if (stringAttribute(*ancestor, QStringLiteral("AXRole")) == QLatin1String("AXWebArea")) {
            const std::optional<QString> address =
                stringAttribute(*ancestor, QStringLiteral("AXURL"));
            if (const std::optional<QString> host = address ? webHost(*address) : std::nullopt)
                return host;
        }
        ancestor = elementAttribute(*ancestor, QStringLiteral("AXParent"));
    }
    return std::nullopt;
}

bool CursorContextReader::checkMonacoScreenReaderMode(const AccessibilityElement& element,
                                                      const PastePlace& place,
                                                      SettingsStore& userDefaults) {
    const QString label = place.label();
    const std::optional<QString> value = stringAttribute(element, QStringLiteral("AXValue"));
    if (SmartPasteHint::isScreenReaderModeOff(value)) {
        log.info(QStringLiteral("[CursorContextReader] Monaco without screen reader mode in %1")
                     .arg(label));
        SmartPasteHint::recordHint(label, userDefaults);
        return true;
    }
    SmartPasteHint::removeHint(label, userDefaults);
    return false;
}

} // namespace tavrel
