#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <optional>

namespace tavrel {

class ActiveWindowLocator;

struct ScreenArea {
    QRect geometry;
    // Less the panels and docks of the desktop.
    QRect availableGeometry;
    bool primary = false;
};

// The visible frame of the screen that holds the active window (most of it), else of the screen
// under the cursor, else of the primary screen; nothing without screens.
std::optional<QRect> visibleFrameForPlacement(const QList<ScreenArea>& screens,
                                              std::optional<QRect> activeWindow,
                                              std::optional<QPoint> cursor);

// The same for the screens the application sees now.
std::optional<QRect> mainScreenVisibleFrame(const ActiveWindowLocator& locator);

} // namespace tavrel
