#include "insertion/cursor_context_rule.h"

namespace tavrel {

namespace {

QList<CursorContextRule> buildRules() {
    using P = ElementPattern;
    using M = CursorContextMethod;
    return {
        {QStringLiteral("Empty Quill editor"),
         P::hasDOMClass(QStringLiteral("ql-blank")),
         {M::emptyField},
         QStringLiteral("Chromium exposes Quill's CSS placeholder as AXValue. Tested on a blank "
                        "Quill editor in Chromium.")},
        {QStringLiteral("Chromium rich text editor"),
         P::all({P::hasAttribute(QStringLiteral("ChromeAXNodeId")), P::hasChildren()}),
         {M::textMarkerParagraphs, M::childrenTreeWalk, M::nativeValue},
         QStringLiteral("Chromium's AXSelectedTextRange skips paragraph breaks, so the native "
                        "offset drifts one per paragraph. Paragraph markers read it right, also "
                        "in a document of 3,000 paragraphs. Inputs and textareas have no children "
                        "and stay native. Tested on Chromium contenteditables and textareas.")},
        {QStringLiteral("No character cursor"),
         P::not_(P::hasAttribute(QStringLiteral("AXSelectedTextRange"))),
         {M::textMarkerParagraphs, M::textMarkerSelection},
         QStringLiteral("For fields that expose text markers but no caret. Text marker selection "
                        "reads from the document start, so it's only the fallback. No field "
                        "tested here falls under it: they all have a caret, and xterm exposes no "
                        "field at all.")},
        {QStringLiteral("Default"),
         P::always(),
         {M::nativeValue},
         QStringLiteral("Correct in every field tested here: GTK 3 and GTK 4, Qt 6, Chromium and "
                        "Firefox textareas, Firefox contenteditables and xfce4-terminal.")},
    };
}

} // namespace

const QList<CursorContextRule>& CursorContextRule::rules() {
    static const QList<CursorContextRule> table = buildRules();
    return table;
}

CursorContextRule CursorContextRule::resolve(const ElementFacts& facts) {
    return *resolve(facts, rules());
}

std::optional<CursorContextRule> CursorContextRule::resolve(const ElementFacts& facts,
                                                            const QList<CursorContextRule>& table) {
    for (const CursorContextRule& rule : table) {
        if (rule.when.matches(facts))
            return rule;
    }
    if (table.isEmpty())
        return std::nullopt;
    return table.last();
}

} // namespace tavrel
