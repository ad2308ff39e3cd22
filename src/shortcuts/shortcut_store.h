#pragma once

#include "core/user_defaults_codable_store.h"
#include "shortcuts/shortcut.h"

#include <QObject>
#include <optional>

namespace tavrel {

// One global shortcut, kept as JSON data under its settings key with a companion
// "<key>.disabled" flag recording that the user removed it. Main thread only.
class ShortcutStore : public QObject {
    Q_OBJECT

public:
    explicit ShortcutStore(QString key, SettingsStore& userDefaults = SettingsStore::standard(),
                           QObject* parent = nullptr);

    const QString& key() const { return m_key; }
    const QString& disabledKey() const { return m_disabledKey; }

    std::optional<Shortcut> shortcut() const { return m_shortcut; }
    // Changes the value in memory only (as a view binding does); nothing is persisted.
    void setShortcut(const std::optional<Shortcut>& shortcut);

    // The user chose this shortcut.
    void save(const Shortcut& shortcut);
    // The user removed the shortcut; it stays removed across launches.
    void disable();
    // Installs a default unless a readable shortcut is stored or the user removed it.
    void registerDefault(const Shortcut& shortcut);

Q_SIGNALS:
    // Emitted only when the shortcut really changes.
    void shortcutChanged();

private:
    bool isDisabled() const;

    QString m_key;
    std::optional<Shortcut> m_shortcut;
    UserDefaultsCodableStore<Shortcut> m_codableStore;
    SettingsStore* m_userDefaults;
    QString m_disabledKey;
};

} // namespace tavrel
