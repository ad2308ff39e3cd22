#pragma once

namespace tavrel {

// True when the process runs under the test runner ("XCTestConfigurationFilePath" present,
// whatever its value). Read once per process; the keychain and model store then stay in memory.
bool isRunningUnderTests();

} // namespace tavrel
