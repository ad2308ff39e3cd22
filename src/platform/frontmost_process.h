#pragma once

#include <QtGlobal>
#include <optional>

namespace tavrel {

// The process that owns the window with the keyboard focus.
class FrontmostProcess {
public:
    virtual ~FrontmostProcess() = default;

    // Nothing when no window has the focus or it names no process.
    virtual std::optional<qint64> processId() = 0;

    // The X server's focused window.
    static FrontmostProcess& system();
};

} // namespace tavrel
