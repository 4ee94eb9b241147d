# Run by cpack after it has installed into its staging folder: Debian keeps
# the commands of a game in /usr/games, so the package's launcher and pack
# tool move there from /usr/bin (a plain cmake --install keeps them in bin/).
# The launcher finds the game through ../lib/valdrin from either folder.
set(stage ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT EXISTS ${stage}/bin/valdrin)
  message(FATAL_ERROR "the launcher is not in ${stage}/bin")
endif()
file(RENAME ${stage}/bin ${stage}/games)
