#include "shortcuts/unified_shortcut_monitor.h"

#include <QTimer>

namespace tavrel {

UnifiedShortcutMonitor::UnifiedShortcutMonitor(ShortcutStore& store, Action onKeyDown,
                                               Action onKeyUp, GlobalKeyboard& keyboard,
                                               QObject* parent)
    : QObject(parent), m_store(&store), m_onKeyDown(std::move(onKeyDown)),
      m_onKeyUp(std::move(onKeyUp)), m_keyboard(&keyboard) {}

UnifiedShortcutMonitor::~UnifiedShortcutMonitor() {
    if (m_carbonMonitor)
        m_carbonMonitor->unregisterHotKey();
    if (m_modifierMonitor)
        m_modifierMonitor->stop();
}

void UnifiedShortcutMonitor::start() {
    if (m_isActive)
        return;
    m_isActive = true;
    refresh();
    ++m_observationGeneration;
    trackShortcutChanges(m_observationGeneration);
}

void UnifiedShortcutMonitor::stop() {
    m_isActive = false;
    teardown();
}

void UnifiedShortcutMonitor::refresh() {
    teardown();
    if (!m_isActive || !m_store)
        return;
    const auto shortcut = m_store->shortcut();
    if (!shortcut) {
        publishRegistration(std::nullopt);
        return;
    }
    if (shortcut->isModifiersOnly()) {
        m_modifierMonitor = std::make_unique<ModifierFlagsMonitor>(
            shortcut->modifiers, m_onKeyDown, m_onKeyUp ? m_onKeyUp : [] {}, m_onChordBroken,
            *m_keyboard);
        m_modifierMonitor->start();
        publishRegistration(m_modifierMonitor->isWatching() ? std::nullopt : shortcut);
        return;
    }
    // A key code of 65535 without modifiers lands here too, as a key shortcut.
    m_carbonMonitor = std::make_unique<CarbonHotKeyMonitor>(
        [armed = *shortcut] { return std::optional<Shortcut>(armed); }, m_onKeyDown, m_onKeyUp,
        *m_keyboard);
    m_carbonMonitor->registerHotKey();
    publishRegistration(m_carbonMonitor->isRegistered() ? std::nullopt : shortcut);
}

// Stopping publishes nothing: a refusal stays known while shortcuts are paused.
void UnifiedShortcutMonitor::publishRegistration(const std::optional<Shortcut>& refused) {
    if (m_registrationState && m_store)
        m_registrationState->report(*m_store, refused);
}

void UnifiedShortcutMonitor::teardown() {
    if (m_carbonMonitor) {
        m_carbonMonitor->unregisterHotKey();
        m_carbonMonitor.reset();
    }
    if (m_modifierMonitor) {
        m_modifierMonitor->stop();
        m_modifierMonitor.reset();
    }
}

void UnifiedShortcutMonitor::trackShortcutChanges(quint64 generation) {
    if (!m_store)
        return;
    // One-shot: each change re-arms and then tracks the next one.
    connect(
        m_store, &ShortcutStore::shortcutChanged, this,
        [this, generation] {
            QTimer::singleShot(0, this, [this, generation] {
                if (m_observationGeneration != generation || !m_isActive)
                    return;
                refresh();
                ++m_observationGeneration;
                trackShortcutChanges(m_observationGeneration);
            });
        },
        Qt::SingleShotConnection);
}

} // namespace tavrel
