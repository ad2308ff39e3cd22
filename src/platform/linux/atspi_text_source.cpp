#include "platform/linux/atspi_text_source.h"

#include "platform/linux/atspi_call.h"

#include <atspi/atspi.h>

namespace tavrel {

namespace {

constexpr QChar objectReplacement(0xFFFC);
// Embedded objects nest rarely more than a few levels; a cap keeps a cyclic tree finite.
constexpr int maximumExpansionDepth = 16;
constexpr int maximumExpandedObjects = 4000;

QString fromUtf8(gchar* text) {
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

// Drops the U+FEFF that Gecko puts after every character beyond the Basic Multilingual Plane.
QString withoutGeckoPadding(const QString& padded) {
    QString text;
    text.reserve(padded.size());
    for (qsizetype i = 0; i < padded.size(); ++i) {
        if (padded.at(i) == QChar(0xFEFF) && i > 0 && padded.at(i - 1).isLowSurrogate())
            continue;
        text.append(padded.at(i));
    }
    return text;
}

std::optional<QString> rawText(AtspiAccessible* accessible, AtspiTextSource::OffsetUnit unit) {
    AtspiText* text = ATSPI_TEXT(accessible);
    // GTK 4 answers an end offset of -1 with no text: ask for the counted characters.
    const auto count =
        atspiCall([&](GError** error) { return atspi_text_get_character_count(text, error); });
    if (!count)
        return std::nullopt;
    const auto got = atspiCall(
        [&](GError** error) { return atspi_text_get_text(text, 0, std::max(*count, 0), error); });
    if (!got || !*got)
        return std::nullopt;
    const QString read = fromUtf8(*got);
    return unit == AtspiTextSource::OffsetUnit::geckoPadded ? withoutGeckoPadding(read) : read;
}

bool isBlock(AtspiAccessible* accessible) {
    const auto role =
        atspiCall([&](GError** error) { return atspi_accessible_get_role(accessible, error); });
    if (!role)
        return false;
    switch (*role) {
    case ATSPI_ROLE_PARAGRAPH:
    case ATSPI_ROLE_HEADING:
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_LIST_ITEM:
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_BLOCK_QUOTE:
    case ATSPI_ROLE_TABLE_ROW:
    case ATSPI_ROLE_PANEL:
    case ATSPI_ROLE_FORM:
    case ATSPI_ROLE_ARTICLE:
        return true;
    default:
        return false;
    }
}

// Flattens the text of an object and its embedded objects, following the caret down into the
// embedded object that holds it.
class Expansion {
public:
    explicit Expansion(AtspiTextSource::OffsetUnit unit) : m_unit(unit) {}

    QString text;
    std::optional<qsizetype> caret;

    void expand(AtspiAccessible* accessible, int depth, bool followCaret) {
        const std::optional<QString> raw = rawText(accessible, m_unit);
        if (!raw)
            return;
        std::optional<gint> ownCaret;
        if (followCaret) {
            ownCaret = atspiCall([&](GError** error) {
                return atspi_text_get_caret_offset(ATSPI_TEXT(accessible), error);
            });
        }
        qsizetype character = 0;
        for (qsizetype i = 0; i < raw->size();) {
            const bool atCaret = ownCaret && *ownCaret == character;
            if (atCaret && !caret)
                caret = text.size();
            const char32_t scalar = raw->at(i).isHighSurrogate() && i + 1 < raw->size()
                                        ? QChar::surrogateToUcs4(raw->at(i), raw->at(i + 1))
                                        : raw->at(i).unicode();
            const qsizetype width = scalar > 0xFFFF ? 2 : 1;
            if (raw->at(i) == objectReplacement && depth < maximumExpansionDepth)
                expandEmbedded(accessible, character, depth, atCaret, i + width < raw->size());
            else
                text.append(raw->mid(i, width));
            i += width;
            character += m_unit == AtspiTextSource::OffsetUnit::character ? 1 : width;
        }
        if (ownCaret && *ownCaret == character && !caret)
            caret = text.size();
    }

private:
    void expandEmbedded(AtspiAccessible* accessible, qsizetype character, int depth,
                        bool followCaret, bool followed) {
        AtspiHypertext* hypertext = ATSPI_HYPERTEXT(accessible);
        const auto index = atspiCall([&](GError** error) {
            return atspi_hypertext_get_link_index(hypertext, gint(character), error);
        });
        AtspiHyperlink* link = index && *index >= 0
                                   ? atspiCall([&](GError** error) {
                                         return atspi_hypertext_get_link(hypertext, *index, error);
                                     }).value_or(nullptr)
                                   : nullptr;
        AtspiAccessible* child = link ? atspiCall([&](GError** error) {
                                            return atspi_hyperlink_get_object(link, 0, error);
                                        }).value_or(nullptr)
                                      : nullptr;
        if (link)
            g_object_unref(link);
        if (!child || ++m_objects > maximumExpandedObjects) {
            if (child)
                g_object_unref(child);
            return;
        }
        if (followCaret)
            caret.reset();
        if (implements(child, &atspi_accessible_get_text_iface))
            expand(child, depth + 1, followCaret);
        if (followCaret && !caret)
            caret = text.size();
        if (followed && isBlock(child) && !text.endsWith(QLatin1Char('\n')))
            text.append(QLatin1Char('\n'));
        g_object_unref(child);
    }

    AtspiTextSource::OffsetUnit m_unit;
    int m_objects = 0;
};

} // namespace

std::unique_ptr<AtspiTextSource> AtspiTextSource::read(AtspiAccessible* accessible,
                                                       OffsetUnit unit) {
    if (!accessible || !implements(accessible, &atspi_accessible_get_text_iface))
        return nullptr;
    const std::optional<QString> raw = rawText(accessible, unit);
    if (!raw)
        return nullptr;
    std::unique_ptr<AtspiTextSource> source(new AtspiTextSource(accessible, unit));
    if (raw->contains(objectReplacement)) {
        Expansion expansion(unit);
        expansion.expand(accessible, 0, true);
        source->m_text = expansion.text;
        source->m_expanded = true;
        if (expansion.caret)
            source->m_selection = TextRange{*expansion.caret, 0};
        return source;
    }
    source->m_text = *raw;
    if (unit == OffsetUnit::character && raw->size() != raw->toUcs4().size()) {
        for (qsizetype i = 0; i < raw->size(); ++i) {
            source->m_unitOffsets.append(i);
            if (raw->at(i).isHighSurrogate() && i + 1 < raw->size())
                ++i;
        }
    }
    AtspiText* text = ATSPI_TEXT(accessible);
    const auto selections =
        atspiCall([&](GError** error) { return atspi_text_get_n_selections(text, error); });
    if (selections && *selections > 0) {
        const auto range =
            atspiCall([&](GError** error) { return atspi_text_get_selection(text, 0, error); });
        if (range && *range) {
            const qsizetype start = source->unitsFromCharacters((*range)->start_offset);
            const qsizetype end = source->unitsFromCharacters((*range)->end_offset);
            g_free(*range);
            source->m_selection = TextRange{std::min(start, end), std::abs(end - start)};
            return source;
        }
    }
    const auto caret =
        atspiCall([&](GError** error) { return atspi_text_get_caret_offset(text, error); });
    if (caret && *caret >= 0)
        source->m_selection = TextRange{source->unitsFromCharacters(*caret), 0};
    return source;
}

qsizetype AtspiTextSource::unitsFromCharacters(qsizetype characters) const {
    if (m_unitOffsets.isEmpty() || characters < 0)
        return std::min(characters, qsizetype(m_text.size()));
    if (characters >= m_unitOffsets.size())
        return m_text.size();
    return m_unitOffsets.at(characters);
}

qsizetype AtspiTextSource::charactersFromUnits(qsizetype units) const {
    if (m_unitOffsets.isEmpty())
        return units;
    const auto it = std::lower_bound(m_unitOffsets.begin(), m_unitOffsets.end(), units);
    return it - m_unitOffsets.begin();
}

qsizetype AtspiTextSource::objectLength(const QString& text) const {
    return m_unit == OffsetUnit::character ? text.toUcs4().size() : text.size();
}

std::optional<TextRange> AtspiTextSource::feedDelimited(qsizetype offset) const {
    if (offset < 0 || offset > m_text.size())
        return std::nullopt;
    const qsizetype start = offset == 0 ? 0 : m_text.lastIndexOf(QLatin1Char('\n'), offset - 1) + 1;
    const qsizetype feed = m_text.indexOf(QLatin1Char('\n'), offset);
    const qsizetype end = feed < 0 ? m_text.size() : feed + 1;
    return TextRange{start, end - start};
}

std::optional<TextRange> AtspiTextSource::lineAt(qsizetype offset) {
    if (m_expanded || offset < 0 || offset > m_text.size())
        return feedDelimited(offset);
    const qsizetype character = charactersFromUnits(offset);
    const auto range = atspiCall([&](GError** error) {
        return atspi_text_get_string_at_offset(ATSPI_TEXT(m_accessible), gint(character),
                                               ATSPI_TEXT_GRANULARITY_LINE, error);
    });
    if (!range || !*range)
        return feedDelimited(offset);
    const qsizetype start = unitsFromCharacters((*range)->start_offset);
    const qsizetype end = unitsFromCharacters((*range)->end_offset);
    g_free((*range)->content);
    g_free(*range);
    if (start > offset || end < start || (end < offset) ||
        (end == start && !m_text.isEmpty() && offset < m_text.size()))
        return feedDelimited(offset);
    return TextRange{start, end - start};
}

std::optional<TextRange> AtspiTextSource::paragraphAt(qsizetype offset) {
    return feedDelimited(offset);
}

} // namespace tavrel
