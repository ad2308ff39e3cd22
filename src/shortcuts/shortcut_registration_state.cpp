#include "shortcuts/shortcut_registration_state.h"

#include <QStringList>
#include <algorithm>

namespace tavrel {

ShortcutRegistrationState::ShortcutRegistrationState(QList<Action> actions, QObject* parent)
    : QObject(parent) {
    for (Action& action : actions)
        m_entries.append({std::move(action), std::nullopt});
}

void ShortcutRegistrationState::report(const ShortcutStore& store,
                                       const std::optional<Shortcut>& refused) {
    for (Entry& entry : m_entries) {
        if (entry.action.store != &store)
            continue;
        if (entry.refused == refused)
            return;
        entry.refused = refused;
        Q_EMIT changed();
        return;
    }
}

std::optional<Shortcut>
ShortcutRegistrationState::refusedShortcut(const ShortcutStore& store) const {
    for (const Entry& entry : m_entries) {
        if (entry.action.store == &store)
            return entry.refused;
    }
    return std::nullopt;
}

bool ShortcutRegistrationState::hasRefusals() const {
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [](const Entry& entry) { return entry.refused.has_value(); });
}

QString ShortcutRegistrationState::problemText() const {
    QStringList refused;
    for (const Entry& entry : m_entries) {
        if (entry.refused)
            refused << QStringLiteral("the %1 shortcut %2")
                           .arg(entry.action.label, entry.refused->displaySymbols().join(u'+'));
    }
    if (refused.isEmpty())
        return {};
    QString names = refused.size() == 1
                        ? refused.first()
                        : refused.mid(0, refused.size() - 1).join(QStringLiteral(", ")) +
                              QStringLiteral(" and ") + refused.last();
    names[0] = names[0].toUpper();
    return refused.size() == 1
               ? QStringLiteral("%1 could not be registered. Choose another shortcut.").arg(names)
               : QStringLiteral("%1 could not be registered. Choose other shortcuts.").arg(names);
}

} // namespace tavrel
