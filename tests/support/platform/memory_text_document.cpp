#include "support/platform/memory_text_document.h"

#include <algorithm>

namespace tavrel {

MemoryTextDocument::MemoryTextDocument(QString text, qsizetype wrapWidth)
    : m_text(std::move(text)), m_wrapWidth(wrapWidth) {
    splitLines();
}

void MemoryTextDocument::setText(QString text) {
    m_text = std::move(text);
    splitLines();
}

bool MemoryTextDocument::replaceSelection(const QString& text) {
    if (!m_selection || m_selection->location < 0 || m_selection->end() > m_text.size())
        return false;
    m_text.replace(m_selection->location, m_selection->length, text);
    m_selection = TextRange{m_selection->location + text.size(), 0};
    splitLines();
    return true;
}

void MemoryTextDocument::splitLines() {
    m_lines.clear();
    m_paragraphs.clear();
    qsizetype start = 0;
    while (true) {
        const qsizetype feed = m_text.indexOf(QLatin1Char('\n'), start);
        const qsizetype end = feed < 0 ? m_text.size() : feed + 1;
        m_paragraphs.append({start, end - start});
        qsizetype lineStart = start;
        while (m_wrapWidth > 0 && end - lineStart > m_wrapWidth) {
            m_lines.append({lineStart, m_wrapWidth});
            lineStart += m_wrapWidth;
        }
        m_lines.append({lineStart, end - lineStart});
        if (feed < 0)
            break;
        start = end;
    }
}

std::optional<qsizetype> MemoryTextDocument::indexHolding(const QList<TextRange>& ranges,
                                                          qsizetype offset) {
    if (offset < 0 || ranges.isEmpty() || offset > ranges.last().end())
        return std::nullopt;
    const auto it = std::upper_bound(
        ranges.begin(), ranges.end(), offset,
        [](qsizetype value, const TextRange& range) { return value < range.location; });
    return (it - ranges.begin()) - 1;
}

std::optional<TextRange> MemoryTextDocument::lineAt(qsizetype offset) {
    const std::optional<qsizetype> index = indexHolding(m_lines, offset);
    return index ? std::optional<TextRange>(m_lines.at(*index)) : std::nullopt;
}

std::optional<TextRange> MemoryTextDocument::paragraphAt(qsizetype offset) {
    const std::optional<qsizetype> index = indexHolding(m_paragraphs, offset);
    return index ? std::optional<TextRange>(m_paragraphs.at(*index)) : std::nullopt;
}

std::optional<qsizetype> MemoryTextDocument::lineNumberAt(qsizetype offset) {
    return indexHolding(m_lines, offset);
}

std::optional<TextRange> MemoryTextDocument::lineRange(qsizetype line) {
    if (line < 0 || line >= m_lines.size())
        return std::nullopt;
    return m_lines.at(line);
}

} // namespace tavrel
