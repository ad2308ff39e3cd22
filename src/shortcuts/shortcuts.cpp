#include "shortcuts/shortcuts.h"

namespace tavrel {

Shortcut Shortcuts::defaultHoldToSpeak() {
    return {Shortcut::noKeyCode, ShortcutModifiers::control | ShortcutModifiers::option};
}

Shortcuts::Shortcuts(SettingsStore& userDefaults, QObject* parent)
    : QObject(parent), m_toggleRecording(QStringLiteral("shortcut.toggleRecording"), userDefaults),
      m_holdToSpeak(QStringLiteral("shortcut.holdToSpeak"), userDefaults),
      m_retryLastRecording(QStringLiteral("shortcut.retryLastRecording"), userDefaults),
      m_registrationState({{&m_toggleRecording, QStringLiteral("Toggle Recording")},
                           {&m_holdToSpeak, QStringLiteral("Hold to Speak")},
                           {&m_retryLastRecording, QStringLiteral("Retry Last Recording")}}) {
    m_toggleRecording.registerDefault(Shortcut::defaultToggleRecording());
    m_holdToSpeak.registerDefault(defaultHoldToSpeak());
}

} // namespace tavrel
