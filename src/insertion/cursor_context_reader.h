#pragma once

#include "core/settings_store.h"
#include "insertion/cursor_context_reading.h"
#include "insertion/paste_place.h"
#include "platform/accessibility_desktop.h"
#include "platform/accessibility_element.h"
#include "platform/running_applications.h"

#include <QString>
#include <optional>

namespace tavrel {

// Reads what stands before the cursor of the focused element of the frontmost application: the
// rule table picks the reading methods for the kind of element, the first that reads wins.
// Also names the place of the paste and keeps the code-editor hints in step; the place is read
// at once only when the code editor's hint needs it.
class CursorContextReader final : public CursorContextReading {
public:
    CursorContextReader(SettingsStore& userDefaults, AccessibilityDesktop& desktop,
                        RunningApplications& applications);

    // The whole report, its place named.
    std::optional<CursorContextReport> read();
    std::optional<Reading> readNamingPlaceLater() override;

    static PastePlace readPlace(const AccessibilityElement& element,
                                RunningApplications& applications);
    // Host of the nearest enclosing web area with an http or https address; the element
    // itself is not examined.
    static std::optional<QString> webAreaHost(const AccessibilityElement& element);
    // True when the code editor's screen-reader mode is off; records or removes the place's hint.
    static bool checkMonacoScreenReaderMode(const AccessibilityElement& element,
                                            const PastePlace& place, SettingsStore& userDefaults);

private:
    SettingsStore& m_userDefaults;
    AccessibilityDesktop& m_desktop;
    RunningApplications& m_applications;
};

} // namespace tavrel
