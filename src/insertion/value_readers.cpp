#include "insertion/value_readers.h"

#include "core/log.h"
#include "insertion/accessibility_reading.h"

namespace tavrel {

namespace {

const Logger log("CursorContextReader");

// Far beyond any editor's paragraph nesting or a long thread, short of a runaway tree.
constexpr int maximumDepth = 64;
constexpr int maximumNodes = 20000;

QString describe(std::optional<qsizetype> value) {
    return value ? QString::number(*value) : QStringLiteral("nil");
}

QString describe(const std::optional<QString>& value) {
    return value ? *value : QStringLiteral("nil");
}

struct Walk {
    qsizetype& cursorPosToCorrect;
    qsizetype& charsCountUntilNow;
    int nodes = 0;

    QList<Line> collect(const AccessibilityElement& element, int depth) {
        ++nodes;
        const auto children = elementArrayAttribute(element, QStringLiteral("AXChildren"));
        if (children && !children->isEmpty() && depth < maximumDepth) {
            QList<Line> lines;
            for (const AccessibilityElement& child : *children) {
                if (nodes >= maximumNodes)
                    break;
                lines += collect(child, depth + 1);
            }
            return lines;
        }
        return {leaf(element)};
    }

    Line leaf(const AccessibilityElement& element) {
        const QString text = leafText(element);
        const std::optional<TextRange> selection = selectedTextRange(element);
        std::optional<qsizetype> pos;
        if (selection)
            pos = selection->location;
        log.info(QStringLiteral("pos=%1 cursorPosToCorrect=%2 charsCountUntilNow=%3")
                     .arg(describe(pos))
                     .arg(cursorPosToCorrect)
                     .arg(charsCountUntilNow));
        if (pos == 0 && charsCountUntilNow != cursorPosToCorrect)
            pos.reset();
        charsCountUntilNow += text.size();
        // One substitution: a "%2" in the field's text is not a place for a count.
        log.info(QStringLiteral("txt=%1 cursorPosToCorrect=%2 charsCountUntilNow=%3")
                     .arg(privateText(text), QString::number(cursorPosToCorrect),
                          QString::number(charsCountUntilNow)));
        if (!text.isEmpty() && cursorPosToCorrect >= charsCountUntilNow) {
            ++cursorPosToCorrect;
            log.info(QStringLiteral("cursorPosToCorrect %1").arg(cursorPosToCorrect));
        }
        ++charsCountUntilNow;
        return {text, pos};
    }
};

} // namespace

std::optional<TextWithCursor> readNativeValue(const AccessibilityElement& element,
                                              qsizetype cursorLocation) {
    const std::optional<QString> value = stringAttribute(element, QStringLiteral("AXValue"));
    if (!value) {
        log.error(QStringLiteral("AX value not set"));
        return std::nullopt;
    }
    return TextWithCursor{*value, cursorLocation};
}

TextWithCursor readChildrenTreeWalk(const AccessibilityElement& element, qsizetype cursorLocation) {
    qsizetype cursorPosToCorrect = cursorLocation;
    qsizetype charsCountUntilNow = 0;
    const QList<Line> lines = collectLines(element, cursorPosToCorrect, charsCountUntilNow);
    log.debug(QStringLiteral("==== LINES ===="));
    QStringList texts;
    for (const Line& line : lines) {
        log.debug(
            QStringLiteral("ln=%1 pos=%2").arg(privateText(line.text), describe(line.cursorPos)));
        texts.append(line.text);
    }
    log.debug(QStringLiteral("==== LINES END ===="));
    const qsizetype cursor = absoluteCursorPosition(lines);
    log.debug(QStringLiteral("cursorPos=%1").arg(cursor));
    return {texts.join(QLatin1Char('\n')), cursor};
}

QList<Line> collectLines(const AccessibilityElement& element, qsizetype& cursorPosToCorrect,
                         qsizetype& charsCountUntilNow) {
    Walk walk{cursorPosToCorrect, charsCountUntilNow};
    return walk.collect(element, 0);
}

QString leafText(const AccessibilityElement& element) {
    const std::optional<QString> role = stringAttribute(element, QStringLiteral("AXRole"));
    if (role == QLatin1String("AXStaticText")) {
        const std::optional<QString> value = stringAttribute(element, QStringLiteral("AXValue"));
        if (value)
            return *value;
        log.error(QStringLiteral("No AXValue for AXStaticText"));
        return {};
    }
    if (role == QLatin1String("AXGroup"))
        return {};
    log.error(QStringLiteral("Text extraction for role %1 : not implemented").arg(describe(role)));
    return {};
}

qsizetype absoluteCursorPosition(const QList<Line>& lines) {
    if (lines.isEmpty())
        return 0;
    qsizetype before = 0;
    qsizetype offset = 0;
    while (before < lines.size() && !lines.at(before).cursorPos) {
        offset += lines.at(before).text.size() + 1;
        ++before;
    }
    log.info(QStringLiteral("linesBefore count %1").arg(before));
    if (before == lines.size()) {
        log.error(QStringLiteral("no line contains cursorPos"));
        return 0;
    }
    const qsizetype position = offset + *lines.at(before).cursorPos;
    log.info(QStringLiteral("Cursor pos %1").arg(position));
    return position;
}

} // namespace tavrel
