#include "feedback/indicator_screen.h"

#include "platform/active_window_locator.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace tavrel {

namespace {

long long overlapArea(const QRect& a, const QRect& b) {
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : (long long)common.width() * common.height();
}

} // namespace

std::optional<QRect> visibleFrameForPlacement(const QList<ScreenArea>& screens,
                                              std::optional<QRect> activeWindow,
                                              std::optional<QPoint> cursor) {
    if (screens.isEmpty())
        return std::nullopt;
    if (activeWindow && activeWindow->isValid()) {
        const ScreenArea* best = nullptr;
        long long bestArea = 0;
        for (const ScreenArea& screen : screens) {
            const long long area = overlapArea(screen.geometry, *activeWindow);
            if (area > bestArea) {
                best = &screen;
                bestArea = area;
            }
        }
        if (best)
            return best->availableGeometry;
    }
    if (cursor)
        for (const ScreenArea& screen : screens)
            if (screen.geometry.contains(*cursor))
                return screen.availableGeometry;
    for (const ScreenArea& screen : screens)
        if (screen.primary)
            return screen.availableGeometry;
    return screens.first().availableGeometry;
}

std::optional<QRect> mainScreenVisibleFrame(const ActiveWindowLocator& locator) {
    QList<ScreenArea> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens())
        screens << ScreenArea{screen->geometry(), screen->availableGeometry(), screen == primary};
    return visibleFrameForPlacement(screens, locator.activeWindowFrame(), QCursor::pos());
}

} // namespace tavrel
