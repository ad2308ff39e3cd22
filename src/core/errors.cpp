#include "core/errors.h"

namespace tavrel {

const char* Error::what() const noexcept {
    m_what = localizedDescription().toStdString();
    return m_what.c_str();
}

} // namespace tavrel
