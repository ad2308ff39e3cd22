#pragma once

#include "platform/synthetic_keyboard.h"

#include <QStringList>

namespace tavrel {

// Records what would have been sent: "Control-V", "Control+Shift+V", "text:<text>",
// "Shift-Return". Text holding a character of untypeable cannot be typed.
class RecordingSyntheticKeyboard final : public SyntheticKeyboard {
public:
    bool isAvailable() override { return available; }
    bool waitForShortcutRelease() override { return !shortcutHeld; }
    bool postPasteChord(PasteChord chord) override {
        if (!available || refusesKeys)
            return false;
        events.append(pasteChordName(chord));
        return true;
    }
    bool canType(const QString& text) override {
        for (const QChar character : untypeable) {
            if (text.contains(character))
                return false;
        }
        return true;
    }
    bool postText(const QString& text) override {
        if (!available || refusesKeys || !canType(text))
            return false;
        events.append(QStringLiteral("text:") + text);
        return true;
    }
    bool postLineBreak() override {
        if (!available || refusesKeys)
            return false;
        events.append(QStringLiteral("Shift-Return"));
        return true;
    }

    QStringList events;
    bool available = true;
    // The keyboard is there, but its events cannot be made.
    bool refusesKeys = false;
    bool shortcutHeld = false;
    QString untypeable;
};

} // namespace tavrel
