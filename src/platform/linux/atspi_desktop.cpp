#include "platform/linux/atspi_desktop.h"

#include "core/log.h"
#include "platform/frontmost_process.h"
#include "platform/linux/atspi_call.h"
#include "platform/linux/atspi_element.h"

#include <QCoreApplication>
#include <QList>
#include <atspi/atspi.h>

namespace tavrel {

namespace {

const Logger log("Accessibility");

// Looking up the focus must not stall a paste: the search gives up after this long, this deep
// or this many objects.
constexpr std::chrono::milliseconds focusSearchBudget(600);
constexpr int maximumSearchDepth = 40;
constexpr int maximumSearchedObjects = 5000;

bool hasState(AtspiAccessible* accessible, AtspiStateType state) {
    if (AccessibilityReadDeadline::isExpired())
        return false;
    AtspiStateSet* states = atspi_accessible_get_state_set(accessible);
    if (!states)
        return false;
    const bool result = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return result;
}

AtspiAccessible* childAt(AtspiAccessible* parent, int index) {
    return atspiCall([&](GError** error) {
               return atspi_accessible_get_child_at_index(parent, index, error);
           })
        .value_or(nullptr);
}

int childCount(AtspiAccessible* accessible) {
    return atspiCall(
               [&](GError** error) { return atspi_accessible_get_child_count(accessible, error); })
        .value_or(0);
}

// Depth first, the focused object that lies deepest on the first path to it.
AtspiAccessible* findFocused(AtspiAccessible* root, int depth, int& visited) {
    if (depth > maximumSearchDepth || ++visited > maximumSearchedObjects ||
        AccessibilityReadDeadline::isExpired())
        return nullptr;
    if (hasState(root, ATSPI_STATE_FOCUSED))
        return static_cast<AtspiAccessible*>(g_object_ref(root));
    const int count = childCount(root);
    for (int i = 0; i < count; ++i) {
        AtspiAccessible* child = childAt(root, i);
        if (!child)
            continue;
        AtspiAccessible* found = findFocused(child, depth + 1, visited);
        g_object_unref(child);
        if (found)
            return found;
    }
    return nullptr;
}

// The bus daemon answers this, not the application.
std::optional<qint64> processIdOf(AtspiAccessible* accessible) {
    const auto pid = atspiCall(
        [&](GError** error) { return atspi_accessible_get_process_id(accessible, error); });
    if (!pid)
        return std::nullopt;
    return qint64(*pid);
}

// Tavrel's own objects answer on its main thread, which a call from that thread would block
// until the call times out: only their process id is asked.
bool isOwn(AtspiAccessible* accessible) {
    return processIdOf(accessible) == QCoreApplication::applicationPid();
}

// A key grab, such as the one a global shortcut activates, takes the focus from the application
// for a moment; until it has handled the focus coming back it reports nothing as focused. The
// element focused last still holds the focus if its application owns the X server's focused window.
bool regainsFocus(AtspiAccessible* accessible) {
    const std::optional<qint64> pid = processIdOf(accessible);
    return pid && pid == FrontmostProcess::system().processId() &&
           !hasState(accessible, ATSPI_STATE_DEFUNCT);
}

} // namespace

void ensureAtspiReady() {
    static const bool ready = [] {
        atspi_init();
        atspi_set_timeout(atspiCallTimeoutMs, atspiStartupTimeoutMs);
        return true;
    }();
    Q_UNUSED(ready);
}

AtspiDesktop& AtspiDesktop::shared() {
    static AtspiDesktop* desktop = new AtspiDesktop;
    return *desktop;
}

AtspiDesktop::AtspiDesktop() {
    ensureAtspiReady();
    m_listener = atspi_event_listener_new(&AtspiDesktop::focusChanged, nullptr, nullptr);
    GError* error = nullptr;
    if (!atspi_event_listener_register(m_listener, "object:state-changed:focused", &error)) {
        log.error(QStringLiteral("Could not follow the focus: %1")
                      .arg(error ? QString::fromUtf8(error->message) : QString()));
        if (error)
            g_error_free(error);
    }
}

AtspiDesktop::~AtspiDesktop() {
    if (m_focused)
        g_object_unref(m_focused);
    if (m_listener)
        g_object_unref(m_listener);
}

void AtspiDesktop::focusChanged(AtspiEvent* event, void*) {
    AtspiDesktop& desktop = shared();
    if (event->detail1 == 1 && event->source) {
        if (desktop.m_focused)
            g_object_unref(desktop.m_focused);
        desktop.m_focused = static_cast<AtspiAccessible*>(g_object_ref(event->source));
    }
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

AccessibilityElement AtspiDesktop::focusedElement() {
    AccessibilityReadDeadline deadline(focusSearchBudget);
    if (m_focused && isOwn(m_focused)) {
        // Never asked whether it is focused (that would block this thread): it is while Tavrel
        // owns the X server's focused window. Otherwise an application that shows nothing to
        // AT-SPI (xterm) has the focus, or one whose focus event was missed.
        if (FrontmostProcess::system().processId() == QCoreApplication::applicationPid())
            return AtspiElement::wrap(m_focused);
        g_object_unref(m_focused);
        m_focused = nullptr;
    }
    if (m_focused && hasState(m_focused, ATSPI_STATE_FOCUSED))
        return AtspiElement::wrap(m_focused);
    AtspiAccessible* found = searchActiveWindow();
    if (!found) {
        if (m_focused && regainsFocus(m_focused))
            return AtspiElement::wrap(m_focused);
        return {};
    }
    if (m_focused)
        g_object_unref(m_focused);
    m_focused = found;
    return AtspiElement::wrap(found);
}

AtspiAccessible* AtspiDesktop::searchActiveWindow() {
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop)
        return nullptr;
    AtspiAccessible* found = nullptr;
    int visited = 0;
    const int applications = childCount(desktop);
    for (int a = 0; a < applications && !found; ++a) {
        AtspiAccessible* application = childAt(desktop, a);
        if (!application)
            continue;
        if (isOwn(application)) {
            g_object_unref(application);
            continue;
        }
        const int windows = childCount(application);
        for (int w = 0; w < windows && !found; ++w) {
            AtspiAccessible* window = childAt(application, w);
            if (!window)
                continue;
            if (hasState(window, ATSPI_STATE_ACTIVE))
                found = findFocused(window, 0, visited);
            g_object_unref(window);
        }
        g_object_unref(application);
    }
    g_object_unref(desktop);
    return found;
}

} // namespace tavrel
