#pragma once

#include "shortcuts/shortcut.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace tavrel {

class ShortcutStore;

// Which global shortcuts could not be registered (another program holds the key, or the
// desktop cannot watch the modifiers), as the shortcut monitors last armed them; for the views
// that tell the user. Notifies only when something really changes. Main thread only.
class ShortcutRegistrationState : public QObject {
    Q_OBJECT

public:
    // A followed store and the name of its action as the settings show it.
    struct Action {
        const ShortcutStore* store = nullptr;
        QString label;
    };

    explicit ShortcutRegistrationState(QList<Action> actions, QObject* parent = nullptr);

    // From the monitor that follows store: the shortcut it could not register, or nothing when
    // it registered it or had nothing to register. Stores not followed are ignored.
    void report(const ShortcutStore& store, const std::optional<Shortcut>& refused);

    std::optional<Shortcut> refusedShortcut(const ShortcutStore& store) const;
    bool hasRefusals() const;
    // One line that names the refused shortcuts and invites choosing others; empty when every
    // shortcut is registered.
    QString problemText() const;

Q_SIGNALS:
    void changed();

private:
    struct Entry {
        Action action;
        std::optional<Shortcut> refused;
    };

    QList<Entry> m_entries;
};

} // namespace tavrel
