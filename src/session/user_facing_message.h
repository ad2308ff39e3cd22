#pragma once

#include "core/errors.h"

#include <QString>
#include <exception>

namespace tavrel {

// The one short indicator text for any failure of a session; never empty.
QString userFacingMessage(const std::exception& error);
QString userFacingMessage(const std::exception_ptr& error);

// The text for a failure of the network layer, chosen by its code; never empty.
QString networkErrorMessage(const NetworkError& error);

} // namespace tavrel
