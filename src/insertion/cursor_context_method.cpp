#include "insertion/cursor_context_method.h"

namespace tavrel {

namespace {

struct MethodTexts {
    const char16_t* rawValue;
    const char16_t* displayName;
    const char16_t* summary;
};

// In the order of the cases.
constexpr MethodTexts methodTexts[] = {
    {u"nativeValue", u"AXValue + AXSelectedTextRange",
     u"Full AXValue split at the selection start."},
    {u"childrenTreeWalk", u"Children tree walk",
     u"Rebuilds lines from AXStaticText children, correcting Chromium's offsets. Slow on big "
     u"documents."},
    {u"textMarkerParagraphs", u"TextMarker paragraphs",
     u"Reads the cursor's paragraph (and earlier ones while blank) via text markers. Fast at any "
     u"size."},
    {u"textMarkerSelection", u"TextMarker selection",
     u"AXStringForTextMarkerRange(AXStartTextMarker..cursor). Can span the whole page."},
    {u"cfRangeLines", u"CFRange line by line",
     u"AXLineForIndex + AXRangeForLine + AXStringForRange. Lines joined without \\n."},
    {u"textMarkerLineByIndex", u"TextMarker line by index",
     u"AXLineForTextMarker + AXTextMarkerRangeForLine. Lines joined without \\n."},
    {u"textMarkerLineWalk", u"TextMarker line walk",
     u"AXPreviousLineStartTextMarkerForTextMarker walk. Lines joined without \\n."},
    {u"emptyField", u"Empty field",
     u"Treats the field as empty (placeholder text exposed as value)."},
};

const MethodTexts& textsOf(CursorContextMethod method) {
    return methodTexts[method.value()];
}

} // namespace

const QList<CursorContextMethod>& CursorContextMethod::allCases() {
    static const QList<CursorContextMethod> cases = {
        nativeValue,  childrenTreeWalk,      textMarkerParagraphs, textMarkerSelection,
        cfRangeLines, textMarkerLineByIndex, textMarkerLineWalk,   emptyField,
    };
    return cases;
}

std::optional<CursorContextMethod> CursorContextMethod::fromRawValue(const QString& rawValue) {
    for (const CursorContextMethod method : allCases()) {
        if (method.rawValue() == rawValue)
            return method;
    }
    return std::nullopt;
}

QString CursorContextMethod::rawValue() const {
    return QString::fromUtf16(textsOf(*this).rawValue);
}

QString CursorContextMethod::displayName() const {
    return QString::fromUtf16(textsOf(*this).displayName);
}

QString CursorContextMethod::summary() const {
    return QString::fromUtf16(textsOf(*this).summary);
}

} // namespace tavrel
