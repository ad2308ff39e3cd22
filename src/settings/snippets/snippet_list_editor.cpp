#include "settings/snippets/snippet_list_editor.h"

#include "core/unicode_text.h"

#include <QRegularExpression>
#include <algorithm>

namespace tavrel {

SnippetListEditor::SnippetListEditor(SettingsStore& userDefaults) : m_userDefaults(userDefaults) {}

QString SnippetListEditor::collapseWhitespace(const QString& text) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    return text.split(whitespace, Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

QList<Snippet> SnippetListEditor::deduplicateSnippets(const QList<Snippet>& snippets) {
    QList<Snippet> kept;
    for (const Snippet& snippet : snippets) {
        const Snippet identity{snippet.key.toLower(), snippet.value.toLower(), snippet.fullMatch};
        const bool seen = std::any_of(kept.cbegin(), kept.cend(), [&](const Snippet& other) {
            return Snippet{other.key.toLower(), other.value.toLower(), other.fullMatch} == identity;
        });
        if (!seen)
            kept << snippet;
    }
    return kept;
}

bool SnippetListEditor::isKeyTooLong(const QString& key) {
    return characterCount(collapseWhitespace(key)) > Snippet::maximumKeyLength;
}

bool SnippetListEditor::isValueTooLong(const QString& value) {
    return characterCount(collapseWhitespace(value)) > Snippet::maximumValueLength;
}

bool SnippetListEditor::canAddSnippet(const QString& key, const QString& value) {
    return !collapseWhitespace(key).isEmpty() && !collapseWhitespace(value).isEmpty() &&
           !isKeyTooLong(key) && !isValueTooLong(value);
}

QList<Snippet> SnippetListEditor::snippets() const {
    return snippetStore(m_userDefaults).load().value_or(QList<Snippet>{});
}

bool SnippetListEditor::addSnippet(const QString& key, const QString& value, bool fullMatch) const {
    if (!canAddSnippet(key, value))
        return false;
    const QString newKey = collapseWhitespace(key);
    const QString newValue = collapseWhitespace(value);
    QList<Snippet> list = snippets();
    const bool stored = std::any_of(list.cbegin(), list.cend(), [&](const Snippet& snippet) {
        return snippet.key.compare(newKey, Qt::CaseInsensitive) == 0 &&
               snippet.value.compare(newValue, Qt::CaseInsensitive) == 0 &&
               snippet.fullMatch == fullMatch;
    });
    if (!stored) {
        list << Snippet{newKey, newValue, fullMatch};
        store(list);
    }
    return true;
}

void SnippetListEditor::editKey(const Snippet& snippet, const QString& newKey) const {
    if (!isKeyTooLong(newKey))
        edit(snippet, newKey, &Snippet::key);
}

void SnippetListEditor::editValue(const Snippet& snippet, const QString& newValue) const {
    if (!isValueTooLong(newValue))
        edit(snippet, newValue, &Snippet::value);
}

void SnippetListEditor::edit(const Snippet& snippet, const QString& text,
                             QString Snippet::*field) const {
    QList<Snippet> list = snippets();
    const auto found = std::find(list.begin(), list.end(), snippet);
    const QString collapsed = collapseWhitespace(text);
    if (found == list.end() || collapsed.isEmpty())
        return;
    (*found).*field = collapsed;
    store(deduplicateSnippets(list));
}

void SnippetListEditor::toggleFullMatch(const Snippet& snippet, bool fullMatch) const {
    QList<Snippet> list = snippets();
    const auto found = std::find(list.begin(), list.end(), snippet);
    if (found == list.end())
        return;
    found->fullMatch = fullMatch;
    store(deduplicateSnippets(list));
}

void SnippetListEditor::removeSnippet(const Snippet& snippet) const {
    QList<Snippet> list = snippets();
    list.removeAll(snippet);
    store(list);
}

void SnippetListEditor::store(const QList<Snippet>& snippets) const {
    snippetStore(m_userDefaults).save(snippets);
}

} // namespace tavrel
