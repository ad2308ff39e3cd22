#pragma once

#include "platform/text_marker_emulation.h"

#include <QList>
#include <QString>
#include <optional>

typedef struct _AtspiAccessible AtspiAccessible;

namespace tavrel {

// The text of an AT-SPI object in UTF-16 units. Plain text answers its lines from the object's
// line granularity; a text holding embedded objects (U+FFFC) is expanded once through their
// hyperlinks into one flat text whose lines and paragraphs end at line feeds. Of a long expanded
// text only whole lines around the caret are kept: its offsets start at the first kept line.
class AtspiTextSource final : public EmulatedTextSource {
public:
    // What the object's offsets count: characters (code points); UTF-16 units, as Qt's do; or
    // Gecko's characters, of a text where every character beyond the Basic Multilingual Plane is
    // followed by a U+FEFF so that they equal UTF-16 units (the padding is dropped here).
    enum class OffsetUnit { character, utf16, geckoPadded };

    // Nothing when the object has no Text interface or its text cannot be read.
    static std::unique_ptr<AtspiTextSource> read(AtspiAccessible* accessible, OffsetUnit unit);

    std::optional<QString> text() override { return m_text; }
    std::optional<TextRange> selection() override { return m_selection; }
    std::optional<TextRange> lineAt(qsizetype offset) override;
    std::optional<TextRange> paragraphAt(qsizetype offset) override;
    std::optional<qsizetype> length() override { return m_text.size(); }

    // UTF-16 offset of a character offset of the object's own text, and back.
    qsizetype unitsFromCharacters(qsizetype characters) const;
    qsizetype charactersFromUnits(qsizetype units) const;
    // The length of a text in the object's own offsets.
    qsizetype objectLength(const QString& text) const;
    bool isExpanded() const { return m_expanded; }

private:
    AtspiTextSource(AtspiAccessible* accessible, OffsetUnit unit)
        : m_accessible(accessible), m_unit(unit) {}
    std::optional<TextRange> feedDelimited(qsizetype offset) const;

    AtspiAccessible* m_accessible;
    OffsetUnit m_unit;
    QString m_text;
    std::optional<TextRange> m_selection;
    bool m_expanded = false;
    // UTF-16 offset of every character, when some character takes two units and the object
    // counts characters.
    QList<qsizetype> m_unitOffsets;
};

} // namespace tavrel
