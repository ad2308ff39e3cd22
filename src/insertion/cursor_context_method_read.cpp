#include "insertion/accessibility_reading.h"
#include "insertion/cursor_context_method.h"
#include "insertion/line_readers.h"
#include "insertion/value_readers.h"

namespace tavrel {

namespace {

std::optional<CursorReading> beforeOnly(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    return CursorReading{*text, std::nullopt};
}

std::optional<CursorReading> split(const std::optional<TextWithCursor>& whole) {
    if (!whole)
        return std::nullopt;
    return CursorReading::splitAtCursor(whole->text, whole->cursorOffset);
}

} // namespace

std::optional<CursorReading> CursorContextMethod::read(const AccessibilityElement& element) const {
    if (m_case == emptyField)
        return CursorReading{QString(), QString()};
    const std::optional<TextRange> selection = selectedTextRange(element);
    const std::optional<qsizetype> cursor =
        selection ? std::optional<qsizetype>(selection->location) : std::nullopt;
    switch (m_case) {
    case nativeValue:
        return cursor ? split(readNativeValue(element, *cursor)) : std::nullopt;
    case childrenTreeWalk:
        return cursor ? split(readChildrenTreeWalk(element, *cursor)) : std::nullopt;
    case textMarkerParagraphs:
        return beforeOnly(readTextMarkerParagraphs(element, readingLimit));
    case textMarkerSelection:
        return beforeOnly(readTextMarkerSelection(element));
    case cfRangeLines:
        return beforeOnly(readCFRangeLines(element, cursor, readingLimit));
    case textMarkerLineByIndex:
        return beforeOnly(readTextMarkerLineByIndex(element, readingLimit));
    case textMarkerLineWalk:
        return beforeOnly(readTextMarkerLineWalk(element, readingLimit));
    case emptyField:
        break;
    }
    return std::nullopt;
}

} // namespace tavrel
