#include "insertion/line_readers.h"

#include "core/log.h"
#include "insertion/accessibility_reading.h"

#include <QStringList>
#include <algorithm>

namespace tavrel {

namespace {

const Logger log("CursorContextReader");

constexpr int maximumLines = 4096;
constexpr int maximumParagraphSteps = 50;
constexpr int maximumAncestors = 40;

QString yesNo(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Lines read from the cursor backwards, put back in document order at the end.
class LineCollection {
public:
    void add(const QString& line) {
        m_lines.append(line);
        m_total += line.size();
    }
    qsizetype total() const { return m_total; }
    qsizetype count() const { return m_lines.size(); }
    std::optional<QString> result() const {
        if (m_lines.isEmpty())
            return std::nullopt;
        QString joined;
        for (auto it = m_lines.crbegin(); it != m_lines.crend(); ++it)
            joined += *it;
        return joined;
    }

private:
    QStringList m_lines;
    qsizetype m_total = 0;
};

std::optional<TextMarkerRange> rangeOf(const AccessibilityValue& value) {
    return value.as<TextMarkerRange>();
}

void logLine(const char* prefix, qint64 index, const QString& label, const QString& text) {
    log.debug(QStringLiteral("%1 line[%2] (%3) len=%4 text=%5")
                  .arg(QLatin1String(prefix))
                  .arg(index)
                  .arg(label)
                  .arg(text.size())
                  .arg(privateText(text)));
}

bool isLineBreakScalar(char32_t scalar) {
    return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 ||
           scalar == 0x2029;
}

bool isBlank(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Removes trailing line breaks; a character is judged by its first scalar.
QString withoutTrailingLineBreaks(QString text) {
    while (!text.isEmpty()) {
        const qsizetype last = text.size() - 1;
        const qsizetype start =
            last > 0 && text.at(last).isLowSurrogate() && text.at(last - 1).isHighSurrogate()
                ? last - 1
                : last;
        if (!isLineBreakScalar(text.mid(start).toUcs4().value(0)))
            break;
        text.truncate(start);
    }
    return text;
}

void textMarkerSelectionString(const AccessibilityElement& element, const QString& label,
                               const TextMarker& from, const TextMarker& to) {
    const std::optional<TextMarkerRange> range = textMarkerRangeCreate(from, to);
    if (!range) {
        log.debug(QStringLiteral("[TextMarkerSelection] AXStringForTextMarkerRange [%1] range "
                                 "create failed")
                      .arg(label));
        return;
    }
    const std::optional<QString> text = stringForTextMarkerRange(element, *range);
    if (!text) {
        log.debug(
            QStringLiteral("[TextMarkerSelection] AXStringForTextMarkerRange [%1] unavailable")
                .arg(label));
        return;
    }
    log.debug(
        QStringLiteral("[TextMarkerSelection] AXStringForTextMarkerRange [%1] len=%2 content=%3")
            .arg(label)
            .arg(text->size())
            .arg(privateText(*text)));
}

} // namespace

std::optional<QString> readCFRangeLines(const AccessibilityElement& element,
                                        std::optional<qsizetype> cursorIndex, qsizetype limit) {
    log.debug(QStringLiteral("[CFRangeLines] === Line-by-line via CFRange path ==="));
    const QSet<QString> names = parameterizedAttributeNames(element);
    const bool lineForIndexSupported = names.contains(QStringLiteral("AXLineForIndex"));
    const bool rangeForLineSupported = names.contains(QStringLiteral("AXRangeForLine"));
    log.debug(
        QStringLiteral("[CFRangeLines] support: AXLineForIndex=%1 AXRangeForLine=%2 cursorPos=%3")
            .arg(yesNo(lineForIndexSupported), yesNo(rangeForLineSupported),
                 cursorIndex ? QString::number(*cursorIndex) : QStringLiteral("<n/a>")));
    if (!cursorIndex || !lineForIndexSupported || !rangeForLineSupported)
        return std::nullopt;
    const std::optional<qint64> cursorLine = lineForIndex(element, *cursorIndex);
    if (!cursorLine) {
        log.debug(QStringLiteral("[CFRangeLines] AXLineForIndex(cursorPos) returned nil"));
        return std::nullopt;
    }
    log.debug(
        QStringLiteral("[CFRangeLines] AXLineForIndex(%1)=%2").arg(*cursorIndex).arg(*cursorLine));
    if (*cursorLine < 0 || limit < 1)
        return std::nullopt;
    LineCollection lines;
    for (qint64 n = *cursorLine;;) {
        const std::optional<TextRange> range = rangeForLine(element, n);
        if (!range) {
            log.debug(QStringLiteral("[CFRangeLines] AXRangeForLine(%1)=<n/a>").arg(n));
            break;
        }
        log.debug(QStringLiteral("[CFRangeLines] line[%1] AXRangeForLine location=%2 length=%3")
                      .arg(n)
                      .arg(range->location)
                      .arg(range->length));
        const bool isCursorLine = n == *cursorLine;
        const qsizetype length =
            isCursorLine ? std::max<qsizetype>(*cursorIndex - range->location, 0) : range->length;
        const std::optional<QString> text = stringForRange(element, range->location, length);
        if (!text) {
            log.debug(QStringLiteral("[CFRangeLines] line[%1] AXStringForRange=<n/a>").arg(n));
            break;
        }
        logLine("[CFRangeLines]", n,
                isCursorLine ? QStringLiteral("lineStart..cursor") : QStringLiteral("fullLine"),
                *text);
        lines.add(*text);
        --n;
        if (n < 0 || lines.total() >= limit || lines.count() >= maximumLines)
            break;
    }
    return lines.result();
}

std::optional<QString> readTextMarkerLineByIndex(const AccessibilityElement& element,
                                                 qsizetype limit) {
    log.debug(QStringLiteral(
        "[TextMarkerLineByIndex] === Line-by-line via TextMarker (by index) path ==="));
    const QSet<QString> names = parameterizedAttributeNames(element);
    const bool lineForMarker = names.contains(QStringLiteral("AXLineForTextMarker"));
    const bool rangeForLine = names.contains(QStringLiteral("AXTextMarkerRangeForLine"));
    const bool stringForMarkers = names.contains(QStringLiteral("AXStringForTextMarkerRange"));
    const bool markerForIndex = names.contains(QStringLiteral("AXTextMarkerForIndex"));
    log.debug(QStringLiteral("[TextMarkerLineByIndex] support: AXLineForTextMarker=%1 "
                             "AXTextMarkerRangeForLine=%2 AXStringForTextMarkerRange=%3 "
                             "AXTextMarkerForIndex=%4")
                  .arg(yesNo(lineForMarker), yesNo(rangeForLine), yesNo(stringForMarkers),
                       yesNo(markerForIndex)));
    const std::optional<TextMarker> cursor = lineForMarker && rangeForLine && stringForMarkers
                                                 ? cursorTextMarker(element)
                                                 : std::nullopt;
    if (!cursor) {
        log.debug(
            QStringLiteral("[TextMarkerLineByIndex] cursor marker or required params missing"));
        return std::nullopt;
    }
    const std::optional<qint64> cursorLine = lineForTextMarker(element, *cursor);
    if (!cursorLine) {
        log.debug(QStringLiteral("[TextMarkerLineByIndex] AXLineForTextMarker(cursor)=<n/a>"));
        return std::nullopt;
    }
    log.debug(
        QStringLiteral("[TextMarkerLineByIndex] AXLineForTextMarker(cursor)=%1").arg(*cursorLine));
    qint64 lowestLine = 0;
    const std::optional<AccessibilityValue> first =
        markerForIndex ? firstTextMarker(element) : std::nullopt;
    const std::optional<TextMarker> firstMarker = first ? first->as<TextMarker>() : std::nullopt;
    const std::optional<qint64> firstLine =
        firstMarker ? lineForTextMarker(element, *firstMarker) : std::nullopt;
    if (firstLine) {
        lowestLine = *firstLine;
        log.debug(QStringLiteral("[TextMarkerLineByIndex] AXTextMarkerForIndex(0).line=%1")
                      .arg(lowestLine));
    } else {
        log.debug(QStringLiteral("[TextMarkerLineByIndex] lower-bound line=0 (fallback)"));
    }
    LineCollection lines;
    for (qint64 n = *cursorLine;
         n >= lowestLine && lines.total() < limit && lines.count() < maximumLines; --n) {
        std::optional<TextMarkerRange> range = rangeOf(
            element.parameterizedAttributeValue(QStringLiteral("AXTextMarkerRangeForLine"), n));
        if (!range) {
            log.debug(QStringLiteral("[TextMarkerLineByIndex] line[%1] range=<n/a>").arg(n));
            break;
        }
        const bool isCursorLine = lines.count() == 0;
        if (isCursorLine) {
            range = textMarkerRangeCreate(textMarkerRangeStartMarker(*range), *cursor);
            if (!range) {
                log.debug(QStringLiteral("[TextMarkerLineByIndex] line[%1] cursor sub-range failed")
                              .arg(*cursorLine));
                break;
            }
        }
        const std::optional<QString> text = stringForTextMarkerRange(element, *range);
        if (!text) {
            log.debug(QStringLiteral("[TextMarkerLineByIndex] line[%1] string=<n/a>").arg(n));
            break;
        }
        logLine("[TextMarkerLineByIndex]", n,
                isCursorLine ? QStringLiteral("lineStart..cursor") : QStringLiteral("fullLine"),
                *text);
        lines.add(*text);
    }
    return lines.result();
}

std::optional<QString> readTextMarkerLineWalk(const AccessibilityElement& element,
                                              qsizetype limit) {
    log.debug(QStringLiteral(
        "[TextMarkerLineWalk] === Line-by-line via TextMarker (sequential walk) path ==="));
    const QSet<QString> names = parameterizedAttributeNames(element);
    const bool lineRangeForMarker =
        names.contains(QStringLiteral("AXLineTextMarkerRangeForTextMarker"));
    const bool previousLineStart =
        names.contains(QStringLiteral("AXPreviousLineStartTextMarkerForTextMarker"));
    const bool stringForMarkers = names.contains(QStringLiteral("AXStringForTextMarkerRange"));
    log.debug(
        QStringLiteral("[TextMarkerLineWalk] support: AXLineTextMarkerRangeForTextMarker=%1 "
                       "AXPreviousLineStartTextMarkerForTextMarker=%2 "
                       "AXStringForTextMarkerRange=%3")
            .arg(yesNo(lineRangeForMarker), yesNo(previousLineStart), yesNo(stringForMarkers)));
    const std::optional<TextMarker> cursor =
        lineRangeForMarker && previousLineStart && stringForMarkers ? cursorTextMarker(element)
                                                                    : std::nullopt;
    if (!cursor) {
        log.debug(QStringLiteral("[TextMarkerLineWalk] cursor marker or required params missing"));
        return std::nullopt;
    }
    const std::optional<TextMarkerRange> cursorLine = rangeOf(element.parameterizedAttributeValue(
        QStringLiteral("AXLineTextMarkerRangeForTextMarker"), *cursor));
    if (!cursorLine) {
        log.debug(QStringLiteral(
            "[TextMarkerLineWalk] AXLineTextMarkerRangeForTextMarker(cursor)=<n/a>"));
        return std::nullopt;
    }
    TextMarker current = textMarkerRangeStartMarker(*cursorLine);
    LineCollection lines;
    const std::optional<TextMarkerRange> cut = textMarkerRangeCreate(current, *cursor);
    const std::optional<QString> cursorText =
        cut ? stringForTextMarkerRange(element, *cut) : std::nullopt;
    if (cursorText) {
        log.debug(
            QStringLiteral("[TextMarkerLineWalk] cursor-line (lineStart..cursor) len=%1 text=%2")
                .arg(cursorText->size())
                .arg(privateText(*cursorText)));
        lines.add(*cursorText);
    } else {
        log.debug(QStringLiteral("[TextMarkerLineWalk] cursor-line range/string=<n/a>"));
    }
    for (qint64 step = 1; lines.total() < limit && step <= maximumLines; ++step) {
        const std::optional<TextMarker> previous =
            element
                .parameterizedAttributeValue(
                    QStringLiteral("AXPreviousLineStartTextMarkerForTextMarker"), current)
                .as<TextMarker>();
        if (!previous) {
            log.debug(
                QStringLiteral("[TextMarkerLineWalk] step[%1] previousLineStart=<n/a>").arg(step));
            break;
        }
        const std::optional<TextMarkerRange> lineRange =
            rangeOf(element.parameterizedAttributeValue(
                QStringLiteral("AXLineTextMarkerRangeForTextMarker"), *previous));
        if (!lineRange) {
            log.debug(
                QStringLiteral("[TextMarkerLineWalk] step[%1] lineRange(prev)=<n/a>").arg(step));
            break;
        }
        const std::optional<QString> text = stringForTextMarkerRange(element, *lineRange);
        if (!text) {
            log.debug(QStringLiteral("[TextMarkerLineWalk] step[%1] string(prev)=<n/a>").arg(step));
            break;
        }
        log.debug(QStringLiteral("[TextMarkerLineWalk] step[%1] (fullLine) len=%2 text=%3")
                      .arg(step)
                      .arg(text->size())
                      .arg(privateText(*text)));
        lines.add(*text);
        current = *previous;
    }
    return lines.result();
}

std::optional<QString> readTextMarkerParagraphs(const AccessibilityElement& element,
                                                qsizetype limit) {
    const std::optional<TextMarker> cursor = cursorTextMarker(element);
    const std::optional<TextMarkerRange> paragraph =
        cursor ? rangeOf(element.parameterizedAttributeValue(
                     QStringLiteral("AXParagraphTextMarkerRangeForTextMarker"), *cursor))
               : std::nullopt;
    if (!paragraph) {
        log.debug(QStringLiteral("[TextMarkerParagraphs] cursor or paragraph range unavailable"));
        return std::nullopt;
    }
    TextMarker earliest = textMarkerRangeStartMarker(*paragraph);
    const std::optional<TextMarkerRange> cut = textMarkerRangeCreate(earliest, *cursor);
    QString text = cut ? stringForTextMarkerRange(element, *cut).value_or(QString()) : QString();
    int steps = 0;
    while (isBlank(text) && text.size() < limit && steps < maximumParagraphSteps) {
        ++steps;
        const std::optional<TextMarker> previous =
            element
                .parameterizedAttributeValue(QStringLiteral("AXPreviousTextMarkerForTextMarker"),
                                             earliest)
                .as<TextMarker>();
        if (!previous || !isInsideElement(*previous, element))
            break;
        const std::optional<TextMarkerRange> previousParagraph =
            rangeOf(element.parameterizedAttributeValue(
                QStringLiteral("AXParagraphTextMarkerRangeForTextMarker"), *previous));
        if (!previousParagraph)
            break;
        const TextMarker start = textMarkerRangeStartMarker(*previousParagraph);
        if (start == earliest)
            break;
        const QString previousText =
            stringForTextMarkerRange(element, *previousParagraph).value_or(QString());
        text = withoutTrailingLineBreaks(previousText) + QLatin1Char('\n') + text;
        earliest = start;
    }
    log.debug(QStringLiteral("[TextMarkerParagraphs] paragraphs=%1 len=%2 text=%3")
                  .arg(steps + 1)
                  .arg(text.size())
                  .arg(privateText(text)));
    return text;
}

bool isInsideElement(const TextMarker& marker, const AccessibilityElement& element) {
    std::optional<AccessibilityElement> current = elementForTextMarker(element, marker);
    for (int compared = 0; current && compared < maximumAncestors; ++compared) {
        if (*current == element)
            return true;
        current = elementAttribute(*current, QStringLiteral("AXParent"));
    }
    return false;
}

std::optional<QString> readTextMarkerSelection(const AccessibilityElement& element) {
    log.debug(QStringLiteral(
        "[TextMarkerSelection] === TextMarker (HIServices SPI) cursor-context path ==="));
    const QSet<QString> names = attributeNames(element);
    const QSet<QString> parameterized = parameterizedAttributeNames(element);
    const bool hasStart = names.contains(QStringLiteral("AXStartTextMarker"));
    const bool hasEnd = names.contains(QStringLiteral("AXEndTextMarker"));
    const bool stringForMarkers =
        parameterized.contains(QStringLiteral("AXStringForTextMarkerRange"));
    log.debug(
        QStringLiteral("[TextMarkerSelection] support: AXStartTextMarker=%1 AXEndTextMarker=%2 "
                       "AXSelectedTextMarkerRange=%3 AXStringForTextMarkerRange=%4")
            .arg(yesNo(hasStart), yesNo(hasEnd),
                 yesNo(names.contains(QStringLiteral("AXSelectedTextMarkerRange"))),
                 yesNo(stringForMarkers)));
    if (!stringForMarkers)
        return std::nullopt;
    const std::optional<TextMarker> start =
        hasStart ? element.attributeValue(QStringLiteral("AXStartTextMarker")).as<TextMarker>()
                 : std::nullopt;
    const std::optional<TextMarker> end =
        hasEnd ? element.attributeValue(QStringLiteral("AXEndTextMarker")).as<TextMarker>()
               : std::nullopt;
    const std::optional<TextMarker> cursor = cursorTextMarker(element);
    const auto got = [](bool present) {
        return present ? QStringLiteral("<got>") : QStringLiteral("<n/a>");
    };
    log.debug(QStringLiteral("[TextMarkerSelection] markers: start=%1 end=%2 cursor=%3")
                  .arg(got(bool(start)), got(bool(end)), got(bool(cursor))));
    // The diagnostic readings can span the whole page: only made when someone reads them.
    const bool diagnose = log.category().isDebugEnabled();
    if (diagnose && start && end)
        textMarkerSelectionString(element, QStringLiteral("WHOLE"), *start, *end);
    if (!cursor)
        return std::nullopt;
    if (diagnose && start)
        textMarkerSelectionString(element, QStringLiteral("PREFIX"), *start, *cursor);
    if (diagnose && end)
        textMarkerSelectionString(element, QStringLiteral("SUFFIX"), *cursor, *end);
    if (!start)
        return std::nullopt;
    const std::optional<TextMarkerRange> range = textMarkerRangeCreate(*start, *cursor);
    if (!range)
        return std::nullopt;
    return stringForTextMarkerRange(element, *range);
}

} // namespace tavrel
