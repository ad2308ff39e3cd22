#pragma once

#include "shortcuts/carbon_hot_key_monitor.h"
#include "shortcuts/modifier_flags_monitor.h"
#include "shortcuts/shortcut_registration_state.h"
#include "shortcuts/shortcut_store.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace tavrel {

// Follows one shortcut store and keeps a hot key or a modifier chord armed for its current
// shortcut, re-arming in a later main-loop turn whenever the shortcut changes. Main thread only.
class UnifiedShortcutMonitor : public QObject {
    Q_OBJECT

public:
    using Action = std::function<void()>;

    // Not active, nothing armed. onKeyUp is for hold-to-speak; without it releases are ignored.
    UnifiedShortcutMonitor(ShortcutStore& store, Action onKeyDown, Action onKeyUp,
                           GlobalKeyboard& keyboard, QObject* parent = nullptr);
    ~UnifiedShortcutMonitor() override;

    // For a modifier-only shortcut: run when another key goes down while the chord is held.
    // Takes effect at the next arming.
    void setOnChordBroken(Action onChordBroken) { m_onChordBroken = std::move(onChordBroken); }
    // Each arming reports there whether the store's shortcut could be armed.
    void publishRegistrationTo(ShortcutRegistrationState& state) { m_registrationState = &state; }

    bool isActive() const { return m_isActive; }
    // What is armed now, for callers that show or check it.
    const CarbonHotKeyMonitor* carbonMonitor() const { return m_carbonMonitor.get(); }
    const ModifierFlagsMonitor* modifierMonitor() const { return m_modifierMonitor.get(); }

    void start();
    // Disarms; a chord still held is reported released. Changes while stopped are ignored.
    void stop();

private:
    void refresh();
    void teardown();
    void publishRegistration(const std::optional<Shortcut>& refused);
    void trackShortcutChanges(quint64 generation);

    QPointer<ShortcutStore> m_store;
    Action m_onKeyDown;
    Action m_onKeyUp;
    Action m_onChordBroken;
    GlobalKeyboard* m_keyboard;
    QPointer<ShortcutRegistrationState> m_registrationState;
    std::unique_ptr<CarbonHotKeyMonitor> m_carbonMonitor;
    std::unique_ptr<ModifierFlagsMonitor> m_modifierMonitor;
    bool m_isActive = false;
    quint64 m_observationGeneration = 0;
};

} // namespace tavrel
