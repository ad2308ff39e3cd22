#pragma once

#include <QtGlobal>
#include <optional>

namespace tavrel {

// Stored key codes are key positions; the X server numbers the same positions as the
// kernel's evdev codes plus 8, whatever the layout.
std::optional<quint8> x11KeyCode(quint16 virtualKeyCode);
std::optional<quint16> virtualKeyCode(quint8 x11KeyCode);

} // namespace tavrel
