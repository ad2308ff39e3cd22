#pragma once

#include "platform/text_marker_emulation.h"

#include <QList>
#include <QString>

namespace tavrel {

// A text held in memory that answers its value, selection, lines, paragraphs and markers from
// one string, so every reader can be checked against the same text. Paragraphs end after each
// line feed; lines are paragraphs cut every wrapWidth units (0: never).
class MemoryTextDocument final : public EmulatedTextSource {
public:
    explicit MemoryTextDocument(QString text = {}, qsizetype wrapWidth = 0);

    const QString& string() const { return m_text; }
    void setText(QString text);
    // UTF-16 units; nothing for an element without a selection.
    void setSelection(std::optional<TextRange> selection) { m_selection = selection; }
    void setCursor(qsizetype offset) { m_selection = TextRange{offset, 0}; }
    // Replaces the selection (or inserts at the cursor) and puts the cursor after the text.
    bool replaceSelection(const QString& text);

    std::optional<QString> text() override { return m_text; }
    std::optional<TextRange> selection() override { return m_selection; }
    std::optional<TextRange> lineAt(qsizetype offset) override;
    std::optional<TextRange> paragraphAt(qsizetype offset) override;
    std::optional<qsizetype> lineNumberAt(qsizetype offset) override;
    std::optional<TextRange> lineRange(qsizetype line) override;

private:
    void splitLines();
    static std::optional<qsizetype> indexHolding(const QList<TextRange>& ranges, qsizetype offset);

    QString m_text;
    qsizetype m_wrapWidth;
    std::optional<TextRange> m_selection;
    QList<TextRange> m_lines;
    QList<TextRange> m_paragraphs;
};

} // namespace tavrel
