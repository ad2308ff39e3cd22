#include "shortcuts/carbon_hot_key_monitor.h"

#include "core/log.h"
#include "core/main_thread.h"

#include <limits>
#include <mutex>

namespace tavrel {

namespace {

const Logger& log() {
    static const Logger logger("CarbonHotKeyMonitor");
    return logger;
}

} // namespace

quint32 CarbonHotKeyMonitor::nextHotKeyID() {
    static std::mutex mutex;
    static quint32 counter = 1;
    std::lock_guard lock(mutex);
    const quint32 id = counter;
    counter = counter == std::numeric_limits<quint32>::max() ? 1 : counter + 1;
    return id;
}

CarbonHotKeyMonitor::CarbonHotKeyMonitor(ShortcutProvider shortcutProvider, Action onKeyDown,
                                         Action onKeyUp, GlobalKeyboard& keyboard)
    : m_hotKeyID{signature, nextHotKeyID()}, m_shortcutProvider(std::move(shortcutProvider)),
      m_onKeyDown(std::move(onKeyDown)), m_onKeyUp(std::move(onKeyUp)), m_keyboard(&keyboard) {
    QList<HotKeyEventKind> kinds{HotKeyEventKind::pressed};
    if (m_onKeyUp)
        kinds << HotKeyEventKind::released;
    m_eventHandlerRef = m_keyboard->installHotKeyHandler(
        kinds, [this](const HotKeyEvent& event) { return handleHotKeyEvent(event); });
}

CarbonHotKeyMonitor::~CarbonHotKeyMonitor() {
    unregisterHotKey();
    m_keyboard->removeHotKeyHandler(m_eventHandlerRef);
}

void CarbonHotKeyMonitor::registerHotKey() {
    if (m_hotKeyRef)
        return;
    const auto shortcut = m_shortcutProvider();
    if (!shortcut)
        return;
    const int status = m_keyboard->registerHotKey(shortcut->keyCode, shortcut->carbonModifiers(),
                                                  m_hotKeyID, &m_hotKeyRef);
    if (status != HotKeyStatus::noError) {
        m_hotKeyRef = 0;
        log().error(
            QStringLiteral("Failed to register hot key (%1): %2").arg(m_hotKeyID.id).arg(status));
    }
}

void CarbonHotKeyMonitor::unregisterHotKey() {
    if (!m_hotKeyRef)
        return;
    m_keyboard->unregisterHotKey(m_hotKeyRef);
    m_hotKeyRef = 0;
}

int CarbonHotKeyMonitor::handleHotKeyEvent(const HotKeyEvent& event) const {
    if (event.hotKeyID != m_hotKeyID)
        return HotKeyStatus::eventNotHandled;
    if (event.kind == HotKeyEventKind::pressed) {
        postToMain([action = m_onKeyDown] { action(); });
    } else if (event.kind == HotKeyEventKind::released && m_onKeyUp) {
        postToMain([action = m_onKeyUp] { action(); });
    }
    return HotKeyStatus::noError;
}

} // namespace tavrel
