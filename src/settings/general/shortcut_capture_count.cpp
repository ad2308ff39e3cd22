#include "settings/general/shortcut_capture_count.h"

#include "core/notification_hub.h"
#include "shortcuts/shortcut_capture.h"

namespace tavrel {

ShortcutCaptureCount::ShortcutCaptureCount(NotificationHub& hub, QObject* parent)
    : QObject(parent), m_hub(&hub) {}

ShortcutCaptureCount::~ShortcutCaptureCount() {
    if (m_count > 0)
        post(false);
}

void ShortcutCaptureCount::begin() {
    if (++m_count == 1)
        post(true);
}

void ShortcutCaptureCount::end() {
    if (m_count == 0)
        return;
    if (--m_count == 0)
        post(false);
}

bool ShortcutCaptureCount::retainIfCapturing() {
    if (m_count == 0)
        return false;
    ++m_count;
    return true;
}

void ShortcutCaptureCount::post(bool isCapturing) {
    m_hub->post(shortcutCaptureStateDidChange(), {{shortcutCaptureIsCapturingKey(), isCapturing}});
}

} // namespace tavrel
