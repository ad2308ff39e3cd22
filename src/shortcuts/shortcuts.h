#pragma once

#include "shortcuts/shortcut_registration_state.h"
#include "shortcuts/shortcut_store.h"

#include <QObject>

namespace tavrel {

// The three global shortcuts, created once for the whole process. Main thread only.
class Shortcuts : public QObject {
    Q_OBJECT

public:
    // Control-Option, modifiers only.
    static Shortcut defaultHoldToSpeak();

    // Creates the stores and writes the defaults of toggle and hold where nothing is stored.
    explicit Shortcuts(SettingsStore& userDefaults = SettingsStore::standard(),
                       QObject* parent = nullptr);

    ShortcutStore& toggleRecording() { return m_toggleRecording; }
    ShortcutStore& holdToSpeak() { return m_holdToSpeak; }
    ShortcutStore& retryLastRecording() { return m_retryLastRecording; }
    // Which of the three could not be registered, as the coordinator's monitors publish it.
    ShortcutRegistrationState& registrationState() { return m_registrationState; }

private:
    ShortcutStore m_toggleRecording;
    ShortcutStore m_holdToSpeak;
    ShortcutStore m_retryLastRecording;
    ShortcutRegistrationState m_registrationState;
};

} // namespace tavrel
