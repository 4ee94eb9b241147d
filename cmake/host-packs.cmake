# A cross build's packs: data.pak and engine.pak come from a native build
# (VALDRIN_HOST_DATA_DIR, its game/data folder), where the art generator ran.
set(VALDRIN_HOST_DATA_DIR "" CACHE PATH "The data folder of a native build, holding data.pak and engine.pak")
foreach(pack data.pak engine.pak)
  if(NOT EXISTS "${VALDRIN_HOST_DATA_DIR}/${pack}")
    message(FATAL_ERROR "${pack} not found in VALDRIN_HOST_DATA_DIR (\"${VALDRIN_HOST_DATA_DIR}\"): "
      "build the native tree first (cmake --build build --target valdrin_art) and pass "
      "-DVALDRIN_HOST_DATA_DIR=<native build>/game/data")
  endif()
  list(APPEND VALDRIN_PACKS ${VALDRIN_DATA_DIR}/${pack})
  add_custom_command(OUTPUT ${VALDRIN_DATA_DIR}/${pack}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VALDRIN_HOST_DATA_DIR}/${pack} ${VALDRIN_DATA_DIR}/${pack}
    DEPENDS ${VALDRIN_HOST_DATA_DIR}/${pack}
    COMMENT "Taking ${pack} from the native build"
    VERBATIM)
endforeach()
add_custom_target(valdrin_art ALL DEPENDS ${VALDRIN_PACKS})
add_dependencies(valdrin valdrin_art)
