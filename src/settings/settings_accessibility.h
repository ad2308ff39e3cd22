#pragma once

namespace tavrel {

// Registers how the settings' painted controls appear to screen readers (the sidebar rows as
// selectable page tabs, the editable labels as buttons that open their editor, the cue rows as
// radio items). Safe to call often.
void installSettingsAccessibility();

} // namespace tavrel
