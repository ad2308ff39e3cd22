#pragma once

#include "insertion/cursor_context_method.h"
#include "insertion/element_facts.h"
#include "insertion/element_pattern.h"

#include <QList>
#include <QString>
#include <optional>

namespace tavrel {

// One row of the table that picks, per kind of element, the reading methods to try.
struct CursorContextRule {
    QString name;
    ElementPattern when;
    // Tried in this order; the first that reads wins.
    QList<CursorContextMethod> methods;
    // Why the rule exists, for people only.
    QString evidence;

    // The fixed table, most specific rule first.
    static const QList<CursorContextRule>& rules();

    // The first rule of the table that matches the facts.
    static CursorContextRule resolve(const ElementFacts& facts);
    // The first rule of a table that matches; its last rule when none does; nothing for an empty
    // table.
    static std::optional<CursorContextRule> resolve(const ElementFacts& facts,
                                                    const QList<CursorContextRule>& table);

    bool operator==(const CursorContextRule&) const = default;
};

} // namespace tavrel
