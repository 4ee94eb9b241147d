# The game in the browser (scripts/build-web.sh): the game is the main module
# and holds SDL2 whole, because the engine, a side module at data/korvex.dll
# in the preloaded files, binds to SDL2 only when the game opens it. The
# packs come from a native build (the art generator runs on the build host):
# VALDRIN_WEB_PACKS names the folder that holds data.pak and engine.pak.
set(VALDRIN_WEB_PACKS "" CACHE PATH "Folder holding data.pak and engine.pak from a native build")
if(NOT EXISTS "${VALDRIN_WEB_PACKS}/data.pak" OR NOT EXISTS "${VALDRIN_WEB_PACKS}/engine.pak")
  message(FATAL_ERROR "VALDRIN_WEB_PACKS (${VALDRIN_WEB_PACKS}) must hold data.pak and "
    "engine.pak from a native build")
endif()
find_package(SDL2 REQUIRED CONFIG)
# The game's target lives in another folder, which does not see SDL2's
# imported target: the archive is named by its path.
get_target_property(sdl2_archive SDL2::SDL2-static IMPORTED_LOCATION_RELEASE)
if(NOT sdl2_archive)
  get_target_property(sdl2_archive SDL2::SDL2-static IMPORTED_LOCATION)
endif()
set(VALDRIN_WEB_PAGE_DIR ${CMAKE_BINARY_DIR}/valdrin-web CACHE PATH "Where the page is written")

foreach(pack data.pak engine.pak)
  configure_file(${VALDRIN_WEB_PACKS}/${pack} ${VALDRIN_DATA_DIR}/${pack} COPYONLY)
endforeach()

set(web_dir ${PROJECT_SOURCE_DIR}/web)
set_target_properties(valdrin PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${VALDRIN_WEB_PAGE_DIR}
  LINK_DEPENDS "${web_dir}/preload_engine.js;${VALDRIN_DATA_DIR}/data.pak;${VALDRIN_DATA_DIR}/engine.pak")
target_link_options(valdrin PRIVATE
  # A main module links every archive whole, SDL2 and the C and C++ libraries
  # too, so that any engine built from the header finds what it calls, not
  # only what the game itself happens to use. (A --no-whole-archive of our
  # own would end that for every archive after it.)
  -sMAIN_MODULE=1
  ${sdl2_archive}
  -lGL
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  # The game's end (Escape, or an error) ends the program: the page hears of it.
  -sEXIT_RUNTIME=1
  -sMINIFY_HTML=0
  "SHELL:--pre-js ${web_dir}/preload_engine.js"
  "SHELL:--preload-file ${VALDRIN_DATA_DIR}@/data")
# The preloaded files are taken when the game is linked: the engine first.
add_dependencies(valdrin korvex)
# The link reads the engine from the data folder, so a new engine links again.
set_property(TARGET valdrin APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:korvex>)

configure_file(${web_dir}/index.html ${VALDRIN_WEB_PAGE_DIR}/index.html COPYONLY)
