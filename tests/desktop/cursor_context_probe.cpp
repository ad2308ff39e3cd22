// Reads the text before the cursor of the focused element of the real desktop, as a paste would,
// and prints one JSON line: the rule, the method, the text before (and after) the cursor, the
// quality and the place. Waits up to 10 s for an element to have the focus. Logs go to standard
// error.

#include "core/settings_store.h"
#include "insertion/accessibility_reading.h"
#include "insertion/cursor_context_reader.h"
#include "insertion/cursor_context_resolution.h"
#include "insertion/cursor_context_rule.h"
#include "platform/accessibility_desktop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <cstdio>

using namespace tavrel;

namespace {

QJsonValue optionalText(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

std::optional<AccessibilityElement> waitForFocus() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000) {
        if (auto element = focusedElement(AccessibilityDesktop::system()))
            return element;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(100);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const std::optional<AccessibilityElement> element = waitForFocus();
    QJsonObject line;
    if (!element) {
        line.insert(QStringLiteral("focused"), false);
    } else {
        AccessibilityReadDeadline deadline(std::chrono::seconds(5));
        const ElementFacts facts = elementFacts(*element);
        const CursorContextRule rule = CursorContextRule::resolve(facts);
        const CursorContextResolution resolution = CursorContextResolution::byReading(
            rule, [&](CursorContextMethod method) { return method.read(*element); });
        const auto reading = resolution.reading();
        QStringList classes(facts.domClasses.begin(), facts.domClasses.end());
        QStringList names(facts.attributeNames.begin(), facts.attributeNames.end());
        classes.sort();
        names.sort();
        line = {{QStringLiteral("focused"), true},
                {QStringLiteral("role"),
                 optionalText(stringAttribute(*element, QStringLiteral("AXRole")))},
                {QStringLiteral("attributes"), QJsonArray::fromStringList(names)},
                {QStringLiteral("classes"), QJsonArray::fromStringList(classes)},
                {QStringLiteral("nodeId"),
                 optionalText(stringAttribute(*element, QStringLiteral("ChromeAXNodeId")))},
                {QStringLiteral("rule"), rule.name},
                {QStringLiteral("method"), resolution.methodName()},
                {QStringLiteral("before"),
                 reading ? QJsonValue(reading->textBeforeCursor) : QJsonValue(QJsonValue::Null)},
                {QStringLiteral("after"),
                 optionalText(reading ? reading->textAfterCursor : std::nullopt)}};
    }
    if (element) {
        auto defaults = SettingsStore::inMemory();
        CursorContextReader reader(*defaults, AccessibilityDesktop::system(),
                                   RunningApplications::system());
        QElapsedTimer timer;
        timer.start();
        const std::optional<CursorContextReport> report = reader.read();
        line.insert(QStringLiteral("readMs"), double(timer.nsecsElapsed()) / 1e6);
        if (report) {
            line.insert(QStringLiteral("quality"), CursorContextReport::rawValue(report->quality));
            line.insert(QStringLiteral("bundleIdentifier"),
                        optionalText(report->place.bundleIdentifier));
            line.insert(QStringLiteral("appName"), report->place.appName);
            line.insert(QStringLiteral("website"), optionalText(report->place.website));
        }
    }
    std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).append('\n').constData(), stdout);
    std::fflush(stdout);
    return 0;
}
