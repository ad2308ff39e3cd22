#pragma once

namespace tavrel {

// What became of a transcript handed to the paste service: how much of it went in, whether the
// rest waits on the clipboard, and why not all of it went in.
struct PasteOutcome {
    enum class Inserted { all, part, none };

    enum class Cause {
        none,
        accessibilityNotTrusted,
        // A key of Tavrel's own shortcut was down: keys sent would have gone to Tavrel itself.
        shortcutHeld,
        keysNotSent,
        clipboardRefused,
        // The primary selection, which some terminals paste, refused the text.
        selectionRefused,
    };

    Inserted inserted = Inserted::none;
    // Whether the text, or the part not inserted, is on the clipboard for the user to paste. It
    // goes there whenever it could not go in, unless the clipboard refused it or accessibility
    // was not trusted.
    bool copied = false;
    Cause cause = Cause::none;

    static PasteOutcome insertedAll() { return {Inserted::all, false, Cause::none}; }
    static PasteOutcome insertedPart(Cause cause, bool copied) {
        return {Inserted::part, copied, cause};
    }
    static PasteOutcome notInserted(Cause cause, bool copied) {
        return {Inserted::none, copied, cause};
    }

    bool operator==(const PasteOutcome&) const = default;
};

} // namespace tavrel
