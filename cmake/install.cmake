# cmake --install: the game and its data folder together under lib/valdrin,
# a launcher in bin/, a desktop entry and an icon under share/. Every
# destination is relative, so DESTDIR and --prefix both work.
set(VALDRIN_INSTALL_DIR lib/valdrin)
install(TARGETS valdrin RUNTIME DESTINATION ${VALDRIN_INSTALL_DIR})
install(TARGETS korvex LIBRARY DESTINATION ${VALDRIN_INSTALL_DIR}/data)
install(FILES ${VALDRIN_DATA_DIR}/data.pak ${VALDRIN_DATA_DIR}/engine.pak
        DESTINATION ${VALDRIN_INSTALL_DIR}/data)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/valdrin.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME valdrin)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/valdrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/art/valdrin.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME valdrin.png)
install(TARGETS valdrin-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
