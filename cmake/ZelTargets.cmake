# Shared settings and small helpers so that every target builds the same way and a folder's
# sources are picked up without editing a central list.

set(ZEL_COMMON_DEFINITIONS _TURN_OFF_PLATFORM_STRING)

function(zel_target_defaults target)
    target_compile_features(${target} PUBLIC cxx_std_17)
    target_compile_definitions(${target} PUBLIC ${ZEL_COMMON_DEFINITIONS})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        CXX_EXTENSIONS OFF)
endfunction()

# zel_shared_library(NAME EXPORT_MACRO_PREFIX DIR [SOURCES_GLOB ...])
# A shared library from DIR/src (or an explicit glob) with DIR/include public.
function(zel_shared_library target building_define)
    cmake_parse_arguments(ARG "" "" "GLOBS;INCLUDES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_GLOBS})
    add_library(${target} SHARED ${sources})
    target_include_directories(${target} PUBLIC ${ARG_INCLUDES})
    target_compile_definitions(${target} PRIVATE ${building_define})
    zel_target_defaults(${target})
endfunction()

# zel_test_executable(NAME GLOB LIBS...)
# One GoogleTest executable per folder; each test case becomes a CTest entry.
function(zel_test_executable target glob)
    file(GLOB sources CONFIGURE_DEPENDS ${glob})
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    zel_target_defaults(${target})
    target_link_libraries(${target} PRIVATE ${ARGN} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
endfunction()
