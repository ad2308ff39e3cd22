#include "shortcuts/shortcut_store.h"

namespace tavrel {

ShortcutStore::ShortcutStore(QString key, SettingsStore& userDefaults, QObject* parent)
    : QObject(parent), m_key(std::move(key)), m_codableStore(m_key, userDefaults),
      m_userDefaults(&userDefaults), m_disabledKey(m_key + QStringLiteral(".disabled")) {
    if (!isDisabled())
        m_shortcut = m_codableStore.load();
}

void ShortcutStore::setShortcut(const std::optional<Shortcut>& shortcut) {
    if (shortcut == m_shortcut)
        return;
    m_shortcut = shortcut;
    Q_EMIT shortcutChanged();
}

void ShortcutStore::save(const Shortcut& shortcut) {
    m_userDefaults->setValue(m_disabledKey, false);
    m_codableStore.save(shortcut);
    setShortcut(shortcut);
}

void ShortcutStore::disable() {
    m_userDefaults->setValue(m_disabledKey, true);
    m_userDefaults->remove(m_key);
    setShortcut(std::nullopt);
}

void ShortcutStore::registerDefault(const Shortcut& shortcut) {
    if (isDisabled() || m_codableStore.load())
        return;
    m_codableStore.save(shortcut);
    setShortcut(shortcut);
}

bool ShortcutStore::isDisabled() const {
    return m_userDefaults->boolValue(m_disabledKey, false);
}

} // namespace tavrel
