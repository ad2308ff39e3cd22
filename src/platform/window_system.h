#pragma once

class QWidget;

namespace tavrel {

// Whether one of our top-level windows appears in the desktop's task bar. Applied at once when
// the window is shown, and on the next show otherwise.
void setShownInTaskbar(QWidget* window, bool shown);

// Marks one of our windows, before it is shown, as an overlay of the whole desktop: on every
// workspace, above full-screen windows, out of the task bar and the window switcher.
void markAsOverlay(QWidget* window);

// Raises window and asks the window manager to give it the focus.
void activateWindow(QWidget* window);

} // namespace tavrel
