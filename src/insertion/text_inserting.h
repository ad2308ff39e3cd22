#pragma once

#include <QString>

namespace tavrel {

// The four ways of putting text into the focused field. Each is synchronous on the main thread
// and says whether the text went in, as far as it can tell.
class TextInserting {
public:
    virtual ~TextInserting() = default;

    virtual bool pasteText(const QString& text) = 0;
    // Pastes, then puts the earlier pasteboard contents back a second later.
    virtual bool pasteTextRestoringClipboard(const QString& text) = 0;
    virtual bool typeTextAsKeystrokes(const QString& text) = 0;
    // Replaces the focused element's selection; false when the element refused the text or
    // did not change, so the caller can paste instead.
    virtual bool insertTextViaAccessibility(const QString& text) = 0;

    // Keys sent while a key of one of Tavrel's own shortcuts is down reach Tavrel itself, not
    // the field: waits a bounded while for those keys to be up; false when one still is.
    virtual bool waitForShortcutRelease() = 0;
    // Puts the text on the pasteboard only, for the user to paste.
    virtual bool copyText(const QString& text) = 0;
};

} // namespace tavrel
