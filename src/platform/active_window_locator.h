#pragma once

#include <QRect>
#include <optional>

namespace tavrel {

// Where the window that has the keyboard focus lies, in desktop coordinates.
class ActiveWindowLocator {
public:
    virtual ~ActiveWindowLocator() = default;

    // Nothing when no window is active or the desktop does not say which one is.
    virtual std::optional<QRect> activeWindowFrame() const = 0;

    static ActiveWindowLocator& system();
};

} // namespace tavrel
