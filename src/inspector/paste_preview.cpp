#include "inspector/paste_preview.h"

#include "insertion/paste_text_transformer.h"

#include <QSet>

namespace tavrel {

QString productionPasteResult(const CursorContextSnapshot& snapshot, const QString& sampleText) {
    const std::optional<CursorReading> reading = snapshot.productionResolution().reading();
    std::optional<CursorTextContext> context;
    if (reading)
        context = CursorTextContext::fromTextBeforeCursor(reading->textBeforeCursor);
    return PasteTextTransformer::transform(sampleText, context);
}

std::optional<QString> methodPasteResult(const CursorContextSnapshot& snapshot,
                                         CursorContextMethod method, const QString& sampleText) {
    const std::optional<CursorReading> reading = snapshot.reading(method);
    if (!reading)
        return std::nullopt;
    return PasteTextTransformer::transform(
        sampleText, CursorTextContext::fromTextBeforeCursor(reading->textBeforeCursor));
}

bool strategiesDisagree(const CursorContextSnapshot& snapshot) {
    QSet<CursorTextContext> contexts;
    for (const CursorContextMethod method : CursorContextMethod::allCases()) {
        if (method == CursorContextMethod::emptyField)
            continue;
        if (const std::optional<CursorReading> reading = snapshot.reading(method))
            contexts.insert(CursorTextContext::fromTextBeforeCursor(reading->textBeforeCursor));
    }
    return contexts.size() >= 2;
}

} // namespace tavrel
