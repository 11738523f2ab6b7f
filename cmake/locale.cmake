# The game's languages: each po/<code>.po is compiled (msgfmt --check: its header, its formats
# and its plural forms checked) into locale/<code>/zalvoria.mo in the build, which the asset
# copies beside the programs and the data package carry as assets/locale/.
find_program(ZALVORIA_MSGFMT msgfmt REQUIRED)
file(GLOB po_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/po/*.po")
set(ZALVORIA_LOCALE_DIR "${CMAKE_BINARY_DIR}/locale")
set(ZALVORIA_CATALOGUES)
foreach(po IN LISTS po_files)
  get_filename_component(code "${po}" NAME_WE)
  set(mo "${ZALVORIA_LOCALE_DIR}/${code}/zalvoria.mo")
  add_custom_command(OUTPUT "${mo}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ZALVORIA_LOCALE_DIR}/${code}"
    COMMAND ${ZALVORIA_MSGFMT} --check -o "${mo}" "${po}"
    DEPENDS "${po}"
    COMMENT "Compiling the ${code} catalogue")
  list(APPEND ZALVORIA_CATALOGUES "${mo}")
endforeach()

# Chinese letters come from Noto Sans CJK SC (fonts-noto-cjk), cut down by pyftsubset (fonttools)
# to the characters of the Chinese catalogue: about a hundred kilobytes instead of twenty
# megabytes. Without the two packages Chinese is drawn as boxes, and the build says so.
find_program(ZALVORIA_PYFTSUBSET pyftsubset)
set(noto_cjk "/usr/share/fonts/opentype/noto")
if(ZALVORIA_PYFTSUBSET AND EXISTS "${noto_cjk}/NotoSansCJK-Regular.ttc"
   AND EXISTS "${CMAKE_SOURCE_DIR}/po/zh-Hans.po")
  foreach(weight IN ITEMS Regular Bold)
    set(subset "${ZALVORIA_LOCALE_DIR}/zh-Hans/NotoSansCJKsc-${weight}-subset.otf")
    # Face 2 of the collection is the simplified Chinese one.
    add_custom_command(OUTPUT "${subset}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${ZALVORIA_LOCALE_DIR}/zh-Hans"
      COMMAND ${ZALVORIA_PYFTSUBSET} "${noto_cjk}/NotoSansCJK-${weight}.ttc" --font-number=2
        "--text-file=${CMAKE_SOURCE_DIR}/po/zh-Hans.po" "--output-file=${subset}"
      DEPENDS "${CMAKE_SOURCE_DIR}/po/zh-Hans.po"
      COMMENT "Cutting the Chinese face down to the catalogue's characters (${weight})")
    list(APPEND ZALVORIA_CATALOGUES "${subset}")
  endforeach()
else()
  message(STATUS "no pyftsubset (fonttools) or Noto Sans CJK (fonts-noto-cjk): Chinese draws as boxes")
endif()

# What builds every catalogue and face above (the browser build's program waits for it, as its
# data file carries them).
add_custom_target(zalvoria_catalogues DEPENDS ${ZALVORIA_CATALOGUES})
