# The Windows release: cpack -G ZIP makes valdrin-win32.zip in the build
# folder, one folder valdrin/ holding valdrin.exe, data/korvex.dll, the two
# packs and README.txt, exactly the run folder a player unzips and starts.
set(VALDRIN_ZIP_DIR valdrin)
install(TARGETS valdrin RUNTIME DESTINATION ${VALDRIN_ZIP_DIR})
install(TARGETS korvex RUNTIME DESTINATION ${VALDRIN_ZIP_DIR}/data)
install(FILES ${VALDRIN_DATA_DIR}/data.pak ${VALDRIN_DATA_DIR}/engine.pak
        DESTINATION ${VALDRIN_ZIP_DIR}/data)
# Windows line ends, so that every Notepad shows the lines.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt ${CMAKE_BINARY_DIR}/README.txt
  @ONLY NEWLINE_STYLE WIN32)
install(FILES ${CMAKE_BINARY_DIR}/README.txt DESTINATION ${VALDRIN_ZIP_DIR})

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME valdrin)
set(CPACK_PACKAGE_FILE_NAME valdrin-win32)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
include(CPack)
