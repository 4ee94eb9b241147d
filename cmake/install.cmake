# cmake --install: the game and its data folder together under lib/valdrin,
# a launcher in bin/, and under share/ what a desktop and a distribution
# expect: the desktop entry, the icon at four sizes, the AppStream metainfo,
# the manual pages and the copyright file, all under one application id.
# Every destination is relative, so DESTDIR and --prefix both work.
set(VALDRIN_APP_ID org.valdrin.Valdrin)
set(VALDRIN_INSTALL_DIR lib/valdrin)
set(VALDRIN_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The files that carry the release number are written by the configure step.
configure_file(${PROJECT_SOURCE_DIR}/packaging/valdrin.sh ${VALDRIN_PACKAGING_DIR}/valdrin @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${VALDRIN_APP_ID}.metainfo.xml.in
               ${VALDRIN_PACKAGING_DIR}/${VALDRIN_APP_ID}.metainfo.xml @ONLY)
execute_process(COMMAND date -u -R -d "${VALDRIN_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE VALDRIN_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE dateStatus)
if(NOT dateStatus EQUAL 0)
  message(FATAL_ERROR "date cannot write ${VALDRIN_RELEASE_DATE} for the changelog")
endif()
# Manual pages and the changelog are installed compressed, as Debian wants
# them; gzip -n keeps the name and time out, so every build gives the same bytes.
set(VALDRIN_COMPRESSED)
foreach(doc valdrin.6 valdrin-pack.1 changelog)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${doc}.in ${VALDRIN_PACKAGING_DIR}/${doc} @ONLY)
  add_custom_command(OUTPUT ${VALDRIN_PACKAGING_DIR}/${doc}.gz
    COMMAND gzip -9 -n -f -k ${doc}
    DEPENDS ${VALDRIN_PACKAGING_DIR}/${doc}
    WORKING_DIRECTORY ${VALDRIN_PACKAGING_DIR}
    VERBATIM)
  list(APPEND VALDRIN_COMPRESSED ${VALDRIN_PACKAGING_DIR}/${doc}.gz)
endforeach()
add_custom_target(valdrin_packaging_files ALL DEPENDS ${VALDRIN_COMPRESSED})

install(TARGETS valdrin RUNTIME DESTINATION ${VALDRIN_INSTALL_DIR})
install(TARGETS korvex LIBRARY DESTINATION ${VALDRIN_INSTALL_DIR}/data)
install(FILES ${VALDRIN_DATA_DIR}/data.pak ${VALDRIN_DATA_DIR}/engine.pak
        DESTINATION ${VALDRIN_INSTALL_DIR}/data)
install(PROGRAMS ${VALDRIN_PACKAGING_DIR}/valdrin DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS valdrin-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VALDRIN_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VALDRIN_PACKAGING_DIR}/${VALDRIN_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS VALDRIN_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/art/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${VALDRIN_APP_ID}.png)
endforeach()
install(FILES ${VALDRIN_PACKAGING_DIR}/valdrin.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VALDRIN_PACKAGING_DIR}/valdrin-pack.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The copyright file holds both licences: ours and the font's.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${VALDRIN_PACKAGING_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/valdrin)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
