#pragma once

#include "platform/synthetic_keyboard.h"

#include <QStringList>

namespace tavrel {

// Records what would have been sent: "Control-V", "text:<text>", "Shift-Return".
class RecordingSyntheticKeyboard final : public SyntheticKeyboard {
public:
    bool isAvailable() override { return available; }
    bool postPasteChord() override {
        if (!available || refusesChord)
            return false;
        events.append(QStringLiteral("Control-V"));
        return true;
    }
    bool postText(const QString& text) override {
        if (!available)
            return false;
        events.append(QStringLiteral("text:") + text);
        return true;
    }
    bool postLineBreak() override {
        if (!available)
            return false;
        events.append(QStringLiteral("Shift-Return"));
        return true;
    }

    QStringList events;
    bool available = true;
    bool refusesChord = false;
};

} // namespace tavrel
