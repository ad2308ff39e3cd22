#pragma once

#include <QFont>

namespace tavrel {

// The status text's face: the system font at 11 points, semibold.
QFont statusTextFont();

} // namespace tavrel
