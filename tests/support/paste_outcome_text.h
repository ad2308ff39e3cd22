#pragma once

#include "session/ports/paste_outcome.h"

#include <QString>
#include <QTest>

namespace tavrel {

// How a failed comparison shows an outcome.
inline char* toString(const PasteOutcome& outcome) {
    // In the order of the enumerations.
    const char* inserted[] = {"all", "part", "none"};
    const char* causes[] = {"none",        "accessibilityNotTrusted", "shortcutHeld",
                            "keysNotSent", "clipboardRefused",        "selectionRefused"};
    return QTest::toString(QStringLiteral("{inserted %1, copied %2, cause %3}")
                               .arg(QLatin1String(inserted[int(outcome.inserted)]),
                                    outcome.copied ? QStringLiteral("yes") : QStringLiteral("no"),
                                    QLatin1String(causes[int(outcome.cause)])));
}

} // namespace tavrel
