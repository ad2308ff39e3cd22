#pragma once

#include <QString>

namespace tavrel {

// Posted on the default notification hub by the settings window's shortcut recorder when it
// starts and stops recording a shortcut; every global shortcut pauses while the last value
// posted is true.
inline const QString& shortcutCaptureStateDidChange() {
    static const QString name = QStringLiteral("shortcutCapture.stateDidChange");
    return name;
}

// The notification's user-info entry: a Bool, true while a shortcut is being recorded.
inline const QString& shortcutCaptureIsCapturingKey() {
    static const QString key = QStringLiteral("shortcutCapture.isCapturing");
    return key;
}

} // namespace tavrel
