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
    KeySendResult postPasteChord(PasteChord chord) override {
        return send(pasteChordName(chord), true);
    }
    bool canType(const QString& text) override {
        for (const QChar character : untypeable) {
            if (text.contains(character))
                return false;
        }
        return true;
    }
    KeySendResult postText(const QString& text) override {
        return send(QStringLiteral("text:") + text, canType(text));
    }
    KeySendResult postLineBreak() override { return send(QStringLiteral("Shift-Return"), true); }

    QStringList events;
    bool available = true;
    // The keyboard is there, but its events cannot be made.
    bool refusesKeys = false;
    // A key of one of Tavrel's own shortcuts is down.
    bool shortcutHeld = false;
    QString untypeable;

private:
    KeySendResult send(const QString& event, bool canBeMade) {
        if (!available || refusesKeys || !canBeMade)
            return KeySendResult::failed;
        if (shortcutHeld)
            return KeySendResult::shortcutHeld;
        events.append(event);
        return KeySendResult::sent;
    }
};

} // namespace tavrel
