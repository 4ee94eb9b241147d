# The engine in the browser: a WebAssembly side module written to
# data/korvex.dll, which the game opens by path and binds by name as on the
# desktop. libpng and zlib are linked into it, their symbols hidden. It
# exports the procedures listed in exports.map, as the desktop library does;
# besides them the toolchain exports only what its loader needs to bind the
# module to itself (template functions, functions whose address is taken).
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/exports.map KORVEX_EXPORT_LINES
  REGEX "^[ \t]+[A-Za-z_][A-Za-z0-9_]*;")
set(KORVEX_WEB_EXPORTS "")
foreach(line IN LISTS KORVEX_EXPORT_LINES)
  string(REGEX REPLACE "[^A-Za-z0-9_]" "" name "${line}")
  if(name STREQUAL "")
    continue()
  endif()
  list(APPEND KORVEX_WEB_EXPORTS "_${name}")
endforeach()
list(JOIN KORVEX_WEB_EXPORTS "," KORVEX_WEB_EXPORTS)

add_executable(korvex $<TARGET_OBJECTS:korvex_objects>)
target_link_libraries(korvex PRIVATE PNG::PNG)
target_link_options(korvex PRIVATE -sSIDE_MODULE=2 "-sEXPORTED_FUNCTIONS=${KORVEX_WEB_EXPORTS}")
set_target_properties(korvex PROPERTIES
  SUFFIX ".dll" OUTPUT_NAME korvex
  RUNTIME_OUTPUT_DIRECTORY ${VALDRIN_DATA_DIR}
  LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/exports.map)
add_dependencies(valdrin korvex)
