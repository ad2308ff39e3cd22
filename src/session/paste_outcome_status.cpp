#include "session/paste_outcome_status.h"

namespace tavrel {

namespace {

using Cause = PasteOutcome::Cause;
using Inserted = PasteOutcome::Inserted;

QString causeText(Cause cause) {
    switch (cause) {
    case Cause::shortcutHeld:
        return QStringLiteral("shortcut held");
    case Cause::keysNotSent:
        return QStringLiteral("keys could not be sent");
    case Cause::clipboardRefused:
        return QStringLiteral("clipboard refused the text");
    case Cause::selectionRefused:
        return QStringLiteral("selection refused the text");
    case Cause::accessibilityNotTrusted:
        return QStringLiteral("check Accessibility");
    case Cause::none:
        break;
    }
    return QStringLiteral("unknown cause");
}

QString incompleteText(const PasteOutcome& outcome) {
    const QString cause = causeText(outcome.cause);
    if (outcome.inserted == Inserted::part) {
        return outcome.copied ? QStringLiteral("Typed in part, rest copied (%1)").arg(cause)
                              : QStringLiteral("Typed in part (%1)").arg(cause);
    }
    return outcome.copied ? QStringLiteral("Copied, not pasted (%1)").arg(cause)
                          : QStringLiteral("Paste failed (%1)").arg(cause);
}

} // namespace

PasteOutcomeStatus pasteOutcomeStatus(const PasteOutcome& outcome) {
    if (outcome.inserted == Inserted::all) {
        const QString pasted = QStringLiteral("Pasted");
        return {pasted, PasteOutcomeStatus::pastedHideDelay, pasted};
    }
    const QString text = incompleteText(outcome);
    if (outcome.cause == Cause::accessibilityNotTrusted)
        return {text, PasteOutcomeStatus::failedHideDelay, text};
    if (outcome.copied)
        return {text, PasteOutcomeStatus::copiedHideDelay, text};
    // The text was meant for the clipboard once the first cause stopped it.
    const bool clipboardRefusedToo = outcome.cause != Cause::clipboardRefused;
    return {text, PasteOutcomeStatus::failedHideDelay,
            clipboardRefusedToo ? text + QStringLiteral(", and the clipboard refused the text")
                                : text};
}

} // namespace tavrel
