# The tests of a cross build (32-bit Windows), run on the build host under
# CMAKE_CROSSCOMPILING_EMULATOR (Wine), so that a fault only 32 bits or
# Windows show is caught. Included by tests/CMakeLists.txt.
#
# GoogleTest is built for the target from its sources (Debian's googletest
# package ships them). Test cases are listed when ctest runs, under the
# emulator, not at build time. Programs and their DLLs share one folder, where
# Windows looks for a program's DLLs, and carry their C++ runtime in whole.
# Folders left out need the build host: the art generator and the pack tool
# (assets), shell scripts driving the Linux game (bad_files,
# startup_failures), X sessions (e2e), the browser (web) and the source
# reading of the layer check (layers).
set(VALDRIN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")
if(NOT EXISTS ${VALDRIN_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources not found in ${VALDRIN_GOOGLETEST_SOURCE} "
    "(Debian: googletest), or build with -DVALDRIN_TESTS=OFF")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VALDRIN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bin)
add_link_options(-static -static-libgcc -static-libstdc++)

foreach(host_only assets bad_files e2e layers startup_failures web)
  list(REMOVE_ITEM VALDRIN_TEST_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/${host_only})
endforeach()
