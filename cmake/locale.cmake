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
