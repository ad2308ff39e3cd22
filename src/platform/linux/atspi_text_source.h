#pragma once

#include "platform/text_marker_emulation.h"

#include <QList>
#include <QString>
#include <optional>

typedef struct _AtspiAccessible AtspiAccessible;

namespace tavrel {

// The text of an AT-SPI object in UTF-16 units. Plain text answers its lines from the object's
// line granularity; a text holding embedded objects (U+FFFC) is expanded once through their
// hyperlinks into one flat text whose lines and paragraphs end at line feeds.
class AtspiTextSource final : public EmulatedTextSource {
public:
    // Nothing when the object has no Text interface or its text cannot be read.
    static std::unique_ptr<AtspiTextSource> read(AtspiAccessible* accessible);

    std::optional<QString> text() override { return m_text; }
    std::optional<TextRange> selection() override { return m_selection; }
    std::optional<TextRange> lineAt(qsizetype offset) override;
    std::optional<TextRange> paragraphAt(qsizetype offset) override;
    std::optional<qsizetype> length() override { return m_text.size(); }

    // UTF-16 offset of a character offset of the object's own text, and back.
    qsizetype unitsFromCharacters(qsizetype characters) const;
    qsizetype charactersFromUnits(qsizetype units) const;
    bool isExpanded() const { return m_expanded; }

private:
    explicit AtspiTextSource(AtspiAccessible* accessible) : m_accessible(accessible) {}
    std::optional<TextRange> feedDelimited(qsizetype offset) const;

    AtspiAccessible* m_accessible;
    QString m_text;
    std::optional<TextRange> m_selection;
    bool m_expanded = false;
    // UTF-16 offset of every character, when some character takes two units.
    QList<qsizetype> m_unitOffsets;
};

} // namespace tavrel
