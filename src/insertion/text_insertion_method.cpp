#include "insertion/text_insertion_method.h"

namespace tavrel {

const QList<TextInsertionMethod>& TextInsertionMethod::allCases() {
    static const QList<TextInsertionMethod> cases = {paste, pasteRestoringClipboard, typeKeystrokes,
                                                     accessibilityInsert};
    return cases;
}

std::optional<TextInsertionMethod> TextInsertionMethod::fromRawValue(const QString& rawValue) {
    for (const TextInsertionMethod method : allCases()) {
        if (method.rawValue() == rawValue)
            return method;
    }
    return std::nullopt;
}

QString TextInsertionMethod::rawValue() const {
    switch (m_case) {
    case paste:
        break;
    case pasteRestoringClipboard:
        return QStringLiteral("pasteRestoringClipboard");
    case typeKeystrokes:
        return QStringLiteral("typeKeystrokes");
    case accessibilityInsert:
        return QStringLiteral("accessibilityInsert");
    }
    return QStringLiteral("paste");
}

} // namespace tavrel
