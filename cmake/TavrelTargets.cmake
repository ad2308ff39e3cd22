# Shared build rules: strict warnings for our own code, one library per feature folder,
# Qt Test executables registered with CTest.

function(tavrel_strict target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
endfunction()

# tavrel_feature_library(<name> [LINK <targets...>])
# Builds every .cpp below the calling folder into a static library.
# Folders below it (linux/, memory/) belong to the same library.
function(tavrel_feature_library name)
    cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        # Interfaces only, so far.
        add_library(${name} INTERFACE ${headers})
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_LINK})
        return()
    endif()
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    tavrel_strict(${name})
endfunction()

# tavrel_add_test(<name> SOURCES <files...> LINK <targets...> [DESKTOP])
# Unit tests run with the test-mode switch set and private XDG folders so they never touch
# the user's own settings or data.
function(tavrel_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test tavrel_testsupport ${ARG_LINK})
    tavrel_strict(${name})
    add_test(NAME ${name} COMMAND ${name})
    set(scratch ${CMAKE_BINARY_DIR}/test-home/${name})
    set_tests_properties(${name} PROPERTIES
        TIMEOUT 120
        ENVIRONMENT "XCTestConfigurationFilePath=;QT_QPA_PLATFORM=offscreen;HOME=${scratch};XDG_CONFIG_HOME=${scratch}/config;XDG_DATA_HOME=${scratch}/data;XDG_CACHE_HOME=${scratch}/cache")
endfunction()

# tavrel_add_desktop_test(<name> COMMAND <command...> [TIMEOUT <seconds>])
# Desktop tests run the real program (no test-mode switch) inside the private desktop session
# of tests/desktop/harness.sh: virtual X server, session and accessibility buses, sound server,
# Secret Service. HOME and the XDG folders are the test's own under test-home/, emptied at each
# run and kept afterwards for inspection. Use $<TARGET_FILE:...> to name a built program.
function(tavrel_add_desktop_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "COMMAND" ${ARGN})
    if(NOT ARG_COMMAND)
        message(FATAL_ERROR "tavrel_add_desktop_test(${name}): COMMAND is missing")
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set(scratch ${CMAKE_BINARY_DIR}/test-home/${name})
    add_test(NAME ${name}
        COMMAND ${PROJECT_SOURCE_DIR}/tests/desktop/harness.sh --home ${scratch} -- ${ARG_COMMAND})
    set_tests_properties(${name} PROPERTIES
        LABELS desktop
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "HOME=${scratch};XDG_CONFIG_HOME=${scratch}/config;XDG_DATA_HOME=${scratch}/data;XDG_CACHE_HOME=${scratch}/cache"
        ENVIRONMENT_MODIFICATION "XCTestConfigurationFilePath=unset:")
endfunction()
