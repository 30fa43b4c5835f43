# Shared settings and small helpers so that every target builds the same way and a folder's
# sources are picked up without editing a central list. Every library made through these helpers
# is installed and exported as ZelSDK::<target>, so a new stand-in lands in the package for free.

include(GNUInstallDirs)

set(ZEL_COMMON_DEFINITIONS _TURN_OFF_PLATFORM_STRING)
# Installed headers live under one folder so the stand-ins' folder names (Bedrock/, ...) do not
# spread over a shared include directory.
set(ZEL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ZelSDK)
set(ZEL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZelSDK)
set(ZEL_EXPORT_SET ZelSDKTargets)

# Our own targets only: a host keeps cpprestsdk's U() macro, which no installed header needs.
function(zel_target_defaults target)
    target_compile_features(${target} PUBLIC cxx_std_17)
    target_compile_definitions(${target} PRIVATE ${ZEL_COMMON_DEFINITIONS})
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # Calls into shared libraries (the REST SDK's JSON accessors above all, hundreds for each
    # record a reader reads) jump through the GOT at once instead of through a PLT stub each.
    target_compile_options(${target} PRIVATE -fno-plt)
    if(ZEL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        CXX_EXTENSIONS OFF)
endfunction()

# zel_public_includes(TARGET SCOPE DIR...)
# DIRs as TARGET's public headers: used from the source tree while building, installed into the
# package's include folder and used from there by consumers.
function(zel_public_includes target scope)
    foreach(dir ${ARGN})
        target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${dir}>)
        install(DIRECTORY ${dir}/ DESTINATION ${ZEL_INSTALL_INCLUDEDIR})
    endforeach()
    target_include_directories(${target} ${scope} $<INSTALL_INTERFACE:${ZEL_INSTALL_INCLUDEDIR}>)
endfunction()

# zel_export_library(TARGET)
# Installs TARGET into the package's export set (ZelSDK::TARGET once installed).
function(zel_export_library target)
    # Installed libraries find their siblings beside them. The ABI holds within a minor version,
    # as the package's version file promises.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
        set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
            SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
    endif()
    install(TARGETS ${target} EXPORT ${ZEL_EXPORT_SET}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# zel_shared_library(NAME BUILDING_DEFINE GLOBS glob... INCLUDES dir...)
# A shared library from the globbed sources with the INCLUDES folders public; installed and
# exported with its headers.
function(zel_shared_library target building_define)
    cmake_parse_arguments(ARG "" "" "GLOBS;INCLUDES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_GLOBS})
    add_library(${target} SHARED ${sources})
    target_compile_definitions(${target} PRIVATE ${building_define})
    zel_installed_library(${target} ${ARG_INCLUDES})
endfunction()

# zel_installed_library(TARGET INCLUDE_DIR...)
# The shared settings of an installed library: its public headers, build defaults and export.
function(zel_installed_library target)
    zel_public_includes(${target} PUBLIC ${ARGN})
    zel_target_defaults(${target})
    zel_export_library(${target})
endfunction()

# zel_library_with_internal(NAME BUILDING_DEFINE GLOBS glob... INCLUDES dir...
#                           INTERNAL_INCLUDES dir... PUBLIC lib... PRIVATE lib...)
# The globbed sources compiled once (NAME_objects) into two libraries:
# - NAME, the shared library of zel_shared_library, which exports only what its public headers
#   mark (hidden visibility is the default);
# - NAME_internal, which links the same objects straight into an executable, with the
#   INTERNAL_INCLUDES folders: tests, fuzz targets and benchmarks call what NAME does not export.
# Each object file is linked whole, so objects that only register themselves at load stay in.
function(zel_library_with_internal target building_define)
    cmake_parse_arguments(ARG "" "" "GLOBS;INCLUDES;INTERNAL_INCLUDES;PUBLIC;PRIVATE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_GLOBS})
    set(objects ${target}_objects)
    add_library(${objects} OBJECT ${sources})
    target_include_directories(${objects} PUBLIC ${ARG_INCLUDES} ${ARG_INTERNAL_INCLUDES})
    target_compile_definitions(${objects} PRIVATE ${building_define})
    target_link_libraries(${objects} PUBLIC ${ARG_PUBLIC} ${ARG_PRIVATE})
    zel_target_defaults(${objects})

    add_library(${target} SHARED $<TARGET_OBJECTS:${objects}>)
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    zel_installed_library(${target} ${ARG_INCLUDES})

    add_library(${target}_internal INTERFACE)
    target_link_libraries(${target}_internal INTERFACE ${objects} $<TARGET_OBJECTS:${objects}>)
endfunction()

# zel_header_library(NAME INCLUDES dir...)
# A header-only library, installed and exported like the shared ones.
function(zel_header_library target)
    cmake_parse_arguments(ARG "" "" "INCLUDES" ${ARGN})
    add_library(${target} INTERFACE)
    zel_public_includes(${target} INTERFACE ${ARG_INCLUDES})
    zel_export_library(${target})
endfunction()

# zel_version_header(DIR)
# Writes DIR/ZelSDKVersion.h with the project's version macros; DIR is then a public include
# folder like the others.
function(zel_version_header dir)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/ZelSDKVersion.h.in ${dir}/ZelSDKVersion.h @ONLY)
endfunction()

# zel_install_package(DEPENDENCIES package... PKG_CONFIG_REQUIRES module...
#                     PKG_CONFIG_LIBS library...)
# Writes and installs the package files for everything exported above. Called once, after every
# library is defined. The DEPENDENCIES are the packages whose targets the exported libraries link
# publicly; the package config finds them again for the consumer. The pkg-config file (zelsdk.pc)
# names the PKG_CONFIG_LIBS, the pkg-config modules they need and cpprestsdk, which has no
# pkg-config file of its own.
function(zel_install_package)
    cmake_parse_arguments(ARG "" "" "DEPENDENCIES;PKG_CONFIG_REQUIRES;PKG_CONFIG_LIBS" ${ARGN})
    list(TRANSFORM ARG_PKG_CONFIG_LIBS PREPEND "-l")
    list(JOIN ARG_PKG_CONFIG_LIBS " " ZEL_PC_LIBS)
    list(JOIN ARG_PKG_CONFIG_REQUIRES " " ZEL_PC_REQUIRES)
    get_target_property(cpprest_definitions cpprestsdk::cpprest INTERFACE_COMPILE_DEFINITIONS)
    list(TRANSFORM cpprest_definitions PREPEND "-D")
    list(JOIN cpprest_definitions " " ZEL_PC_DEFINITIONS)
    # Relative to the .pc file's own folder, so the package works wherever it is installed.
    file(RELATIVE_PATH ZEL_PC_PREFIX_FROM_PCDIR /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
    string(REGEX REPLACE "/$" "" ZEL_PC_PREFIX_FROM_PCDIR "${ZEL_PC_PREFIX_FROM_PCDIR}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/zelsdk.pc.in ${PROJECT_BINARY_DIR}/zelsdk.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/zelsdk.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

    include(CMakePackageConfigHelpers)
    set(ZEL_PACKAGE_DEPENDENCIES "")
    foreach(dependency ${ARG_DEPENDENCIES})
        string(APPEND ZEL_PACKAGE_DEPENDENCIES "find_dependency(${dependency})\n")
    endforeach()
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/ZelSDKConfig.cmake.in
        ${PROJECT_BINARY_DIR}/ZelSDKConfig.cmake
        INSTALL_DESTINATION ${ZEL_INSTALL_CMAKEDIR})
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZelSDKConfigVersion.cmake
        COMPATIBILITY SameMinorVersion)
    install(EXPORT ${ZEL_EXPORT_SET} NAMESPACE ZelSDK:: FILE ZelSDKTargets.cmake
        DESTINATION ${ZEL_INSTALL_CMAKEDIR})
    install(FILES ${PROJECT_BINARY_DIR}/ZelSDKConfig.cmake
        ${PROJECT_BINARY_DIR}/ZelSDKConfigVersion.cmake
        DESTINATION ${ZEL_INSTALL_CMAKEDIR})
endfunction()

# zel_test_executable(NAME GLOB LIBS...)
# One GoogleTest executable per folder; each test case becomes a CTest entry labelled with NAME,
# so a run can pick whole executables (ctest -L). Each switches the log capture on before its
# first test.
function(zel_test_executable target glob)
    file(GLOB sources CONFIGURE_DEPENDS ${glob})
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/capture/CaptureOn.cpp)
    zel_target_defaults(${target})
    target_link_libraries(${target} PRIVATE ${ARGN} zel_testing zel_logging GTest::gmock
        GTest::gtest_main)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES TIMEOUT 300 LABELS ${target})
endfunction()
