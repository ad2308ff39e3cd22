#pragma once

#include "session/ports/paste_outcome.h"

#include <QString>

namespace tavrel {

// What the bubble says about a paste, and for how long.
struct PasteOutcomeStatus {
    static constexpr double pastedHideDelay = 1.0;
    static constexpr double failedHideDelay = 1.8;
    // The user has something to do: paste the copied text themselves.
    static constexpr double copiedHideDelay = 2.5;

    QString text;
    double hideDelay = failedHideDelay;
    // The bubble's words, and what it leaves out: a clipboard that refused the text after
    // another cause.
    QString logText;
};

PasteOutcomeStatus pasteOutcomeStatus(const PasteOutcome& outcome);

} // namespace tavrel
