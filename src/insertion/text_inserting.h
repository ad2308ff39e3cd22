#pragma once

#include "session/ports/paste_outcome.h"

#include <QString>

namespace tavrel {

// The four ways of putting text into the focused field. Each is synchronous on the main thread
// and says how much of the text went in, as far as it can tell, and where the rest is.
class TextInserting {
public:
    virtual ~TextInserting() = default;

    virtual PasteOutcome pasteText(const QString& text) = 0;
    // Pastes, then puts the earlier pasteboard contents back a second later.
    virtual PasteOutcome pasteTextRestoringClipboard(const QString& text) = 0;
    // Nothing typed and not copied when no key could be sent: the caller may paste instead.
    // Typing stopped later, or by a shortcut's key held down, puts the rest on the clipboard.
    virtual PasteOutcome typeTextAsKeystrokes(const QString& text) = 0;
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
