#pragma once

#include <functional>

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

// Runs beforeClose whenever the window manager asks one of our top-level windows to close (its
// close button), before the toolkit takes the request: the toolkit drops the request while a
// window-modal dialog is over the window. For the window's whole life.
void callBeforeCloseRequests(QWidget* window, std::function<void()> beforeClose);

} // namespace tavrel
