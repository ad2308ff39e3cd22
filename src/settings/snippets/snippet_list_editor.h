#pragma once

#include "transcription/snippet.h"

namespace tavrel {

class SettingsStore;

// The Snippets tab's operations on "savedSnippets". Keeps no copy: each one decodes the stored
// list, changes it and writes it back whole.
class SnippetListEditor {
public:
    explicit SnippetListEditor(SettingsStore& userDefaults);

    // Outer whitespace dropped, every inner run of whitespace one space.
    static QString collapseWhitespace(const QString& text);
    // Keeps the first of the snippets equal in lowercased trigger, lowercased replacement and flag.
    static QList<Snippet> deduplicateSnippets(const QList<Snippet>& snippets);
    // Whether the collapsed trigger (replacement) is over its limit.
    static bool isKeyTooLong(const QString& key);
    static bool isValueTooLong(const QString& value);
    // Both collapsed texts non-empty and within their limits.
    static bool canAddSnippet(const QString& key, const QString& value);

    // Missing or undecodable bytes read as the empty list.
    QList<Snippet> snippets() const;

    // False when either collapsed text is empty or over its limit (the fields keep their text);
    // true otherwise, also when an equal snippet (ignoring case) was already stored and nothing
    // was written.
    bool addSnippet(const QString& key, const QString& value, bool fullMatch) const;
    // An edit to an empty or too long text stores nothing.
    void editKey(const Snippet& snippet, const QString& newKey) const;
    void editValue(const Snippet& snippet, const QString& newValue) const;
    void toggleFullMatch(const Snippet& snippet, bool fullMatch) const;
    // Removes every exact copy; stores the list even when nothing was removed.
    void removeSnippet(const Snippet& snippet) const;

private:
    void edit(const Snippet& snippet, const QString& text, QString Snippet::*field) const;
    void store(const QList<Snippet>& snippets) const;

    SettingsStore& m_userDefaults;
};

} // namespace tavrel
