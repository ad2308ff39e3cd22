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
         QStringLiteral("Chromium exposes Quill's CSS placeholder as AXValue (dia-quill-case1).")},
        {QStringLiteral("Chromium rich text editor"),
         P::all({P::hasAttribute(QStringLiteral("ChromeAXNodeId")), P::hasChildren()}),
         {M::textMarkerParagraphs, M::childrenTreeWalk, M::nativeValue},
         QStringLiteral("Chromium's AXSelectedTextRange skips paragraph breaks, so the native "
                        "offset drifts one per paragraph (dia-*-case7/8, LinkedIn). Paragraph "
                        "markers read it right and stay under 1 ms in a 1,100-node Outlook "
                        "thread, where the tree walk took 330 ms and misread tables. Inputs and "
                        "textareas have no children and stay native (dia-textarea).")},
        {QStringLiteral("No character cursor"),
         P::not_(P::hasAttribute(QStringLiteral("AXSelectedTextRange"))),
         {M::textMarkerParagraphs, M::textMarkerSelection},
         QStringLiteral("WebKit web areas like Mail's compose body only expose text markers "
                        "(mail-case1\u2026"
                        "11). Text marker selection reads from the document start, so it's only "
                        "the fallback.")},
        {QStringLiteral("Default"),
         P::always(),
         {M::nativeValue},
         QStringLiteral(
             "Correct in TextEdit, Pages, Word, Xcode, and every Safari editor tested.")},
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
