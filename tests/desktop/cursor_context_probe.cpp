// Reads the text before the cursor of the focused element of the real desktop, as a paste would,
// and prints one JSON line: the rule, the method, the text before (and after) the cursor, the
// quality and the place. Waits up to 10 s for an element to have the focus. Logs go to standard
// error.
//   --during-keyboard-grab: once the focus is found, grabs the keyboard as a global shortcut's
//   key does, prints "grabbed" and reads when a line arrives on standard input.

#include "core/settings_store.h"
#include "insertion/accessibility_reading.h"
#include "insertion/cursor_context_reader.h"
#include "insertion/cursor_context_resolution.h"
#include "insertion/cursor_context_rule.h"
#include "platform/accessibility_desktop.h"
#include "platform/linux/xcb_connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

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

// The application loses the focus to the grab until it ends, as with a shortcut's own key.
std::optional<XcbScreenConnection> grabKeyboard() {
    auto screen = connectToDefaultScreen();
    if (!screen)
        return std::nullopt;
    const auto grab = xcbReply(xcb_grab_keyboard_reply(
        screen->connection,
        xcb_grab_keyboard(screen->connection, 0, screen->root, XCB_CURRENT_TIME,
                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr));
    if (!grab || grab->status != XCB_GRAB_STATUS_SUCCESS) {
        xcb_disconnect(screen->connection);
        return std::nullopt;
    }
    return screen;
}

std::optional<AccessibilityElement> focusDuringKeyboardGrab() {
    if (!waitForFocus())
        return std::nullopt;
    const std::optional<XcbScreenConnection> grabbed = grabKeyboard();
    if (!grabbed)
        return std::nullopt;
    std::fputs("grabbed\n", stdout);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    auto element = focusedElement(AccessibilityDesktop::system());
    xcb_disconnect(grabbed->connection);
    return element;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const bool duringGrab = argc > 1 && std::strcmp(argv[1], "--during-keyboard-grab") == 0;
    const std::optional<AccessibilityElement> element =
        duringGrab ? focusDuringKeyboardGrab() : waitForFocus();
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
