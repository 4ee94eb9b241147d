# cpack -G DEB: a Debian package of what cmake --install puts under /usr.
# Its dependencies come from dpkg-shlibdeps reading the game, the engine and
# the pack tool, so they name exactly the libraries these link against.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME valdrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Valdrin developers")
set(CPACK_PACKAGE_CONTACT "The Valdrin developers <developers@valdrin.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trench defence game against tank columns")
set(CPACK_PACKAGE_DESCRIPTION
  "Valdrin is a single-player 2D defence game. You hold three rows of twelve\n"
  "trench cells at the bottom of the battlefield while tank columns roll down\n"
  "twelve lanes. Spend money on soldiers, oil derricks, cartridges and four\n"
  "skills, and hold out until round 30.\n"
  "\n"
  "The game runs on Korvex, its own small 2D engine on SDL2, and every picture is\n"
  "drawn by the game's own art generator.")
string(CONCAT CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://valdrin.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_layout.cmake)
include(CPack)
