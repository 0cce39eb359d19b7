# Precompiled headers for the test executables: GoogleTest,
# GoogleMock, Qt Widgets and the standard library headers nearly every test file
# includes are compiled once (in lx_pch_tests) and reused by every executable
# through lx_reuse_test_pch(). Parsing them was most of a test file's compile
# time.

set(_lx_test_pch_headers
    <algorithm> <array> <chrono> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <map> <memory> <optional> <set> <sstream> <string>
    <string_view> <thread> <vector>
    <gtest/gtest.h> <gmock/gmock.h>
    <QtWidgets/QtWidgets>)

# Compiler options of every user of the headers (they must match the host's).
set(_lx_pch_options)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Lets ccache cache, on a miss, what the preprocessor makes of a file
    # that uses the precompiled header.
    list(APPEND _lx_pch_options -fpch-preprocess)
endif()

add_executable(lx_pch_tests EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/pch_host.cpp)
# A precompiled header is used only where the macros and code options it was
# made with are the same: every user links Qt Widgets (its macros and -fPIC)
# whether it needs it or not. QtTest stays out: it defines the test folder
# per target.
target_link_libraries(lx_pch_tests PRIVATE Qt6::Widgets GTest::gmock GTest::gtest)
target_precompile_headers(lx_pch_tests PRIVATE ${_lx_test_pch_headers})
target_compile_options(lx_pch_tests PRIVATE ${_lx_pch_options})

# Every executable target defined in DIR and its subfolders reuses the headers.
function(lx_reuse_test_pch dir)
    get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(_t ${_targets})
        get_target_property(_type ${_t} TYPE)
        if(_type STREQUAL "EXECUTABLE" AND NOT _t STREQUAL "lx_pch_tests")
            target_precompile_headers(${_t} REUSE_FROM lx_pch_tests)
            target_link_libraries(${_t} PRIVATE Qt6::Widgets)
            target_compile_options(${_t} PRIVATE ${_lx_pch_options})
        endif()
    endforeach()
    get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(_d ${_subdirs})
        lx_reuse_test_pch(${_d})
    endforeach()
endfunction()
