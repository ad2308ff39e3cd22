#include "core/test_mode.h"

#include <cstdlib>

namespace tavrel {

bool isRunningUnderTests() {
    static const bool underTests = std::getenv("XCTestConfigurationFilePath") != nullptr;
    return underTests;
}

} // namespace tavrel
