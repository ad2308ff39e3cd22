#include "platform/linux/atspi_text_source.h"

#include "platform/linux/atspi_call.h"

#include <QStringView>
#include <algorithm>
#include <atspi/atspi.h>
#include <vector>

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

bool isWhitespace(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Following the caret, only whole lines around it are kept, so that a read costs the same in a
// document of ten thousand paragraphs as in one of ten. The readers gather 500 UTF-16 units
// before the cursor and the inspector shows 500 characters before it and 120 after: twice that
// leaves room for characters of two units.
constexpr qsizetype unitsKeptBeforeCaret = 1000;
constexpr qsizetype unitsKeptAfterCaret = 240;

// Flattens the text of an object and its embedded objects, following the caret down into the
// embedded object that holds it.
class Expansion {
public:
    explicit Expansion(AtspiTextSource::OffsetUnit unit) : m_unit(unit) {}

    struct Flat {
        QString text;
        std::optional<qsizetype> caret;
    };

    Flat expand(AtspiAccessible* accessible, int depth, bool followCaret) {
        const std::optional<QString> raw = rawText(accessible, m_unit);
        return raw ? expandText(accessible, *raw, depth, followCaret) : Flat{};
    }

    // The same, for an object whose text is already read.
    Flat expandText(AtspiAccessible* accessible, const QString& raw, int depth, bool followCaret) {
        std::optional<gint> ownCaret;
        if (followCaret) {
            ownCaret = atspiCall([&](GError** error) {
                return atspi_text_get_caret_offset(ATSPI_TEXT(accessible), error);
            });
        }
        Level level{accessible, raw, depth, {}};
        qsizetype character = 0;
        std::optional<qsizetype> caretItem;
        for (qsizetype i = 0; i < raw.size();) {
            if (ownCaret && *ownCaret == character && !caretItem)
                caretItem = level.items.size();
            const qsizetype width = raw.at(i).isHighSurrogate() && i + 1 < raw.size() ? 2 : 1;
            level.items.push_back({i, width, character, std::nullopt, false});
            i += width;
            character += m_unit == AtspiTextSource::OffsetUnit::character ? 1 : width;
        }
        if (ownCaret && *ownCaret == character && !caretItem)
            caretItem = level.items.size();
        if (!caretItem)
            return assemble(level, 0, level.items.size(), std::nullopt);
        return aroundCaret(level, *caretItem);
    }

private:
    struct Item {
        qsizetype index;
        qsizetype width;
        qsizetype character;
        // An embedded object's text, once it is expanded.
        std::optional<Flat> flat;
        bool block = false;
    };
    struct Level {
        AtspiAccessible* accessible;
        QString raw;
        int depth;
        std::vector<Item> items;
    };

    bool isEmbedded(const Level& level, const Item& item) const {
        return level.raw.at(item.index) == objectReplacement && level.depth < maximumExpansionDepth;
    }

    // The item's text: a character as it is, an embedded object expanded (once).
    QStringView textOf(Level& level, qsizetype at, bool followCaret) {
        Item& item = level.items[at];
        if (!isEmbedded(level, item))
            return QStringView(level.raw).mid(item.index, item.width);
        if (!item.flat)
            item.flat = expandEmbedded(level, item, followCaret);
        return item.flat->text;
    }

    Flat expandEmbedded(Level& level, Item& item, bool followCaret) {
        AtspiAccessible* child = embeddedObject(level.accessible, item.character);
        if (!child)
            return {};
        Flat flat;
        if (implements(child, &atspi_accessible_get_text_iface))
            flat = expand(child, level.depth + 1, followCaret);
        if (followCaret && !flat.caret)
            flat.caret = flat.text.size();
        item.block = isBlock(child);
        g_object_unref(child);
        return flat;
    }

    // Whether a line starts at the item: the first, or after a line feed or a block.
    bool startsLine(Level& level, qsizetype at) {
        if (at == 0)
            return true;
        const QStringView previous = textOf(level, at - 1, false);
        return level.items[at - 1].block || previous == QLatin1String("\n");
    }

    Flat aroundCaret(Level& level, qsizetype caretItem) {
        const qsizetype count = qsizetype(level.items.size());
        if (caretItem < count)
            textOf(level, caretItem, true);
        qsizetype first = caretItem;
        qsizetype before = 0;
        bool seenText = false;
        while (first > 0 &&
               !(before >= unitsKeptBeforeCaret && seenText && startsLine(level, first))) {
            const QStringView text = textOf(level, --first, false);
            before += text.size();
            seenText = seenText || !isWhitespace(text);
        }
        qsizetype last = std::min(caretItem + 1, count);
        for (qsizetype after = 0; last < count && after < unitsKeptAfterCaret; ++last)
            after += textOf(level, last, false).size();
        return assemble(level, first, last, caretItem);
    }

    Flat assemble(Level& level, qsizetype first, qsizetype last,
                  std::optional<qsizetype> caretItem) {
        Flat result;
        for (qsizetype at = first; at < last; ++at) {
            const bool atCaret = caretItem == at;
            const QStringView text = textOf(level, at, atCaret);
            const Item& item = level.items[at];
            if (atCaret)
                result.caret = result.text.size() + (item.flat ? item.flat->caret.value_or(0) : 0);
            result.text.append(text);
            const bool followed = item.index + item.width < level.raw.size();
            if (followed && item.block && !result.text.endsWith(QLatin1Char('\n')))
                result.text.append(QLatin1Char('\n'));
        }
        if (caretItem && *caretItem >= last)
            result.caret = result.text.size();
        return result;
    }

    AtspiAccessible* embeddedObject(AtspiAccessible* accessible, qsizetype character) {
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
        if (child && ++m_objects > maximumExpandedObjects) {
            g_object_unref(child);
            return nullptr;
        }
        return child;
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
        const Expansion::Flat flat = Expansion(unit).expandText(accessible, *raw, 0, true);
        source->m_text = flat.text;
        source->m_expanded = true;
        if (flat.caret)
            source->m_selection = TextRange{*flat.caret, 0};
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
